/*
 * Checks what the journey leaves in the player's profile. noteBooking runs when a level is passed:
 * it requires a booked stats line, passes its first number (the money) to the shop figures, and
 * checks it against the bot's money. checkRestart starts at the main menu. It takes copies of the
 * progress keys and every level's stats line, quits, and starts the same GameHarness again. It
 * then requires the same player, the same values, stats for the whole main line and every award
 * that came on screen. Last it opens the map and checks that each enabled button's star is the one
 * its stats earn.
 */
#include <string>

#include "engine/core/StringFunctions.h"
#include "engine/io/ProfileManager.h"
#include "game/config/AwardTracker.h"
#include "game/config/LevelConfig.h"
#include "game/config/LevelNumbering.h"
#include "game/config/LevelsConfiguration.h"
#include "game/screens/MapLocationButton.h"
#include "game/screens/MapScene.h"
#include "headless/game/level/LevelHarness.h"
#include "tools/journey/Journey.h"
#include "tools/journey/ProgramDay.h"
#include "tools/journey/ProgramScreens.h"

namespace {

constexpr uint32_t kSwitchMs = 5000;
constexpr uint32_t kMapSettleMs = 1500;

// The progress, the awards and every level's stats line: what a restart must find again.
const char* const kProgressKeys[] = {"LevelIndex", "MaxUnlockedLevelIndex",
                                     "LastCompletedLevelIndex", "AchievementsProgress",
                                     "AchievementsViewState"};

std::string valueOf(const CProfileParameters& player, const std::string& key) {
    return player.getString(CString(key.c_str())).c_str();
}

// The star a level's stats line earns against its targets, as the map draws it.
int32_t starOf(const GLevelConfig& record, const std::string& stats) {
    // The first number of a stats line is the day's money; no numbers counts as 0.
    const CArray<int> numbers = parseIntListNarrow(stats.c_str());
    const float money = numbers.size() != 0 ? float(numbers[0]) : 0.0f;
    // Money of 0 or less earns no star, even against a target of 0.
    if (money <= 0)
        return 0;
    // Highest target first, so the best star earned wins. With targets 1000/2000/3000, money 2500
    // fails the master test and passes the expert test, giving 2.
    if (money >= record.targetMasterMoney)
        return 3;
    if (money >= record.targetExpertMoney)
        return 2;
    return money >= record.targetMoney ? 1 : 0;
}

} // namespace

// The day's stats line is booked, with the money the bot made.
void Journey::noteBooking(int32_t levelIndex, float botMoney) {
    const CProfileParameters* player = m_screens->player();
    if (player == nullptr)
        return;
    // Level 13 reads "Level13Stats".
    const std::string key = "Level" + std::to_string(levelIndex) + "Stats";
    const std::string stats = valueOf(*player, key);
    // With no line booked the day's earnings are not noted either.
    if (stats.empty()) {
        m_log.fault("GLevelCompletedScene", "level " + std::to_string(levelIndex) +
                                                " was passed, but no " + key + " was booked");
        return;
    }
    const CArray<int> numbers = parseIntListNarrow(stats.c_str());
    m_shops.noteEarned(levelIndex, numbers.size() != 0 ? numbers[0] : 0);
    // A negative botMoney skips the comparison. Otherwise the money is cut to a whole number, so
    // $1234.7 must be booked as 1234.
    if (botMoney >= 0 && (numbers.size() == 0 || numbers[0] != int32_t(botMoney)))
        m_log.fault("GLevelCompletedScene", key + " is \"" + stats + "\" for a day of $" +
                                                std::to_string(int32_t(botMoney)));
}

// Quit from the main menu, started again: the player, the progress, the stats, the stars on the
// map and the awards are all there.
void Journey::checkRestart() {
    step("a restart");
    const CProfileParameters* before = m_screens->player();
    if (before == nullptr)
        return;
    // Values are copied into strings before the quit. After the restart the profile is fetched
    // again, and before is not read past this point.
    std::vector<std::pair<std::string, std::string>> kept;
    for (const char* key : kProgressKeys)
        kept.emplace_back(key, valueOf(*before, key));
    // Every level up to kLastLevel is kept, played or not, so a line that was empty must still be
    // empty after the restart.
    for (int32_t level = 1; level <= GLevelNumbering::kLastLevel; ++level) {
        const std::string key = "Level" + std::to_string(level) + "Stats";
        kept.emplace_back(key, valueOf(*before, key));
    }
    const std::string name = CString(before->getName().c_str()).c_str();
    m_screens->click("Scene/Menu/QuitButton");
    m_screens->game().stop();
    // The count of log lines already seen starts again at zero for the restarted program.
    m_logLinesSeen = 0;
    GameHarness& game = m_screens->game();
    if (!game.start()) {
        m_log.fault("", "the program did not start again");
        return;
    }
    // Up to 20 s for the start-up logos to pass and the main menu to come.
    const bool atMenu = m_screens->reachPastLogos("GMainMenuScene", 20000);
    const CProfileParameters* player = m_screens->player();
    if (!atMenu || player == nullptr ||
        CString(player->getName().c_str()) != CString(name.c_str())) {
        m_log.fault(m_screens->currentType(), "the program started again without the player");
        return;
    }
    // Each kept key must read the same; a fault names both the old and the new value.
    for (const auto& [key, value] : kept) {
        if (valueOf(*player, key) != value)
            m_log.fault("GMainMenuScene", key + " was \"" + value + "\" and is \"" +
                                              valueOf(*player, key) + "\" after a restart");
    }
    // The whole main line passed, each level with its stats, and every award shown reached.
    if (player->getInt("LastCompletedLevelIndex") != GLevelNumbering::kLastLevel)
        m_log.fault("GMainMenuScene",
                    "the last level passed is " +
                        std::to_string(player->getInt("LastCompletedLevelIndex")));
    // Only main-line levels must have a stats line; levels off the main line may have none.
    for (const int32_t level : mainLine()) {
        if (valueOf(*player, "Level" + std::to_string(level) + "Stats").empty())
            m_log.fault("GMainMenuScene", "level " + std::to_string(level) + " has no stats");
    }
    const GAwardTracker& awards = *game.application().getAwardTracker();
    // Award indices count from 0, so the message adds 1.
    for (const int32_t award : m_day->awardsShown()) {
        if (awards.isAchieved(award) == 0)
            m_log.fault("GMainMenuScene", "award " + std::to_string(award + 1) +
                                              " came on screen but is not reached after a restart");
    }
    m_screens->wait(1000);
    if (!m_screens->click("Scene/Menu/NewGameButton") ||
        !m_screens->reach("GMapScene", kSwitchMs)) {
        m_log.fault(m_screens->currentType(), "Play does not open the map after a restart");
        return;
    }
    auto* map = static_cast<GMapScene*>(m_screens->current());
    const LevelsConfiguration& levels = *game.application().getLevelList();
    // Each act's page is opened and given time to settle before its buttons are read; each slot
    // maps to a level through levelAt on the selected act.
    for (ButtonNode* act : map->getActButtons()) {
        m_screens->clickNode(*act);
        m_screens->wait(kMapSettleMs);
        for (uint32_t slot = 0; slot < map->getLevelButtons().size(); ++slot) {
            const int32_t levelIndex =
                GLevelNumbering::levelAt(map->getSelectedAct(), int32_t(slot) + 1);
            const GLevelConfig* record = levels.getLevel(levelIndex - 1);
            const GMapLocationButton& button = *map->getLevelButtons()[slot];
            // A disabled button, or a level with no record, has no star to check.
            if (record == nullptr || !button.isEnabled())
                continue;
            const int32_t star =
                starOf(*record, valueOf(*player, "Level" + std::to_string(levelIndex) + "Stats"));
            if (button.getStarType() != star)
                m_log.fault("GMapScene", "level " + std::to_string(levelIndex) + " shows star " +
                                             std::to_string(button.getStarType()) +
                                             " after a restart; its stats earn " +
                                             std::to_string(star));
        }
    }
    // Runs after the map, so the log read includes what the restarted program wrote while the map
    // was checked.
    checkLog();
}
