/*
 * Brings values read from an editable profile into the ranges the game shows: a volume is clamped
 * to 0..100 with non-numbers as 0, and a name is cut to 16 code units.
 */
#include "game/config/PlayerValues.h"

#include <algorithm>

#include "engine/core/MathHelpers.h"
#include "engine/core/Properties.h"

namespace {

constexpr float kLoudest = 100.0f;

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

} // namespace

float readVolume(const CProperties& player, const char* key) {
    return std::clamp(finiteOrZero(player.getFloat(key)), 0.0f, kLoudest);
}

CStringW shownPlayerName(const CStringW& name) {
    if (name.length() <= uint32_t(kPlayerNameLength))
        return name;
    uint32_t kept = uint32_t(kPlayerNameLength);
    // A 20-unit name whose 16th unit opens a surrogate pair keeps 15 units, so the pair is never
    // split.
    if (isHighSurrogate(name[kept - 1]))
        --kept;
    return name.subString(0, kept);
}
