#pragma once

#include <cstdint>

#include "engine/core/String.h"

class CProperties;

// A player's values as the screens and the sound read them from the profile, which is a file
// the player may edit: each comes into the range the game shows, while the profile keeps
// what it holds.

// The new-player dialog stops taking characters at this many.
constexpr int32_t kPlayerNameLength = 16;

// A volume of 0 to 100; what is no number reads as 0.
float readVolume(const CProperties& player, const char* key);

// The name cut where the new-player dialog would have stopped it, never inside a character
// of two code units.
CStringW shownPlayerName(const CStringW& name);
