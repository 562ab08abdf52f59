#pragma once

#include <cstdint>
#include <string>

#include "game/config/LevelNumbering.h"

// Where a level stands in the map's acts, as a player names it: level 13 is "2.2".
namespace journey_places {

// From 1, as the player counts them.
inline int32_t actOf(int32_t levelIndex) {
    return GLevelNumbering::actOf(levelIndex) + 1;
}

inline int32_t placeOf(int32_t levelIndex) {
    return GLevelNumbering::placeOf(levelIndex);
}

inline std::string levelName(int32_t levelIndex) {
    return std::to_string(actOf(levelIndex)) + "." + std::to_string(placeOf(levelIndex));
}

} // namespace journey_places
