#pragma once

#include <cstdint>

class CProfileParameters;

// How the game numbers its levels, as the player's "LevelIndex" holds them: from 1, act by
// act, eleven numbers to an act. The plan fills acts 1 to 3 and places 1 to 10 of act 4, so 43
// is the last level in play. Places 10 and 11 end an act: from either, the next level is the
// next act's first, so a place 11 is met only by a player who goes back to the map for it.
// Acts count from 0, as the map's tabs do; places from 1, as its captions show them. The
// operations on a level take a number from 1 on; read a stored one through levelIndexOf.
class GLevelNumbering {
public:
    static constexpr int32_t kActLength = 11;
    static constexpr int32_t kLastLevel = 43;
    static constexpr int32_t kActCount = (kLastLevel - 1) / kActLength + 1;
    // The first of the two places that end an act.
    static constexpr int32_t kActEndingPlace = 10;

    static constexpr bool isInPlay(int32_t level) { return level >= 1 && level <= kLastLevel; }
    static constexpr int32_t actOf(int32_t level) { return (level - 1) / kActLength; }
    static constexpr int32_t placeOf(int32_t level) { return (level - 1) % kActLength + 1; }
    static constexpr int32_t levelAt(int32_t act, int32_t place) {
        return act * kActLength + place;
    }
    static constexpr bool isFirstOfAct(int32_t level) { return level >= 1 && placeOf(level) == 1; }
    static constexpr bool endsAct(int32_t level) { return placeOf(level) >= kActEndingPlace; }
    // Reached by unlocking from the first level: every place but the eleventh.
    static constexpr bool isOnMainLine(int32_t level) {
        return isInPlay(level) && placeOf(level) < kActLength;
    }
    // The level a first pass unlocks; past the last level in play after the last one.
    static constexpr int32_t nextAfter(int32_t level) {
        return endsAct(level) ? levelAt(actOf(level) + 1, 1) : level + 1;
    }
    // The places the plan fills in the act: eleven, ten in the last act, none outside.
    static constexpr int32_t placesIn(int32_t act) {
        if (act < 0 || act >= kActCount)
            return 0;
        const int32_t left = kLastLevel - act * kActLength;
        return left < kActLength ? left : kActLength;
    }

    // The player's progress as the screens read it, held to the levels in play whatever the
    // profile file says; the profile itself keeps what it holds. "LevelIndex" gives a level
    // from 1 to the last, "MaxUnlockedLevelIndex" (which counts from 0) one less.
    static int32_t levelIndexOf(const CProfileParameters& player);
    static int32_t maxUnlockedOf(const CProfileParameters& player);
};
