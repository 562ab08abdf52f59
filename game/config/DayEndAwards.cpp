/*
 * Builds a finished day's award reports from its lost clients, rank, level and recycling money.
 */
#include "game/config/DayEndAwards.h"

#include "game/config/LevelNumbering.h"

CArray<GAwardReport> dayEndAwards(const GDayEnd& end) {
    CArray<GAwardReport> reports;
    if (end.lostClients == 0)
        reports.append({GAward::NoLostClient10, 1});
    if (end.rank == GMoneyRank::Master)
        reports.append({GAward::Master30, 1});
    else if (end.rank == GMoneyRank::Expert)
        reports.append({GAward::Expert30, 1});
    if (end.levelIndex == GLevelNumbering::kLastLevel)
        reports.append({GAward::LastLevel, 1});
    // This report is always appended. It carries 1 only when recycling money is exactly 0.
    reports.append({GAward::NoLostMoney5, end.recyclingMoney == 0.0f ? 1 : 0});
    return reports;
}
