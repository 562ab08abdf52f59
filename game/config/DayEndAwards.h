#pragma once

#include <cstdint>

#include "engine/core/Array.h"
#include "game/config/Award.h"

// The money ranks a day reaches against its level's three targets, in their order.
enum class GMoneyRank : int32_t { None, Pass, Expert, Master };

// What the end of a day that reached its goal is judged on.
struct GDayEnd {
    int32_t levelIndex = 0;
    GMoneyRank rank = GMoneyRank::None;
    int32_t lostClients = 0;
    // The money of the day's recycling component.
    float recyclingMoney = 0;
};

// The awards of the day's money, reported with the money as it changes: each keeps its best, so
// money that passed a mark and was lost again has still earned it.
constexpr GAward kMoneyAwards[] = {GAward::Money10000, GAward::Money12500, GAward::Money15000};

// A report of progress toward an award.
struct GAwardReport {
    GAward award;
    int32_t value;
};

// The reports a day that reached its goal makes at its end, in the order they are made; the
// gameplay screen makes them and the bot's day counts them alike. A day that lost money reports
// 0 toward the days in a row without losing any, which ends their run.
CArray<GAwardReport> dayEndAwards(const GDayEnd& end);
