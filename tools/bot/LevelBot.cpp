/*
 * Plays a bot's day from seeds derived from the settings' seed, the level and the difficulty. Salt
 * 0 seeds the loading, 1 the game's generator, 2 the bot's own draws and 3 the level's generator.
 * playDay runs the harness with a DayRecorder for the level time plus a margin. playDayInScreen
 * steps a ScreenDay from the loading screen instead. Each frame plays the open mini-game, or
 * passes the planner's next action through the eye and the hand.
 */
#include "tools/bot/LevelBot.h"

#include <cstdio>

#include "engine/core/EngineServices.h"
#include "engine/core/Random.h"
#include "game/config/LevelConfig.h"
#include "game/level/GameLevelScene.h"
#include "headless/game/level/LevelHarness.h"
#include "tools/bot/DayRecorder.h"
#include "tools/bot/ScreenDay.h"

namespace {

// Past the day's own length: mini-games stop its clock, and the last clients finish.
constexpr uint32_t kExtraSeconds = 600;
// Whole ticks per second; this truncates if the tick length does not divide 1000.
constexpr uint32_t kTicksPerSecond = 1000 / GGameLevelScene::kTickMs;
// The longest day, with the loading, the shop and the pop-ups before it.
constexpr uint32_t kScreenDayTicks = (300 + kExtraSeconds) * kTicksPerSecond;

// Multiplies and xors the four inputs together, then xor-shifts and multiplies again to spread
// nearby inputs apart; the salt selects which generator the value is for.
uint32_t mix(uint32_t seed, int32_t levelIndex, int32_t difficulty, uint32_t salt) {
    uint32_t value = seed * 0x9E3779B1u ^ uint32_t(levelIndex) * 0x85EBCA77u ^
                     uint32_t(difficulty) * 0xC2B2AE3Du ^ salt;
    value ^= value >> 16;
    value *= 0x7FEB352Du;
    value ^= value >> 15;
    return value;
}

} // namespace

LevelBot::Day::Day(LevelHarness& harness, const BotSettings& settings, uint32_t seed)
    : random(seed), eye(settings, random), planner(harness, settings, random),
      actor(harness, settings, random), miniGames(harness, settings, random, actor) {}

LevelBot::LevelBot(LevelHarness& harness, const BotSettings& settings)
    : m_harness(harness), m_settings(settings) {}

LevelBot::~LevelBot() = default;

void LevelBot::seedDay(int32_t levelIndex, int32_t difficulty) {
    CEngineServices::instance()->getRandom()->seed(mix(m_settings.seed, levelIndex, difficulty, 1));
    // The Day is rebuilt, so each day starts with a fresh eye, planner, hand and draws, whatever
    // was played before.
    m_day = std::make_unique<Day>(m_harness, m_settings,
                                  mix(m_settings.seed, levelIndex, difficulty, 2));
}

void LevelBot::seedLoading(int32_t levelIndex, int32_t difficulty) {
    CEngineServices::instance()->getRandom()->seed(mix(m_settings.seed, levelIndex, difficulty, 0));
}

void LevelBot::startDay(GGameLevelScene& level, int32_t difficulty) {
    const int32_t levelIndex = level.getLevelConfig()->levelIndex;
    seedDay(levelIndex, difficulty);
    // The level's generator is seeded only once the level exists, with the same salt that playDay
    // uses.
    level.getRandom().seed(mix(m_settings.seed, levelIndex, difficulty, 3));
}

std::optional<DayReport> LevelBot::playDay(int32_t levelIndex, int32_t difficulty) {
    if (m_settings.inLevelScreen)
        return playDayInScreen(levelIndex, difficulty);
    seedDay(levelIndex, difficulty);
    m_harness.renderSound = false;
    m_harness.setDragViaClick(true);
    GGameLevelScene* level = m_harness.loadLevel(levelIndex, difficulty);
    if (level == nullptr)
        return std::nullopt;
    level->getRandom().seed(mix(m_settings.seed, levelIndex, difficulty, 3));
    DayRecorder recorder(m_harness);
    // The recorder ticks before the bot, so it sees the state the frame starts from.
    m_harness.player = [this, &recorder](uint32_t) {
        recorder.tick();
        tick();
    };
    // A 300-second level, for example, runs for (300 + 600) times the ticks per second.
    const uint32_t dayTicks =
        (uint32_t(level->getLevelConfig()->levelTime) + kExtraSeconds) * kTicksPerSecond;
    const LevelRun run = m_harness.run(dayTicks);
    // The player is cleared before the recorder it captures by reference goes out of scope.
    m_harness.player = nullptr;
    DayReport report = recorder.finish(run);
    nameDay(report, levelIndex, difficulty);
    return report;
}

// From the loading screen on, as the program plays a level: the game's generator seeded as the
// loading starts and again, with the bot's, as the day starts; the screen books the awards.
std::optional<DayReport> LevelBot::playDayInScreen(int32_t levelIndex, int32_t difficulty) {
    m_harness.renderSound = false;
    m_harness.setDragViaClick(true);
    if (!m_harness.openLoadingScreen(levelIndex, difficulty))
        return std::nullopt;
    seedLoading(levelIndex, difficulty);
    ScreenDay day(m_harness, *this, difficulty);
    day.skipsTutorials = true;
    // Stops when step returns false or after kScreenDayTicks frames, whichever comes first.
    for (uint32_t frame = 0; frame < kScreenDayTicks && day.step(); ++frame)
        m_harness.advance(1);
    return day.report(levelIndex);
}

void LevelBot::nameDay(DayReport& report, int32_t levelIndex, int32_t difficulty) const {
    report.level = levelIndex;
    report.difficulty = difficulty;
    report.strength = strengthName(m_settings.strength);
    report.policy = m_settings.isStrong() ? policyName(m_settings.policy) : "";
    report.seed = m_settings.seed;
}

void LevelBot::tick() {
    GGameLevelScene& level = m_harness.level();
    Day& day = *m_day;
    ++day.frame;
    // An open mini-game takes the whole frame; the planner and the hand wait.
    if (SceneNode* game = level.getMiniGames().getGame();
        game != nullptr && level.getMiniGames().isOpen()) {
        day.miniGames.tick(*game);
        return;
    }
    // The eye goes on looking while the hand is busy.
    BotAction action = day.planner.next();
    // The planner is asked every frame, even while the hand is busy, so the eye can time its
    // noticing. An action is committed only once the hand is free and its cause has been noticed.
    const bool noticed = !action.empty() && day.eye.hasNoticed(action.cause(), day.frame);
    if (day.actor.isBusy()) {
        day.actor.tick();
        return;
    }
    if (!noticed)
        return;
    // The eye, the planner and the hand are told in turn, and the hand ticks at once so the action
    // starts this frame.
    day.eye.actedOn(action.cause());
    day.planner.commit(action);
    if (m_settings.log)
        std::fprintf(stderr, "%6u %s\n", day.frame, action.what.c_str());
    day.actor.start(std::move(action));
    day.actor.tick();
}
