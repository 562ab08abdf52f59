/*
 * Drives one level of the program frame by frame, choosing each frame's action from the screen in
 * front. A pause menu is logged as a fault and resumed. An in-level tutorial is followed. On a
 * bot's day the shop runs its tutorial, the ScreenDay step and the ledgers, and other in-level
 * screens take the ScreenDay step. Without a bot they are passed quickly. Any other screen ends
 * the day with a fault. The per-day counters restart in play, while purchases and awards shown add
 * up across days.
 */
#include "tools/journey/ProgramDay.h"

#include <cstdlib>
#include <string>

#include "engine/platform/InputEvents.h"
#include "engine/scene/TextNode.h"
#include "game/config/LevelConfig.h"
#include "game/config/LevelNumbering.h"
#include "game/level/GameLevelScene.h"
#include "game/screens/GamePlayScene.h"
#include "game/screens/GameShopScene.h"
#include "game/tutorial/TutorialController.h"
#include "headless/game/level/LevelHarness.h"
#include "tools/bot/LevelBot.h"
#include "tools/bot/ScreenDay.h"
#include "tools/journey/JourneyLog.h"
#include "tools/journey/ProgramScreens.h"
#include "tools/journey/ScreenCensus.h"
#include "tools/journey/ShopLedger.h"
#include "tools/journey/TutorialFollower.h"
#include "tools/journey/TutorialLedger.h"

namespace {

constexpr uint32_t kEndKey = 35;
// Past the day's own length: the loading, restarts, pop-ups, tutorials and mini-games.
constexpr uint32_t kExtraSeconds = 900;
// With kExtraSeconds this sets play's limit: (300 + 900) * 1000 = 1,200,000 ms of counted frames,
// so a day that passes 1200 s ends with a fault.
constexpr uint32_t kLongestDaySeconds = 300;
// A day the journey passes quickly runs this long before the developer's keys end it, and the
// money they add counts up this long.
constexpr uint32_t kQuickDayMs = 500;
constexpr uint32_t kCountUpMs = 500;

// The shop is counted once the player has looked at it.
constexpr uint32_t kShopCountMs = 1000;

// Only these screens count as pop-ups in passQuickly, which reads each one and then presses its
// Back button.
bool isPopUp(const std::string& type) {
    return type == "GGameBriefingScene" || type == "GGameNewClientScene" ||
           type == "GAwardUnlockedScene";
}

} // namespace

ProgramDay::ProgramDay(ProgramScreens& screens, TutorialFollower& follower, TutorialLedger& ledger,
                       ShopLedger& shops, ScreenCensus& census, JourneyLog& log)
    : m_screens(screens), m_follower(follower), m_ledger(ledger), m_shops(shops), m_census(census),
      m_log(log) {}

std::optional<DayReport> ProgramDay::play(int32_t levelIndex, int32_t difficulty, bool byBot,
                                          const BotSettings& settings) {
    // The per-day counters start from zero, while m_purchases and m_awardsShown keep growing over
    // the journey.
    m_elapsedMs = 0;
    m_runningMs = 0;
    m_shopMs = 0;
    m_shopChecked = false;
    m_endKeysPressed = false;
    m_reachedResults = false;
    LevelHarness& hands = m_screens.harness();
    hands.renderSound = false;
    LevelBot bot(hands, settings);
    // Only a bot's day has a ScreenDay, and when it is absent every later branch takes the quick
    // path.
    std::optional<ScreenDay> day;
    if (byBot)
        day.emplace(hands, bot, difficulty);
    // The census group: a level in act index 1 gives "act 2", so a screen is compared only with
    // its visits in the same act.
    const std::string group = "act " + std::to_string(GLevelNumbering::actOf(levelIndex) + 1);
    const uint32_t limitMs = (kLongestDaySeconds + kExtraSeconds) * 1000;
    for (;;) {
        // The type is read again each frame, so the branch follows whatever the last frame brought
        // up; the results screen is the only way out that does not fail.
        const std::string type = m_screens.currentType();
        if (type == "GLevelCompletedScene") {
            m_reachedResults = true;
            break;
        }
        GGamePlayScene* screen = ScreenDay::inLevelScreen(m_screens.current());
        auto* shop =
            type == "GGameShopScene" ? static_cast<GGameShopScene*>(m_screens.current()) : nullptr;
        const bool tutorial = screen != nullptr && screen->getTutorials().size() != 0;
        // Awards are noted before the branch on any day, so a pop-up that a quick day then closes
        // is still counted.
        if (type == "GAwardUnlockedScene")
            noteAward();
        if (type == "GInGameMenuScene") {
            m_log.fault(type, "the pause menu opened by itself during the day");
            if (!m_screens.click("Scene/ResumeButton"))
                break;
        } else if (tutorial && type == "GGamePlayScene") {
            followTutorial(*screen);
        } else if (day && shop != nullptr) {
            if (!followShopTutorial(*shop))
                day->step();
            checkShop(*shop, *day, group);
        } else if (day && (screen != nullptr || type == "GLoadingLevelScene")) {
            day->step();
        } else if (screen != nullptr) {
            passQuickly(*screen, type);
        } else if (type != "GLoadingLevelScene") {
            m_log.fault(type, "a screen that does not belong to a day came up");
            break;
        }
        // The bot's level in the level harness's frames, as it plays the same day.
        const bool fine = day || tutorial;
        // A bot's day and a tutorial need 20 ms frames, matching the harness's play, while
        // anything else moves faster in 100 ms waits.
        if (fine)
            m_screens.frame();
        else
            m_screens.wait(ProgramScreens::kWaitFrameMs);
        const uint32_t frameMs = fine ? ProgramScreens::kFrameMs : ProgramScreens::kWaitFrameMs;
        m_elapsedMs += frameMs;
        // The same frame time also ages the pop-up that readPopUp times.
        m_popUpMs += frameMs;
        if (m_elapsedMs > limitMs) {
            m_log.fault(type, "level " + std::to_string(levelIndex) + " did not end within " +
                                  std::to_string(limitMs / 1000) + " s");
            break;
        }
    }
    // Releasing the shared screens lets them go, and the next day's first pop-up then counts as
    // new.
    m_popUp = nullptr;
    m_awardPopUp = nullptr;
    // A report comes only when the bot played and the results came; a quick day, or a day ended by
    // a fault or the limit, gives none.
    if (day && m_reachedResults)
        return day->report(levelIndex);
    return std::nullopt;
}

bool ProgramDay::followShopTutorial(GGameShopScene& shop) {
    GTutorialController* controller = shop.getTutorial();
    m_ledger.look(controller);
    // False lets the ScreenDay act: there is no tutorial, its hint waits for control, or the
    // follower has no step to take.
    if (controller == nullptr || TutorialFollower::waitsForControl(*controller))
        return false;
    if (!m_follower.step(*controller, nullptr, m_log))
        return false;
    return true;
}

void ProgramDay::checkShop(GGameShopScene& shop, const ScreenDay& day, const std::string& group) {
    // m_shopMs adds 20 ms each shop frame from zero each day. It equals 20 on the first frame, so
    // ShopLedger::arrive runs once, and 1000 on the fiftieth, when the census counts the screen.
    m_shopMs += ProgramScreens::kFrameMs;
    if (m_shopMs == ProgramScreens::kFrameMs)
        m_shops.arrive(shop);
    if (m_shopMs == kShopCountMs)
        m_census.arrive(m_screens, group, m_log);
    const std::optional<ScreenDay::Purchase>& bought = day.purchase();
    // The purchase is settled once, on the first frame after the ScreenDay has left the shop,
    // against the money the shop shows then.
    if (m_shopChecked || !day.hasLeftShop())
        return;
    m_shopChecked = true;
    if (bought) {
        ++m_purchases;
        m_shops.noteBought(bought->price, bought->moneyBefore, shop.getMoney());
    }
    m_shops.leave();
}

void ProgramDay::followTutorial(GGamePlayScene& screen) {
    GTutorialController& controller = *screen.getTutorials()[0];
    m_ledger.look(&controller);
    // When the follower cannot take a step, the tutorial is skipped through the game menu's
    // button.
    if (!m_follower.step(controller, screen.getLevel(), m_log))
        m_screens.click("Scene/GameMenu/SkipTutorialButton");
}

void ProgramDay::passQuickly(GGamePlayScene& screen, const std::string& type) {
    if (isPopUp(type)) {
        readPopUp();
        return;
    }
    const GGameLevelScene* level = screen.getLevel();
    // Only a running day in the plain in-level screen counts toward the keys.
    if (type != "GGamePlayScene" || level == nullptr || !ScreenDay::dayRuns(*level))
        return;
    // In 100 ms steps the count goes 100, 200, ..., 600 > 500, so the keys go in on the sixth
    // running frame, and only once a day.
    m_runningMs += ProgramScreens::kWaitFrameMs;
    if (!m_endKeysPressed && m_runningMs > kQuickDayMs)
        endByDeveloperKeys();
}

// The pop-up's text names its award: "%AwardAfter_15%" is award 14's.
void ProgramDay::noteAward() {
    // The same pop-up still in front is noted only once.
    if (m_awardPopUp.get() == m_screens.current())
        return;
    m_awardPopUp = CRefPointer<SceneNode>::share(m_screens.current());
    const BaseNode* text = m_screens.find("Scene/AwardDesc");
    if (text == nullptr || !text->isKindOf(TextNode::kTypeId))
        return;
    const std::string key = CString(static_cast<const TextNode*>(text)->getText().c_str()).c_str();
    const size_t digits = key.find_first_of("0123456789");
    if (digits != std::string::npos)
        m_awardsShown.insert(std::atoi(key.c_str() + digits) - 1);
}

// Read, then closed; a click it did not take yet is made again after a while.
void ProgramDay::readPopUp() {
    // A new pop-up restarts the reading time, while the same one keeps counting, so Back is
    // pressed again every kReadingMs until it closes.
    if (m_popUp.get() != m_screens.current()) {
        m_popUp = CRefPointer<SceneNode>::share(m_screens.current());
        m_popUpMs = 0;
    }
    if (m_popUpMs < ScreenDay::kReadingMs)
        return;
    m_popUpMs = 0;
    m_screens.press("Scene/BackButton");
}

// The money up past the master goal, then the day ended at once.
void ProgramDay::endByDeveloperKeys() {
    // Set first so that passQuickly never presses the keys a second time in the same day.
    m_endKeysPressed = true;
    GameHarness& game = m_screens.game();
    // developerMode is on only across the two keys: 'E' adds the money, kCountUpMs lets it count
    // up, and the end key with one frame ends the day.
    developerMode = true;
    game.typeKey('E', 0);
    m_screens.wait(kCountUpMs);
    game.typeKey(kEndKey, 0);
    m_screens.frame();
    developerMode = false;
}
