/*
 * Plays a new player through level 1.1 with window input, takes one of five roads from the results
 * back into a level, and checks the profile stored on disk after the second pass. GameJourneyTest
 * supplies the clicks, waits and scene checks. passTheDay ends each day at once through developer
 * keys and returns the index of the level played. takeRoad leads from the results into the next
 * day. Each BookingCase names its road together with the expected level played and the stored
 * LevelIndex and MaxUnlockedLevelIndex.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "engine/io/ProfileManager.h"
#include "engine/platform/host/HostMessages.h"
#include "game/config/LevelConfig.h"
#include "game/screens/GamePlayScene.h"
#include "game/screens/MapLocationButton.h"
#include "game/screens/MapScene.h"
#include "tests/game/app/GameJourney.h"
#include "tests/game/app/StoredProfiles.h"

// A new player passes 1.1, then plays again by one of the roads from its results; the second
// pass books the level that was played, whichever road led to it.
namespace {

enum class Road { Map, Next, ResultsRestart, MenuRestart, ReloadKey };

// One road with what the second pass must give: the level index played and the two indices read
// back from disk.
struct BookingCase {
    const char* road;
    Road taken;
    int32_t played;
    int32_t levelIndex;
    int32_t maxUnlocked;
};

// Lets gtest show a case by its road name in test output instead of as raw bytes.
void PrintTo(const BookingCase& c, std::ostream* out) {
    *out << c.road;
}

class LevelBookingJourneyTest : public GameJourneyTest,
                                public ::testing::WithParamInterface<BookingCase> {
protected:
    // The key is handled with developerMode set and, for Control shortcuts, with Control held;
    // runMessages delivers it before both are reset.
    void withDeveloperKey(uint32_t key, bool control) {
        developerMode = true;
        game().host.setKeyDown(VK_CONTROL, control);
        game().typeKey(key, 0);
        game().runMessages();
        game().host.setKeyDown(VK_CONTROL, false);
        developerMode = false;
        game().advance(100);
    }
    // The level's pop-ups closed, the day ended at once a master's by the developer's E and
    // End, the award pop-ups closed up to the results: the level played.
    int32_t passTheDay() {
        // Closes the briefing and new-client pop-ups as they appear, for up to 200 steps, until
        // the play screen is current.
        for (int step = 0; step < 200 && currentType() != "GGamePlayScene"; ++step) {
            if (currentType() == "GGameBriefingScene" || currentType() == "GGameNewClientScene")
                click("Scene/BackButton");
            else
                game().advance(200);
        }
        EXPECT_EQ(currentType(), "GGamePlayScene");
        if (currentType() != "GGamePlayScene")
            return 0;
        // The index is read from the level's configuration before the day is ended, while the play
        // screen is still current.
        const int32_t played =
            static_cast<GGamePlayScene*>(current())->getLevel()->getLevelConfig()->levelIndex;
        game().advance(1000);
        withDeveloperKey('E', false);
        withDeveloperKey(VK_END, false);
        // Closes award pop-ups one by one until the results screen is current.
        for (int step = 0; step < 100 && currentType() != "GLevelCompletedScene"; ++step) {
            if (currentType() == "GAwardUnlockedScene")
                click("Scene/BackButton");
            else
                game().advance(200);
        }
        EXPECT_EQ(currentType(), "GLevelCompletedScene");
        game().advance(1000);
        return played;
    }
    // From the results into the level again.
    void takeRoad(Road road) {
        switch (road) {
        case Road::Map:
            click("Scene/MapButton");
            ASSERT_TRUE(reach("GMapScene", 3000)) << currentType();
            // The map's first level button, which the Map case expects to replay level 1.
            screen_input::clickNode(game(),
                                    *static_cast<GMapScene*>(current())->getLevelButtons()[0]);
            game().advance(600);
            click("Scene/PlayButton");
            return;
        case Road::Next:
            // Next leads to the map, where Play starts level 2.
            click("Scene/NextButton");
            ASSERT_TRUE(reach("GMapScene", 3000)) << currentType();
            click("Scene/PlayButton");
            return;
        case Road::ResultsRestart:
            // Restart from the results leads straight into loading, and passTheDay then waits for
            // the play screen.
            click("Scene/RestartButton");
            return;
        case Road::MenuRestart:
        // Both restart level 1 from the results, then restart it again during play, either through
        // Escape and the pause menu's Restart or through the developer's Control+L.
        case Road::ReloadKey:
            click("Scene/RestartButton");
            ASSERT_TRUE(reach("GGamePlayScene", 20000)) << currentType();
            game().advance(1000);
            if (road == Road::ReloadKey) {
                withDeveloperKey('L', true);
            } else {
                game().typeKey(VK_ESCAPE, 0);
                game().advance(600);
                ASSERT_EQ(currentType(), "GInGameMenuScene");
                click("Scene/RestartButton");
            }
            // Both paths must end on the loading screen.
            ASSERT_TRUE(reach("GLoadingLevelScene", 2000)) << currentType();
            return;
        }
    }
};

TEST_P(LevelBookingJourneyTest, ThePassBooksTheLevelPlayed) {
    const BookingCase& c = GetParam();
    ASSERT_TRUE(game().start());
    // Tutorials stay off for the whole run.
    game().player().setBool("ShowTutorialOn", false);
    ASSERT_TRUE(passLogos("GMainMenuScene")) << currentType();
    game().advance(1000);
    click("Scene/Menu/NewGameButton");
    ASSERT_TRUE(reach("GComicsScene", 2000)) << currentType();
    game().advance(1000);
    click("Scene/NextButton");
    // The first pass must be level 1, which unlocks level 2.
    ASSERT_EQ(passTheDay(), 1);
    ASSERT_EQ(game().player().getInt("LevelIndex"), 2) << "1.2 unlocked";

    // An ASSERT inside takeRoad only returns from takeRoad, so this stops the test as well.
    ASSERT_NO_FATAL_FAILURE(takeRoad(c.taken));
    EXPECT_EQ(passTheDay(), c.played);
    // The profile is read back from disk rather than from memory, so only what was saved counts.
    const CRefPointer<CProfileManager> stored = readStoredProfiles(game());
    const CProfileParameters* kept = stored->findProfile(u"Tester");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getInt("LastCompletedLevelIndex"), c.played);
    EXPECT_EQ(kept->getInt("LevelIndex"), c.levelIndex);
    EXPECT_EQ(kept->getInt("MaxUnlockedLevelIndex"), c.maxUnlocked);
    // For example, when level 1 is played, Level1Stats must be filled and Level2Stats must stay
    // empty.
    const CString played = CString("Level").append(c.played).append("Stats");
    const CString after = CString("Level").append(c.played + 1).append("Stats");
    EXPECT_FALSE(kept->getString(played).isEmpty());
    EXPECT_TRUE(kept->getString(after).isEmpty()) << "a level never played has no line";
}

// Only Next plays level 2, which stores LevelIndex 3 and MaxUnlockedLevelIndex 2; the Map road
// leaves LevelIndex at 1, and the three restarts leave it at 2.
const BookingCase kRoads[] = {
    {"Map", Road::Map, 1, 1, 1},
    {"Next", Road::Next, 2, 3, 2},
    {"ResultsRestart", Road::ResultsRestart, 1, 2, 1},
    {"MenuRestart", Road::MenuRestart, 1, 2, 1},
    {"ReloadKey", Road::ReloadKey, 1, 2, 1},
};

// Each instance is named by its road.
INSTANTIATE_TEST_SUITE_P(Roads, LevelBookingJourneyTest, ::testing::ValuesIn(kRoads),
                         [](const ::testing::TestParamInfo<BookingCase>& info) {
                             return std::string(info.param.road);
                         });

} // namespace
