#pragma once

#include <cstdint>

#include "engine/core/String.h"

// An amount of money as players read it everywhere: the dictionary text "MoneyDollar" with its
// first "#p" replaced by the amount's digits grouped by the thousands delimiter, and a loss's
// minus before the whole text ("-$2,250").
CStringW formatMoneyText(int32_t amount);

// A change of money as the notices flying over the room and over a purchase show it: the money
// text, with "+ " before a gain of a dollar or more.
CStringW formatMoneyChangeText(int32_t amount);

// Inserted every three digits by money and score displays: "," until the logos scene takes it
// from the dictionary's "ThousandsDelimiter" (a blank when that has no text).
extern char16_t thousandsDelimiter;
