/*
 * Reads stored progress, held to the levels in play.
 */
#include "game/config/LevelNumbering.h"

#include <algorithm>

#include "engine/io/ProfileParameters.h"

int32_t GLevelNumbering::levelIndexOf(const CProfileParameters& player) {
    // A stored 0 gives 1 and a stored 50 gives 43. maxUnlockedOf keeps its value within 0 to 42.
    return std::clamp(player.getInt("LevelIndex"), 1, kLastLevel);
}

int32_t GLevelNumbering::maxUnlockedOf(const CProfileParameters& player) {
    return std::clamp(player.getInt("MaxUnlockedLevelIndex"), 0, kLastLevel - 1);
}
