#include <cmath>
#include <optional>

#include "headless/game/level/LevelHarness.h"
#include "tools/bot/LevelBot.h"
#include "tools/journey/Journey.h"

namespace {

// How far the mini-games met in the program may stray from the harness's on the same days:
// a few standard deviations of a count.
constexpr double kDeviations = 3.0;

// The report without the awards: an award reached depends on the progress of all the days before,
// which the program and the harness reach by different roads.
std::string withoutAwards(DayReport report) {
    report.awards.clear();
    return report.toJson();
}

} // namespace

// The same days in the level harness, in the in-level screen on the profile the journey left
// (its purchases), from the award progress each began with, one by one in one started game.
void Journey::compareDays(JourneyFigures& figures) {
    step("the days again in the level harness");
    if (m_days.empty())
        return;
    if (!m_harness->start()) {
        m_log.fault("", "the level harness did not start");
        return;
    }
    int32_t program = 0;
    int32_t harness = 0;
    for (size_t i = 0; i < m_days.size(); ++i) {
        const DayReport& day = m_days[i];
        if (m_tutorialDays.count(day.level))
            continue;
        // The award pop-ups of the day are those the player's progress then brought.
        m_harness->startAwardProgress = m_dayAwards[i].first;
        m_harness->startAwardViewState = m_dayAwards[i].second;
        LevelBot bot(*m_harness, BotSettings{m_settings.strength, m_settings.seed, false, true});
        const std::optional<DayReport> again = bot.playDay(day.level, day.difficulty);
        if (!again) {
            m_log.fault("", "level " + std::to_string(day.level) + " did not load in the harness");
            continue;
        }
        ++figures.comparedDays;
        program += day.miniGamesWon + day.miniGamesLost;
        harness += again->miniGamesWon + again->miniGamesLost;
        if (withoutAwards(day) != withoutAwards(*again))
            m_log.fault("", "level " + std::to_string(day.level) + ": the program's day " +
                                withoutAwards(day) + " is not the harness's " +
                                withoutAwards(*again));
    }
    figures.harnessMiniGames += harness;
    const double spread = kDeviations * std::sqrt(std::max(double(harness), 1.0));
    if (std::fabs(double(program - harness)) > spread)
        m_log.fault("", std::to_string(program) + " mini-games opened in the program, " +
                            std::to_string(harness) + " in the harness on the same days");
    m_harness->stop();
}
