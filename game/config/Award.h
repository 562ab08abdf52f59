#pragma once

#include <cstdint>

// The player's awards by their index, the place each has in the profile's lists, so the order
// is stored and never changes; the dictionary numbers them from 1 ("%AwardBefore_1%" is
// LastLevel's). Each name says what it asks and how many times.
enum class GAward : int32_t {
    LastLevel,
    Master30, // levels finished at the master grade
    Expert30, // levels finished at the expert grade
    Chain8,   // clients served in one chain
    Chain6,
    Chain5,
    Colour9, // colour matches in a row at one place
    Colour7,
    Colour5,
    Money10000, // money earned in one level
    Money12500,
    Money15000,
    SuperPad20,     // Super Pad dances with exactly three arrows right
    FiveHearts30,   // services ended with the client at five hearts
    NoLostClient10, // levels finished without losing a client
    Swaps15,        // swap bonuses
    NoLostMoney5,   // levels in a row without losing money
};

// The awards, and the values in each of the profile's award lists.
constexpr int32_t kAwardCount = int32_t(GAward::NoLostMoney5) + 1;
