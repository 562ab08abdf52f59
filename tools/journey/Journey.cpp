/*
 * Walks a new player through the whole program on one difficulty, each phase a method that returns
 * false when the program strays, which ends the journey there. run chains them: the first start
 * and name, the first comic, each main-line level in order (map, loading, then the shop or the
 * bot's seed, the day through ProgramDay, results, comics), then the final map, the log and a
 * restart. Faults go to m_log tagged with the screen in front and the step set last; many are
 * noted without stopping. ProgramScreens drives clicks, waits and frames, the ledgers note
 * tutorials and shop visits, and the census probes screens as they come.
 */
#include "tools/journey/Journey.h"

#include <chrono>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/io/IVirtualFileSystem.h"
#include "engine/io/ProfileManager.h"
#include "game/config/LevelConfig.h"
#include "game/level/GameLevelScene.h"
#include "game/screens/GamePlayScene.h"
#include "game/screens/GameShopScene.h"
#include "game/screens/ShopOffer.h"
#include "game/widgets/ShopListNode.h"
#include "headless/game/app/ScreenInput.h"
#include "headless/game/level/LevelHarness.h"
#include "tools/bot/LevelBot.h"
#include "tools/journey/JourneyPlaces.h"
#include "tools/journey/ProgramDay.h"
#include "tools/journey/ProgramScreens.h"
#include "tools/journey/TutorialFollower.h"

using namespace journey_places;

namespace {

constexpr uint32_t kLoadingMs = 30000;
constexpr uint32_t kSwitchMs = 5000;
// A comic is read part by part; a click every so often moves it on.
constexpr uint32_t kComicClickMs = 1000;
// Both of readComic's loops add to one counter, so this cap holds for the two together: at one
// click per kComicClickMs, 180 clicks at most.
constexpr uint32_t kComicMs = 180000;
// The results count the day up before the player reads them.
constexpr uint32_t kResultsMs = 1500;
// How often a probe leaves a screen and comes back.
constexpr int32_t kReturns = 3;
// How often a day the bot missed is played again.
constexpr int32_t kRetries = 2;

// The comic that follows a level's first completion, empty for none.
std::string comicAfter(int32_t levelIndex) {
    // Only a level at the act-ending place has a comic, never the last level, and the comic is
    // named for the act that follows.
    return placeOf(levelIndex) == GLevelNumbering::kActEndingPlace &&
                   levelIndex != GLevelNumbering::kLastLevel
               ? "comic " + std::to_string(actOf(levelIndex) + 1)
               : "";
}

} // namespace

std::vector<int32_t> Journey::mainLine() {
    std::vector<int32_t> levels;
    for (int32_t level = 1; level <= GLevelNumbering::kLastLevel; ++level) {
        if (GLevelNumbering::isOnMainLine(level))
            levels.push_back(level);
    }
    return levels;
}

// Members are built in their header order, so m_log stands before m_shops takes it, and m_harness,
// m_screens, m_follower, the ledgers and the census before what is handed them; reordering the
// fields would hand out references to unbuilt members.
Journey::Journey(const JourneySettings& settings, int32_t difficulty)
    : m_settings(settings), m_difficulty(difficulty), m_shops(m_log), m_harness(new LevelHarness),
      m_screens(new ProgramScreens(*m_harness)), m_follower(new TutorialFollower(*m_screens)),
      m_day(new ProgramDay(*m_screens, *m_follower, m_ledger, m_shops, m_census, m_log)) {
    m_log.echo = settings.log;
}

Journey::~Journey() = default;

std::string Journey::difficultyName() const {
    // Difficulty 0 is Hard and any other value Easy, matching the button the new player picks.
    return m_difficulty == 0 ? "Hard" : "Easy";
}

void Journey::step(const std::string& what) {
    m_log.setStep(difficultyName() + ", " + what);
    if (m_settings.log)
        std::fprintf(stderr, "journey: %s\n", m_log.step().c_str());
}

void Journey::run(JourneyFigures& figures) {
    const std::string& problem = m_screens->game().folderProblem();
    // With an unfit folder only that fault is counted; no time, levels or days are added.
    if (!problem.empty()) {
        step("the first start");
        m_log.fault("", "the program cannot start: " + problem);
        figures.faults += int32_t(m_log.faults().size());
        return;
    }
    const auto began = std::chrono::steady_clock::now();
    bool onTheWay = becomeNewPlayer();
    bool first = true;
    for (const int32_t level : mainLine()) {
        if (!onTheWay)
            break;
        // The first level is entered straight after the first comic, without the map visit later
        // levels begin with; any level that fails stops the loop.
        onTheWay = playLevel(level, first);
        first = false;
    }
    if (onTheWay) {
        checkObjectTutorials();
        onTheWay = checkFinalMap();
    }
    // checkLog runs even when the journey is lost, so log lines gathered up to the fault still
    // count; the restart is checked only after a whole journey, and the game is stopped before the
    // days are replayed in the harness.
    if (!onTheWay)
        m_log.fault(m_screens->currentType(), "the journey lost its way here");
    checkLog();
    if (onTheWay)
        checkRestart();
    m_screens->game().stop();
    if (m_settings.compareDays)
        compareDays(figures);
    figures.seconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    figures.levels += m_levelsPlayed;
    figures.botDays += int32_t(m_days.size());
    // Purchases are those of the shop visits on levels the bot did not play, plus those ProgramDay
    // counts.
    figures.purchases += m_purchases + m_day->purchases();
    for (const DayReport& day : m_days)
        figures.miniGames += day.miniGamesWon + day.miniGamesLost;
    for (const std::string& shop : m_shops.lines())
        figures.shops.push_back(difficultyName() + ", " + shop);
    figures.faults += int32_t(m_log.faults().size());
}

bool Journey::becomeNewPlayer() {
    step("the first start");
    GameHarness& game = m_screens->game();
    if (!game.start()) {
        m_log.fault("", "the program did not start");
        return false;
    }
    if (!m_screens->reachPastLogos("GSelectPlayerInputNameScene", 20000)) {
        m_log.fault(m_screens->currentType(), "a first start does not ask for the player's name");
        return false;
    }
    step("a new player");
    m_screens->wait(1000);
    m_screens->type(u"Journey");
    m_screens->click(m_difficulty == 0 ? "Scene/HardButton" : "Scene/EasyButton");
    m_screens->click("Scene/OkButton");
    if (!m_screens->reach("GSelectPlayerScene", kSwitchMs) || !m_screens->click("Scene/OkButton") ||
        !m_screens->reach("GMainMenuScene", kSwitchMs)) {
        m_log.fault(m_screens->currentType(), "the new player does not reach the main menu");
        return false;
    }
    const CProfileParameters* player = m_screens->player();
    // A wrong difficulty is a fault, but the journey goes on.
    if (player == nullptr || player->getInt("PlayerDifficulty") != m_difficulty)
        m_log.fault("GMainMenuScene", "the new player is not of the difficulty chosen");
    m_screens->wait(1000);
    m_census.arrive(*m_screens, "", m_log);
    const ScreenCensus::Way awards{"from the awards",
                                   [this] { return go("Scene/Menu/AwardsButton", "GAwardsScene"); },
                                   [this] { return go("Scene/BackButton", "GMainMenuScene"); }};
    // The awards screen is entered and left kReturns times from the main menu; a way that fails
    // ends the journey.
    if (!m_census.probe(*m_screens, awards, kReturns, m_log))
        return false;
    step("the first comic");
    m_ledger.beginVisit(player);
    m_screens->click("Scene/Menu/NewGameButton");
    if (!readComic("comic 1"))
        return false;
    m_ledger.endVisit(m_screens->player(), 0, "GMapScene", m_log);
    return true;
}

// Read part by part, then left by Next.
bool Journey::readComic(const std::string& which) {
    if (!m_screens->reach("GComicsScene", kSwitchMs)) {
        m_log.fault(m_screens->currentType(), which + " did not open");
        return false;
    }
    m_census.arrive(*m_screens, which, m_log);
    uint32_t read = 0;
    // The first loop clicks until the Replay button exists, the second until it and its ancestors
    // are shown. Running past kComicMs is a fault, but Next is still tried.
    for (; read < kComicMs && !m_screens->find("Scene/ReplayButton"); read += kComicClickMs) {
        m_screens->clickAt(CVector3d(512, 300, 0));
        m_screens->wait(kComicClickMs);
    }
    const BaseNode* replay = m_screens->find("Scene/ReplayButton");
    for (; read < kComicMs && !(replay != nullptr && isShown(*replay)); read += kComicClickMs) {
        m_screens->clickAt(CVector3d(512, 300, 0));
        m_screens->wait(kComicClickMs);
    }
    if (read >= kComicMs)
        m_log.fault("GComicsScene", which + " never came to its end");
    if (!m_screens->press("Scene/NextButton")) {
        m_log.fault("GComicsScene", which + " shows no Next");
        return false;
    }
    return true;
}

bool Journey::playLevel(int32_t levelIndex, bool first) {
    step("level " + levelName(levelIndex));
    if (!first && !visitMap(levelIndex))
        return false;
    m_ledger.beginVisit(m_screens->player());
    const CProfileParameters* player = m_screens->player();
    // The level counts as having its own tutorial only if the profile shows tutorials and a file
    // named with the level's index opens.
    const CStringW ownTutorial = CStringW(u"levels/tutorials/Level").append(levelIndex) + u".xml";
    const bool levelTutorial =
        player != nullptr && player->getBool("ShowTutorialOn") &&
        m_screens->game().engine().getFileSystem()->openXmlReader(ownTutorial) != nullptr;
    const std::pair<CStringW, CStringW> awards{
        player != nullptr ? player->getStringW("AchievementsProgress") : CStringW(),
        player != nullptr ? player->getStringW("AchievementsViewState") : CStringW()};
    const bool byBot = m_settings.botPlays(levelIndex);
    const BotSettings settings{m_settings.strength, m_settings.seed, false};
    // The bot's level goes on from the loading screen as the harness plays it, from the seed
    // the harness gives it before the loading's first frame.
    if (!m_screens->reachInFrames("GLoadingLevelScene", kSwitchMs)) {
        m_log.fault(m_screens->currentType(), "Play did not open the loading screen");
        return false;
    }
    // A bot's day is seeded by a throwaway LevelBot and then left to ProgramDay; a player's own
    // level is loaded here, its shop included.
    if (byBot)
        LevelBot(*m_harness, settings).seedLoading(levelIndex, m_difficulty);
    else if (!loadLevel(levelIndex))
        return false;
    // A change in the seen count across the day shows a tutorial came up within it, which the
    // harness would not replay.
    const int32_t tutorialsBefore = m_ledger.seenCount();
    std::optional<DayReport> report = m_day->play(levelIndex, m_difficulty, byBot, settings);
    m_ledger.endVisit(m_screens->player(), levelTutorial ? 1 : 0, "GGamePlayScene", m_log);
    if (!m_day->reachedResults())
        return false;
    ++m_levelsPlayed;
    // Only the first play of a level is kept in m_days; plays after a miss are not added.
    if (report) {
        m_days.push_back(*report);
        m_dayAwards.push_back(awards);
        // The harness plays no tutorial, and a tutorial ends with the day begun again.
        if (levelTutorial || m_ledger.seenCount() != tutorialsBefore)
            m_tutorialDays.insert(levelIndex);
    }
    // A day missed is played again from the results, as a player does.
    for (int32_t again = 0; report && !report->passed; ++again) {
        // Each miss is a fault. again counts retries made, so with kRetries at 2 a day is played
        // at most three times before the journey stops; each retry goes from Restart through
        // loading to the in-level screen.
        m_log.fault("GLevelCompletedScene", "the bot did not pass level " + levelName(levelIndex) +
                                                ": " + report->toJson());
        if (again == kRetries || !go("Scene/RestartButton", "GLoadingLevelScene") ||
            !m_screens->reach("GGamePlayScene", kLoadingMs))
            return false;
        report = m_day->play(levelIndex, m_difficulty, byBot, settings);
        if (!m_day->reachedResults())
            return false;
    }
    m_census.arrive(*m_screens, "act " + std::to_string(actOf(levelIndex)), m_log);
    noteBooking(levelIndex, report ? report->moneyTotal : -1);
    checkLog();
    return leaveResults(levelIndex);
}

// From the map's Play to the shop or the day's first pop-up.
bool Journey::loadLevel(int32_t levelIndex) {
    // In frames of 20 ms, as the harness plays: the loading's last step opens the day's screen.
    for (uint32_t ms = 0; ms < kLoadingMs && m_screens->currentType() == "GLoadingLevelScene";
         ms += ProgramScreens::kFrameMs)
        m_screens->frame();
    // Loading runs in frames until the screen changes or kLoadingMs passes; a shop hands on to
    // visitShop, the briefing or in-level screen is the day's start for ProgramDay, and anything
    // else, a screen still loading included, stops the journey.
    const std::string type = m_screens->currentType();
    if (type == "GGameShopScene") {
        const GGameLevelScene* level =
            static_cast<GGameShopScene*>(m_screens->current())->getLevel();
        // A shop for another level is a fault, yet it is still visited.
        if (level == nullptr || level->getLevelConfig()->levelIndex != levelIndex)
            m_log.fault(type, "the shop is not before level " + levelName(levelIndex));
        return visitShop(levelIndex);
    }
    if (type != "GGameBriefingScene" && type != "GGamePlayScene") {
        m_log.fault(type, "level " + levelName(levelIndex) + " did not load");
        return false;
    }
    return true;
}

// Its tutorial followed up to the way on, something bought now and then, then Continue.
bool Journey::visitShop(int32_t levelIndex) {
    step("level " + levelName(levelIndex) + ", shop");
    auto& shop = *static_cast<GGameShopScene*>(m_screens->current());
    // The reference held here keeps the shop valid through the waits and frames below.
    const CRefPointer<GGameShopScene> held = CRefPointer<GGameShopScene>::share(&shop);
    m_screens->wait(1000);
    m_census.arrive(*m_screens, "act " + std::to_string(actOf(levelIndex)), m_log);
    // The tutorial is followed a frame at a time until it is gone or waits for a control, or the
    // follower gives up.
    for (uint32_t ms = 0;
         shop.getTutorial() != nullptr && !TutorialFollower::waitsForControl(*shop.getTutorial());
         ms += ProgramScreens::kFrameMs) {
        m_ledger.look(shop.getTutorial());
        if (!m_follower->step(*shop.getTutorial(), nullptr, m_log))
            break;
        m_screens->wait(ProgramScreens::kFrameMs);
    }
    m_ledger.look(shop.getTutorial());
    // In every shop, the first offer the money pays for.
    m_shops.arrive(shop);
    GShopListNode* strip = shop.getItemsList();
    // The first offer with a next step within the money and an element on the strip is pointed at,
    // clicked and booked with the money before and after; the break makes it at most one purchase
    // a visit.
    for (int32_t item = 0; strip != nullptr && item < int32_t(shop.getOffers().size()); ++item) {
        const GShopOffer& offer = *shop.getOffers()[uint32_t(item)];
        const int32_t money = shop.getMoney();
        if (offer.next == nullptr || offer.next->price > money)
            continue;
        BaseNode* element = strip->getElement(strip->elementIndexOfItem(item));
        if (element == nullptr)
            continue;
        const int32_t price = offer.next->price;
        m_screens->pointTo(screen_input::centreOf(*element));
        m_screens->wait(500);
        m_screens->clickNode(*element);
        m_screens->wait(1500);
        m_shops.noteBought(price, money, shop.getMoney());
        ++m_purchases;
        break;
    }
    // The pointer leaves the offers for the same spot ScreenDay's visit uses, before Continue is
    // pressed.
    m_screens->pointTo(CVector3d(500, 60, 0));
    m_screens->wait(500);
    m_shops.leave();
    if (!m_screens->press("Scene/Menu/ContinueButton")) {
        m_log.fault("GGameShopScene", "the shop shows no Continue");
        return false;
    }
    // Frames run until the shop leaves the front or kSwitchMs passes; the screen that follows is
    // checked by the caller's next steps.
    for (uint32_t ms = 0; ms < kSwitchMs && m_screens->currentType() == "GGameShopScene";
         ms += ProgramScreens::kFrameMs)
        m_screens->frame();
    step("level " + levelName(levelIndex));
    return true;
}

// Read, then Next: to the map, through the next act's comic after an act's end, to the final
// credits on the main menu after the last level.
bool Journey::leaveResults(int32_t levelIndex) {
    m_screens->wait(kResultsMs);
    m_ledger.beginVisit(m_screens->player());
    if (!m_screens->click("Scene/NextButton")) {
        m_log.fault("GLevelCompletedScene", "the results show no Next");
        return false;
    }
    // After the last level, Next leads to the main menu, where the credits' clip node must be
    // shown a second later; otherwise it leads to the map, through a comic after an act's end.
    if (levelIndex == GLevelNumbering::kLastLevel) {
        step("the final credits");
        if (!m_screens->reach("GMainMenuScene", kSwitchMs)) {
            m_log.fault(m_screens->currentType(), "Next after the last level does not lead to the "
                                                  "main menu");
            return false;
        }
        m_screens->wait(1000);
        const BaseNode* credits = m_screens->find("Scene/Bg/ClipNode");
        if (credits != nullptr && isShown(*credits))
            ++m_creditsRolled;
        else
            m_log.fault("GMainMenuScene", "the final credits do not roll after the first "
                                          "completion of the last level");
        return true;
    }
    const std::string comic = comicAfter(levelIndex);
    if (!comic.empty() && !readComic(comic))
        return false;
    if (!m_screens->reach("GMapScene", kSwitchMs)) {
        m_log.fault(m_screens->currentType(), "Next does not lead back to the map");
        return false;
    }
    return true;
}

bool Journey::go(const std::string& control, const std::string& type) {
    if (m_screens->click(control) && m_screens->reach(type, kSwitchMs))
        return true;
    m_log.fault(m_screens->currentType(), control + " does not lead to " + type);
    return false;
}

// Each error or warning line the log gained since the last look is a fault.
void Journey::checkLog() {
    const std::string problems = m_screens->game().logProblems();
    size_t line = 0;
    for (size_t start = 0; start < problems.size(); ++line) {
        const size_t end = std::min(problems.find('\n', start), problems.size());
        if (line >= m_logLinesSeen)
            m_log.fault(m_screens->currentType(),
                        "the log says: " + problems.substr(start, end - start));
        start = end + 1;
    }
    // max keeps the count from falling should the text come back shorter.
    m_logLinesSeen = std::max(m_logLinesSeen, line);
}
