/*
 * End-to-end journeys through the whole game. The first creates a player and plays level 1 through
 * its tutorial to the close of the day. The others use the developer keys Control+S and Control+L,
 * which save the level and restore it through the loading screen. The fixture starts the game,
 * passes the logos, opens scenes by file and clicks through the briefing and new-client pop-ups,
 * and reach waits for a screen by its type name. The last test edits the UTF-16 save so the money
 * parts hold a billion each, and it checks that both the shown and the stored totals stop at
 * INT32_MAX.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "engine/io/ProfileManager.h"
#include "engine/platform/host/HostMessages.h"
#include "engine/scene/NodeState.h"
#include "engine/scene/TextNode.h"
#include "game/config/MoneyText.h"
#include "game/screens/GamePlayScene.h"
#include "game/tutorial/TutorialController.h"
#include "tests/game/app/GameJourney.h"
#include "tests/game/app/StoredProfiles.h"

// A new player's way into the first level.
namespace {

// UTF-16 (little-endian) bytes of ASCII text.
std::string utf16Narrow(const std::u16string& text) {
    // Each character becomes its low byte followed by a zero byte. Only characters below 256 come
    // out right this way, which is enough for searching and patching the save's text.
    std::string bytes;
    for (const char16_t c : text)
        bytes += std::string{char(c), '\0'};
    return bytes;
}

class GamePlaySceneJourneyTest : public GameJourneyTest {
protected:
    // Level 1 from the main menu with its pop-ups closed, without tutorials.
    GGameLevelScene* reachLevelOne() {
        EXPECT_TRUE(game().start());
        // The level index and the tutorial switch are set before the menu, so the loading screen
        // opens level 1 with no tutorial.
        game().player().setInt("LevelIndex", 1);
        game().player().setBool("ShowTutorialOn", false);
        EXPECT_TRUE(passLogos("GMainMenuScene")) << currentType();
        current()->openSceneFile(u"scenes/LoadingLevelScene.qscn", false, CNameId(), CNameId());
        // Each pop-up gets up to 20000 to appear, then 1000 more to come in before its back button
        // is clicked.
        for (const char* popup : {"GGameBriefingScene", "GGameNewClientScene"}) {
            EXPECT_TRUE(reach(popup, 20000)) << currentType();
            game().advance(1000);
            click("Scene/BackButton");
        }
        // Returns null when the in-level screen never arrives, so every caller asserts on the
        // result.
        if (!reach("GGamePlayScene", 2000))
            return nullptr;
        return static_cast<GGamePlayScene*>(current())->getLevel();
    }
    void typeWithControl(uint32_t key) {
        // Control is held only around the key and the processing of its messages, so the screen
        // sees Control together with the key and never afterwards.
        game().host.setKeyDown(VK_CONTROL, true);
        game().typeKey(key, 0);
        game().runMessages();
        game().host.setKeyDown(VK_CONTROL, false);
    }
    std::filesystem::path savePath() {
        return game().dataHome() / "QuorvaneTessmark" / "Velmora" / "save.dat";
    }
};

TEST_F(GamePlaySceneJourneyTest, ANewPlayerReachesLevelOneAndPlaysItToTheEnd) {
    ASSERT_TRUE(game().start());
    ASSERT_TRUE(passLogos("GSelectPlayerInputNameScene")) << currentType();
    game().advance(1000);
    type(u"Nia");
    click("Scene/EasyButton");
    click("Scene/OkButton");
    ASSERT_TRUE(reach("GSelectPlayerScene", 3000)) << currentType();
    click("Scene/OkButton");
    ASSERT_TRUE(reach("GMainMenuScene", 3000)) << currentType();

    // As the main menu opens it over the map for a new player.
    current()->openSceneFile(u"scenes/ComicsScene1.qscn", false, CNameId(), CNameId());
    ASSERT_TRUE(reach("GComicsScene", 2000));
    game().advance(1000);
    click("Scene/NextButton");
    ASSERT_TRUE(reach("GLoadingLevelScene", 2000));
    ASSERT_TRUE(reach("GGameBriefingScene", 20000));
    // While the briefing shows, the in-level screen is the scene beneath it.
    auto* screen = static_cast<GGamePlayScene*>(current()->getPreviousScene());
    ASSERT_TRUE(screen != nullptr && screen->isKindOf(GGamePlayScene::kTypeId));
    game().advance(1000);
    click("Scene/BackButton");
    ASSERT_TRUE(reach("GGameNewClientScene", 2000)) << currentType();
    game().advance(1000);
    click("Scene/BackButton");
    ASSERT_TRUE(reach("GGamePlayScene", 2000));

    // The heroine's tutorial, followed hint by hint: clicks to go on, the first client taken
    // to the pad of her colour and her money taken at the check-out.
    GGameLevelScene& level = *screen->getLevel();
    ASSERT_EQ(screen->getTutorials().size(), 1u);
    const auto levelNode = [&level](const char* name) {
        return level.findChild(CNameId(CString(name)), 0);
    };
    // Each hint is acted on once, on the first frame it becomes current; later frames only
    // advance. The loop ends when no tutorial is left, or after 3000 frames.
    std::set<int32_t> acted;
    for (int frame = 0; frame < 3000 && screen->getTutorials().size() != 0; ++frame) {
        const int32_t hint = screen->getTutorials()[0]->getCurrentHint();
        if (acted.insert(hint).second) {
            // Hints 0 and 9 wait for a click, 3 for the pick-up, 4 for the pad, 7 for the pay.
            if (hint == 0 || hint == 9)
                harness.click(*levelNode("DancePad2"));
            else if (hint == 3 || hint == 7)
                harness.click(*level.findClient(CNameId(CString("1"))));
            else if (hint == 4)
                harness.click(*levelNode("DancePad1"));
        }
        game().advance(20);
    }
    // On failure, the highest hint acted on shows where the tutorial stalled.
    ASSERT_EQ(screen->getTutorials().size(), 0u) << "stopped at hint " << *acted.rbegin();
    EXPECT_FALSE(find("Scene/GameMenu/SkipTutorialButton")->isVisible());

    // Plays the day out, up to 30000 frames of 20 each, until the level closes.
    for (int frame = 0; frame < 30000 && !level.isClosed(); ++frame) {
        playFrame(level);
        game().advance(20);
    }
    ASSERT_TRUE(level.isClosed());
    game().advance(3000);
    EXPECT_GT(paid.size(), 0u);
    const auto* money = static_cast<const TextNode*>(find("Scene/GameMenu/Money/MoneyText"));
    ASSERT_NE(money, nullptr);
    const float total = level.getMoneyLedger().getTotal();
    EXPECT_GT(total, 0.0f);
    // The total is rounded half up before it is formatted, so 1234.5 would show as 1235.
    EXPECT_EQ(CString(money->getShownText().c_str()),
              CString(formatMoneyText(int32_t(total + 0.5f)).c_str()));
    const NodeState* sign = find("Scene/GameMenu/Time/TimeClosedNode")->getCurrentState();
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->getName(), CNameId(CString("Closed")));
}

// In the developer mode Control+S saves the level and Control+L goes back to the loading
// screen, whose next in-level screen goes on from the saved level.
TEST_F(GamePlaySceneJourneyTest, ControlSThenControlLRestoresTheLevelThroughTheLoadingScreen) {
    GGameLevelScene* level = reachLevelOne();
    ASSERT_NE(level, nullptr) << currentType();
    game().advance(3000);

    developerMode = true;
    typeWithControl('S');
    // The elapsed time at the save. More than 2000 must then pass, so that a restore visibly winds
    // the clock back.
    const int32_t saved = level->getElapsedMs();
    game().advance(3000);
    ASSERT_GT(level->getElapsedMs(), saved + 2000);
    typeWithControl('L');
    ASSERT_TRUE(reach("GLoadingLevelScene", 2000)) << currentType();
    ASSERT_TRUE(reach("GGamePlayScene", 5000)) << currentType();
    auto* screen = static_cast<GGamePlayScene*>(current());
    developerMode = false;
    // The restore reuses the same level object and treats the briefing as done.
    EXPECT_EQ(screen->getLevel(), level);
    EXPECT_TRUE(screen->isBriefingDone());
    EXPECT_FALSE(game().player().getBool("Cheat_LoadAfterRestart"));
    EXPECT_GE(level->getElapsedMs(), saved);
    // The restored time is at or just after the saved one, and well below the more than 2000 later
    // reached before Control+L.
    EXPECT_LT(level->getElapsedMs(), saved + 1000);
}

// The game's own save with three money parts at the billion a restore allows each, restored
// by Control+L and ended by End: the day of $3,000,000,000 shows and books the int's end as a
// master's day, never a number wrapped round; the HUD starts at the master's goal.
TEST_F(GamePlaySceneJourneyTest, ARestoredDayOfBillionsShowsAndBooksTheIntsEnd) {
    ASSERT_NE(reachLevelOne(), nullptr) << currentType();
    game().advance(1000);
    developerMode = true;
    typeWithControl('S');
    std::ifstream file(savePath(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), {});
    file.close();
    // The Money attribute is searched for as UTF-16 bytes. Its value, up to the closing quote,
    // becomes three parts of 1000000000 followed by three zeros.
    const std::string money = utf16Narrow(u"<Money Value=\"");
    const size_t start = text.find(money);
    ASSERT_NE(start, std::string::npos);
    const size_t end = text.find(utf16Narrow(u"\""), start + money.size());
    text.replace(start, end - start,
                 money + utf16Narrow(u"1000000000;1000000000;1000000000;0;0;0"));
    std::ofstream(savePath(), std::ios::binary) << text;
    typeWithControl('L');
    ASSERT_TRUE(reach("GLoadingLevelScene", 2000)) << currentType();
    // 3000000000 is past INT32_MAX (2147483647), so the text must read as INT32_MAX formatted.
    const std::string dollars = CString(formatMoneyText(INT32_MAX).c_str()).c_str();
    // Award pop-ups may come in between; each is closed until the in-level screen is current, for
    // up to 100 steps of 100.
    for (int step = 0; step < 100 && currentType() != "GGamePlayScene"; ++step) {
        if (currentType() == "GAwardUnlockedScene")
            click("Scene/BackButton");
        game().advance(100);
    }
    ASSERT_EQ(currentType(), "GGamePlayScene");
    EXPECT_EQ(shownText(find("Scene/GameMenu/Money/MoneyText")), dollars);
    // A total past every target leaves the label at the master goal.
    EXPECT_EQ(shownText(find("Scene/GameMenu/Money/GoalLabel")), "Master:") << "past every goal";
    EXPECT_EQ(find("Scene/GameMenu/Panel")->getCurrentState()->getName(), CNameId(CString("Gold")));
    // End closes the day while the developer mode is still on.
    game().typeKey(VK_END, 0);
    game().runMessages();
    developerMode = false;
    // Award pop-ups are closed again until the level's completion screen comes up.
    for (int step = 0; step < 100 && currentType() != "GLevelCompletedScene"; ++step) {
        if (currentType() == "GAwardUnlockedScene")
            click("Scene/BackButton");
        game().advance(100);
    }
    ASSERT_EQ(currentType(), "GLevelCompletedScene");
    const auto* greeting = static_cast<const TextNode*>(find("Scene/GreatingText"));
    ASSERT_NE(greeting, nullptr);
    // The greeting text must begin with this key.
    EXPECT_EQ(greeting->getText().find("%LevelCompleted_Greeting"), 0);
    EXPECT_EQ(find("Scene/Star")->getCurrentState()->getName(), CNameId(CString("Master")));
    game().advance(10000);
    EXPECT_EQ(shownText(find("Scene/MoneyText")), dollars);
    const CRefPointer<CProfileManager> stored = readStoredProfiles(game());
    const CString stats = stored->findProfile(u"Tester")->getString("Level1Stats");
    // rfind from position 0 tests the prefix: the stored stats must start with 2147483647 and a
    // semicolon.
    EXPECT_EQ(std::string(stats.c_str()).rfind("2147483647;", 0), 0u) << stats.c_str();
}

} // namespace
