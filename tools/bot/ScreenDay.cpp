/*
 * Moves one level through the program's own screens, one step per frame, until the results screen
 * comes to the front. step sorts the front scene: the shop gets a visit timed in ticks, the
 * in-level screen or a pop-up over it gets the bot's turn and the pop-up's reading, and other
 * screens are waited out. A Watcher hung on the in-level screen as a pre-receiver stamps finish
 * and money reports with the frame count and settles finished and passed. Recorder and bot start
 * together on the first running frame, and report reads them once the level has finished.
 */
#include "tools/bot/ScreenDay.h"

#include "engine/core/Scheduler.h"
#include "engine/scene/SceneManager.h"
#include "game/config/AwardTracker.h"
#include "game/config/GameEvents.h"
#include "game/level/GameLevelScene.h"
#include "game/screens/GamePlayScene.h"
#include "game/screens/GameShopScene.h"
#include "game/screens/LevelCompletedScene.h"
#include "game/screens/ShopOffer.h"
#include "game/widgets/ShopListNode.h"
#include "headless/game/app/ScreenInput.h"
#include "tools/bot/LevelBot.h"

namespace {

// A pop-up stands at most this deep over the in-level screen: an award's over the screen.
constexpr int32_t kPopUpDepth = 3;
// The shop's visit: a look, then the offer pointed at and clicked, the pointer away, Continue.
constexpr uint32_t kShopLookMs = 1000;
// The milestones are met by equality with m_shopMs, which grows by a tick per step, so one that is
// not a multiple of the tick length is passed over; only leaving uses at-or-after and is tried
// again on every later frame.
constexpr uint32_t kShopClickMs = 1500;
constexpr uint32_t kShopAwayMs = 3000;
constexpr uint32_t kShopLeaveMs = 3500;
const CVector3d kAwayFromOffers(500, 60, 0);

BaseNode* childPath(BaseNode& root, const char* first, const char* second) {
    BaseNode* node = root.findChild(CNameId(CString(first)), 1);
    return node != nullptr ? node->findChild(CNameId(CString(second)), 1) : nullptr;
}

// True only when the node and every ancestor up to the root are visible; a null node falls
// straight through to true, so callers check for null first.
bool isShown(const BaseNode* node) {
    for (; node != nullptr; node = node->getParent()) {
        if (!node->isVisible())
            return false;
    }
    return true;
}

} // namespace

// Only the first finish sets passed, so a later finish cannot overturn the verdict, yet every
// finish and money report is still traced with the frame it came on.
bool ScreenDay::Watcher::OnEvent(CEvent& event) {
    const uint32_t id = event.getTypeId();
    if (id == GLevelFinishedEvent::Id && !m_day.m_finished) {
        m_day.m_finished = true;
        m_day.m_passed = static_cast<const GLevelFinishedEvent&>(event).isPassed();
    }
    if (id == GLevelFinishedEvent::Id || id == GMoneyEarnedEvent::Id)
        m_day.m_trace.events.push_back({m_day.m_tick, id, CRefPointer<CEvent>::share(&event)});
    return false;
}

ScreenDay::ScreenDay(LevelHarness& harness, LevelBot& bot, int32_t difficulty)
    : m_harness(harness), m_bot(bot), m_difficulty(difficulty), m_watcher(new Watcher(*this)) {}

// The watcher comes off the screen's pre-receivers here, so the screen keeps no receiver that
// points back into this destroyed day.
ScreenDay::~ScreenDay() {
    m_recorder.reset();
    watch(nullptr);
}

// A pause counts as running only while a mini-game is open, so the bot keeps its turns inside one.
// Past the clock, the day runs once any arrival record has spawned or still counts down (countdown
// zero or more); an empty queue never runs.
bool ScreenDay::dayRuns(const GGameLevelScene& level) {
    if (level.getClock() == nullptr || !level.getClock()->isEnabled() ||
        (level.isPaused() && !level.getMiniGames().isOpen()))
        return false;
    for (const GArrivalQueue::SpawnRecord& record : level.getArrivalQueue().getRecords()) {
        if (record.spawned || record.countdown >= 0)
            return true;
    }
    return false;
}

// With an award over another pop-up over the in-level screen, the screen is found at depth 2; a
// fourth layer would hide it.
GGamePlayScene* ScreenDay::inLevelScreen(SceneNode* front) {
    for (int32_t depth = 0; front != nullptr && depth < kPopUpDepth; ++depth) {
        if (front->isKindOf(GGamePlayScene::kTypeId))
            return static_cast<GGamePlayScene*>(front);
        front = front->getPreviousScene();
    }
    return nullptr;
}

bool ScreenDay::step() {
    SceneNode* front = m_harness.game.application().getSceneManager()->getCurrentScene();
    if (front == nullptr || front->isKindOf(GLevelCompletedScene::kTypeId))
        return false;
    if (front->isKindOf(GGameShopScene::kTypeId))
        visitShop(static_cast<GGameShopScene&>(*front));
    else if (GGamePlayScene* screen = inLevelScreen(front))
        playInScreen(*screen, *front);
    return true;
}

void ScreenDay::visitShop(GGameShopScene& shop) {
    m_shopMs += GGameLevelScene::kTickMs;
    GShopListNode* strip = shop.getItemsList();
    const GGameLevelScene* level = shop.getLevel();
    const bool buys = level != nullptr && level->getLevelConfig() != nullptr &&
                      level->getLevelConfig()->levelIndex % 2 == 1 && strip != nullptr;
    if (m_shopMs == kShopLookMs && buys) {
        // Buying happens only before odd level indices. The first offer with a next step within
        // the money and an element on the strip wins; setting m_chosen ends the loop, and the
        // purchase is booked here with the money before it, ahead of the click.
        for (uint32_t item = 0; item < shop.getOffers().size() && !m_chosen; ++item) {
            const GShopOffer& offer = *shop.getOffers()[item];
            BaseNode* element = strip->getElement(strip->elementIndexOfItem(int32_t(item)));
            if (offer.next == nullptr || offer.next->price > shop.getMoney() || element == nullptr)
                continue;
            m_chosen = CRefPointer<BaseNode>::share(element);
            m_purchase = Purchase{offer.next->price, shop.getMoney()};
            screen_input::pointTo(m_harness.game, screen_input::centreOf(*element));
        }
    } else if (m_shopMs == kShopClickMs && m_chosen) {
        screen_input::press(m_harness.game, *m_chosen);
    } else if (m_shopMs == kShopAwayMs) {
        screen_input::pointTo(m_harness.game, kAwayFromOffers);
    } else if (m_shopMs >= kShopLeaveMs && !m_shopLeft) {
        BaseNode* next = childPath(shop, "Scene", "Menu");
        next = next != nullptr ? next->findChild(CNameId(CString("ContinueButton")), 1) : nullptr;
        if (next != nullptr && isShown(next)) {
            m_shopLeft = true;
            screen_input::press(m_harness.game, *next);
        }
    }
}

void ScreenDay::playInScreen(GGamePlayScene& screen, SceneNode& front) {
    watch(&screen);
    GGameLevelScene* level = screen.getLevel();
    const bool runs = level != nullptr && screen.getTutorials().size() == 0 && dayRuns(*level);
    // A frame with a tutorial on screen does not run. The recorder is built only after the bot's
    // day starts, and ticks stop with the finish, so m_tick counts the day's running frames.
    if (runs && !m_started) {
        m_started = true;
        m_harness.follow(*level);
        m_bot.startDay(*level, m_difficulty);
        m_recorder.emplace(m_harness);
    }
    if (runs && !m_finished) {
        ++m_tick;
        m_recorder->tick();
        m_bot.tick();
    }
    // A scene in front of the screen is read as a pop-up; with the screen itself in front and a
    // tutorial up, the skip button is pressed after the same reading delay.
    if (&front != &screen) {
        readPopUp(front);
    } else if (skipsTutorials && screen.getTutorials().size() != 0) {
        BaseNode* menu = childPath(screen, "Scene", "GameMenu");
        readPopUp(front, menu != nullptr
                             ? menu->findChild(CNameId(CString("SkipTutorialButton")), 1)
                             : nullptr);
    }
}

// Read, then closed by its button; a click it did not take yet is made again after a while.
void ScreenDay::readPopUp(SceneNode& popUp) {
    readPopUp(popUp, childPath(popUp, "Scene", "BackButton"));
}

// The timer restarts for a different pop-up. After kReadingMs with the button shown, it is pressed
// and the timer cleared, so a pop-up that stays is pressed again after as long; while the button
// is missing or hidden the timer keeps growing, and the press comes on the first frame it shows.
void ScreenDay::readPopUp(SceneNode& popUp, BaseNode* button) {
    if (m_popUp.get() != &popUp) {
        m_popUp = CRefPointer<SceneNode>::share(&popUp);
        m_popUpMs = 0;
    }
    m_popUpMs += GGameLevelScene::kTickMs;
    if (m_popUpMs < kReadingMs || button == nullptr || !isShown(button))
        return;
    m_popUpMs = 0;
    screen_input::press(m_harness.game, *button);
}

// The awards listed are all the tracker holds as achieved at this moment, earlier days' included.
std::optional<DayReport> ScreenDay::report(int32_t levelIndex) {
    if (!m_recorder || !m_finished)
        return std::nullopt;
    LevelRun run;
    run.trace = m_trace;
    run.ticks = m_tick;
    run.finished = m_finished;
    run.passed = m_passed;
    DayReport day = m_recorder->figures(run);
    m_bot.nameDay(day, levelIndex, m_difficulty);
    const GAwardTracker& awards = *m_harness.game.application().getAwardTracker();
    for (int32_t award = 0; award < kAwardCount; ++award) {
        if (awards.isAchieved(award) != 0)
            day.awards.push_back(DayReport::awardName(award));
    }
    return day;
}

// The same screen again does nothing; null only detaches the watcher.
void ScreenDay::watch(GGamePlayScene* screen) {
    if (m_screen.get() == screen)
        return;
    if (m_screen)
        m_screen->getPreReceivers().eraseValue(m_watcher.get());
    m_screen = CRefPointer<GGamePlayScene>::share(screen);
    if (m_screen)
        m_screen->addPreReceiver(m_watcher.get());
}
