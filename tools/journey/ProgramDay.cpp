#include "tools/journey/ProgramDay.h"

#include "engine/core/Scheduler.h"
#include "game/config/GameEvents.h"
#include "game/config/LevelConfig.h"
#include "game/level/GameLevelScene.h"
#include "game/screens/GamePlayScene.h"
#include "game/tutorial/TutorialController.h"
#include "tools/bot/DayRecorder.h"
#include "tools/bot/LevelBot.h"
#include "tools/journey/JourneyLog.h"
#include "tools/journey/ProgramScreens.h"
#include "tools/journey/TutorialFollower.h"
#include "tools/journey/TutorialLedger.h"

namespace {

constexpr uint32_t kEndKey = 35;
// A player reads a pop-up before closing it.
constexpr uint32_t kReadingMs = 600;
// Past the day's own length: the loading of restarts, pop-ups, tutorials and mini-games.
constexpr uint32_t kExtraSeconds = 900;
// A day the journey passes quickly runs this long before the developer's keys end it, and the
// money they add counts up this long.
constexpr uint32_t kQuickDayMs = 500;
constexpr uint32_t kCountUpMs = 500;

bool isPopUp(const std::string& type) {
    return type == "GGameBriefingScene" || type == "GGameNewClientScene" ||
           type == "GAwardUnlockedScene";
}

} // namespace

bool ProgramDay::Watcher::OnEvent(CEvent& event) {
    const uint32_t id = event.getTypeId();
    if (id == GLevelFinishedEvent::Id && !m_day.m_finished) {
        m_day.m_finished = true;
        m_day.m_passed = static_cast<const GLevelFinishedEvent&>(event).isPassed();
    }
    if (id == GLevelFinishedEvent::Id || id == GMoneyEarnedEvent::Id)
        m_day.m_trace.events.push_back({m_day.m_tick, id, CRefPointer<CEvent>::share(&event)});
    return false;
}

ProgramDay::ProgramDay(ProgramScreens& screens, TutorialFollower& follower, TutorialLedger& ledger,
                       JourneyLog& log)
    : m_screens(screens), m_follower(follower), m_ledger(ledger), m_log(log),
      m_watcher(new Watcher(*this)) {}

std::optional<DayReport> ProgramDay::play(int32_t levelIndex, int32_t difficulty, bool byBot,
                                          const BotSettings& settings) {
    watch(nullptr);
    m_trace = LevelTrace();
    m_tick = 0;
    m_elapsedMs = 0;
    m_dayStarted = false;
    m_finished = false;
    m_passed = false;
    m_endKeysPressed = false;
    m_reachedResults = false;
    m_popUp = nullptr;
    LevelHarness& hands = m_screens.harness();
    LevelBot bot(hands, settings);
    std::optional<DayRecorder> recorder;
    uint32_t limitMs = kExtraSeconds * 1000;
    for (;;) {
        const std::string type = m_screens.currentType();
        if (type == "GLevelCompletedScene") {
            m_reachedResults = true;
            break;
        }
        watch(inLevelScreen());
        GGameLevelScene* level = m_screen ? m_screen->getLevel() : nullptr;
        const bool tutorial = m_screen && m_screen->getTutorials().size() != 0;
        const bool runs = level != nullptr && !tutorial && dayRuns(*level);
        if (runs && !m_dayStarted) {
            m_dayStarted = true;
            hands.follow(*level);
            if (level->getLevelConfig() != nullptr)
                limitMs += uint32_t(level->getLevelConfig()->levelTime) * 1000;
            if (byBot) {
                bot.startDay(*level, difficulty);
                recorder.emplace(hands);
            }
        }
        // The bot plays each frame in which the day runs, as the level harness lets it.
        if (runs && byBot && !m_finished) {
            ++m_tick;
            recorder->tick();
            bot.tick();
        }
        if (isPopUp(type)) {
            readPopUp();
        } else if (type == "GGamePlayScene") {
            if (tutorial)
                followTutorial();
            else if (runs && !byBot && !m_endKeysPressed && m_elapsedMs > kQuickDayMs)
                endByDeveloperKeys();
        } else if (type == "GInGameMenuScene") {
            m_log.fault(type, "the pause menu opened by itself during the day");
            if (!m_screens.click("Scene/ResumeButton"))
                break;
        } else if (type != "GLoadingLevelScene") {
            m_log.fault(type, "a screen that does not belong to a day came up");
            break;
        }
        // The bot's day in the harness's frames; the rest as the journey waits.
        const bool fine = (m_dayStarted && byBot) || tutorial;
        if (fine)
            m_screens.frame();
        else
            m_screens.wait(ProgramScreens::kWaitFrameMs);
        const uint32_t frameMs = fine ? ProgramScreens::kFrameMs : ProgramScreens::kWaitFrameMs;
        m_elapsedMs += frameMs;
        m_popUpMs += frameMs;
        if (m_elapsedMs > limitMs) {
            m_log.fault(type, "level " + std::to_string(levelIndex) + " did not end within " +
                                  std::to_string(limitMs / 1000) + " s");
            break;
        }
    }
    std::optional<DayReport> report;
    if (byBot && recorder && m_reachedResults) {
        LevelRun run;
        run.trace = m_trace;
        run.ticks = m_tick;
        run.finished = m_finished;
        run.passed = m_passed;
        report = recorder->figures(run);
        report->level = levelIndex;
        report->difficulty = difficulty;
        report->strength = strengthName(settings.strength);
        report->seed = settings.seed;
    }
    recorder.reset();
    watch(nullptr);
    m_popUp = nullptr;
    return report;
}

// Read, then closed once; the day may start while it goes.
void ProgramDay::readPopUp() {
    if (m_popUp.get() != m_screens.current()) {
        m_popUp = CRefPointer<SceneNode>::share(m_screens.current());
        m_popUpMs = 0;
        m_popUpClosed = false;
    }
    if (!m_popUpClosed && m_popUpMs >= kReadingMs)
        m_popUpClosed = m_screens.press("Scene/BackButton");
}

// The in-level screen in front, or under the pop-up in front.
GGamePlayScene* ProgramDay::inLevelScreen() const {
    SceneNode* scene = m_screens.current();
    for (int32_t depth = 0; scene != nullptr && depth < 3; ++depth) {
        if (scene->isKindOf(GGamePlayScene::kTypeId))
            return static_cast<GGamePlayScene*>(scene);
        scene = scene->getPreviousScene();
    }
    return nullptr;
}

void ProgramDay::followTutorial() {
    GTutorialController& controller = *m_screen->getTutorials()[0];
    m_ledger.look(&controller);
    if (!m_follower.step(controller, m_screen->getLevel(), m_log))
        m_screens.click("Scene/GameMenu/SkipTutorialButton");
}

// The level's clock goes with its clients let in: the day runs this frame (a mini-game over it
// included).
bool ProgramDay::dayRuns(const GGameLevelScene& level) {
    if (level.getClock() == nullptr || !level.getClock()->isEnabled() ||
        (level.isPaused() && !level.isMiniGameOpen()))
        return false;
    for (const GGameLevelScene::SpawnRecord& record : level.getSpawnRecords()) {
        if (record.spawned || record.countdown >= 0)
            return true;
    }
    return false;
}

// The money up past the master goal, then the day ended at once.
void ProgramDay::endByDeveloperKeys() {
    m_endKeysPressed = true;
    GameHarness& game = m_screens.game();
    developerMode = true;
    game.typeKey('E', 0);
    m_screens.wait(kCountUpMs);
    game.typeKey(kEndKey, 0);
    m_screens.frame();
    developerMode = false;
}

void ProgramDay::watch(GGamePlayScene* screen) {
    if (m_screen.get() == screen)
        return;
    if (m_screen)
        m_screen->getPreReceivers().eraseValue(m_watcher.get());
    m_screen = CRefPointer<GGamePlayScene>::share(screen);
    if (m_screen)
        m_screen->addPreReceiver(m_watcher.get());
}
