/*
 * A player's profile is set up and saved, and the game is started again on it; the test then
 * drives the running game with the helpers it inherits (click, reach, pointTo, find, shownText,
 * continueIntoLevel). Along the way it checks the shop's money and its text, the state name of the
 * plants piece in the level's background, and the offers. The purchase is checked three times: in
 * the level it was bought for, after that level's restart, and in the next level's shop. The later
 * steps depend on the earlier ones, since the money, the price and the bought piece carry over.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/io/ProfileManager.h"
#include "engine/platform/host/HostMessages.h"
#include "engine/scene/NodeState.h"
#include "engine/scene/TextNode.h"
#include "game/config/MoneyText.h"
#include "game/config/UpgradeCatalog.h"
#include "game/screens/GamePlayScene.h"
#include "game/screens/GameShopScene.h"
#include "game/screens/ShopOffer.h"
#include "game/widgets/ShopListNode.h"
#include "tests/game/app/GameJourney.h"

// A player at level 3 goes from the main menu through the map to the shop, buys an upgrade and
// plays the level with it, restarts it, and finds it again in level 4's shop, as the program
// runs it.
namespace {

class ShopJourneyTest : public GameJourneyTest {
protected:
    // A null node or a node without a current state gives an empty name, so a check against a
    // state name fails instead of crashing.
    static std::string stateOf(const BaseNode* node) {
        const NodeState* state = node != nullptr ? node->getCurrentState() : nullptr;
        return state != nullptr ? state->getName().toString().c_str() : "";
    }
    // A player at level 3 with level 1 and 2 played, the game started again on that profile.
    void startAtLevelThree(int32_t earned) {
        ASSERT_TRUE(game().start());
        CProfileParameters& player = game().player();
        player.setInt("LevelIndex", 3);
        player.setInt("MaxUnlockedLevelIndex", 2);
        // The first field is the amount earned in level 1: with 5000 the text is "5000;60000;10",
        // and the test expects the shop to show that 5000 as its money.
        player.setString("Level1Stats", CString().append(earned).append(";60000;10"));
        player.setString("Level2Stats", "0;60000;10");
        player.setBool("ShowTutorialOn", false);
        // The drinks machine that level 3 brings was shown before, so its day runs at once.
        player.setBool("ShownTutorialDrinksMachine1", true);
        // The changed profile is saved before the second start, so that start reads these values.
        game().profiles().saveUserProfiles();
        ASSERT_TRUE(game().start());
        ASSERT_TRUE(passLogos("GMainMenuScene")) << currentType();
    }
    // The environment's plants in the level's background.
    static BaseNode* plantsOf(const GGameLevelScene& level) {
        return level.getBackground()->findChild(CNameId(CString("Plants")), 1);
    }
};

TEST_F(ShopJourneyTest, AnUpgradeBoughtBeforeLevelThreeStaysThroughItsRestartIntoLevelFoursShop) {
    ASSERT_NO_FATAL_FAILURE(startAtLevelThree(5000));
    game().advance(2000);
    click("Scene/Menu/NewGameButton");
    ASSERT_TRUE(reach("GMapScene", 3000)) << currentType();
    game().advance(1000);
    click("Scene/PlayButton");
    ASSERT_TRUE(reach("GGameShopScene", 20000)) << currentType();
    auto& shop = *static_cast<GGameShopScene*>(current());
    game().advance(1000);
    // The pointer rests at a point away from the strip, so no offer is previewed while the money
    // is read.
    pointTo(CVector3d(500, 60, 0));
    EXPECT_EQ(shop.getMoney(), 5000);
    EXPECT_EQ(shownText(find("Scene/Menu/Money/MoneyText")),
              CString(formatMoneyText(5000).c_str()).c_str());

    // Level 3 offers one thing: plants for the club, in the environment's first slot.
    GShopListNode& strip = *shop.getItemsList();
    ASSERT_EQ(strip.getItemCount(), 1);
    // The offer's item is copied, so its name, type and price can still be read after the purchase
    // changes the offers.
    const GUpgradeItem plants = *shop.getOffers()[0]->next;
    ASSERT_EQ(plants.name, CNameId(CString("Up1")));
    ASSERT_EQ(plants.type, CNameId(CString("Plants1")));
    // The price must be below the money, or the click would buy nothing; it is kept to work out
    // the money left after buying.
    ASSERT_LT(plants.price, 5000);
    const int32_t price = plants.price;
    BaseNode* piece = plantsOf(*shop.getLevel());
    ASSERT_NE(piece, nullptr);
    EXPECT_NE(stateOf(piece), "Plants1Show");
    EXPECT_FALSE(piece->isVisible()) << "not yet in the club";
    BaseNode& element = *strip.getElement(strip.elementIndexOfItem(0));

    // Pointing at an offer previews it: the piece takes its show state before anything is bought.
    pointTo(screen_input::centreOf(element));
    EXPECT_EQ(shop.getPreviewedOffer(), 0);
    EXPECT_EQ(stateOf(piece), "Plants1Show") << "previewed on the level";
    // The hint tells what the piece is.
    BaseNode* hint = find("Scene/HintNode");
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(shownText(find("Scene/HintNode/Title")), "Plants");

    // Clicking the same element buys the offer; the wait lets the money and the piece's state
    // change.
    screen_input::clickNode(game(), element);
    game().advance(1000);
    EXPECT_EQ(shop.getMoney(), 5000 - price);
    EXPECT_EQ(shownText(find("Scene/Menu/Money/MoneyText")),
              CString(formatMoneyText(5000 - price).c_str()).c_str());
    EXPECT_EQ(stateOf(piece), "Plants1HideBought") << "bought";
    EXPECT_TRUE(piece->isVisible()) << "bought";
    pointTo(CVector3d(500, 60, 0));
    EXPECT_TRUE(piece->isVisible()) << "kept when the pointer leaves";

    GGameLevelScene* level = continueIntoLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getLevelConfig()->levelIndex, 3);
    EXPECT_EQ(stateOf(plantsOf(*level)), "Plants1") << "the level has the upgrade";
    EXPECT_TRUE(plantsOf(*level)->isVisible());

    game().advance(3000);
    // The time the day has run is taken after three seconds, so a smaller value after the restart
    // shows that the day began again.
    const int32_t elapsed = level->getElapsedMs();
    ASSERT_GT(elapsed, 0);
    // Escape opens the pause menu, which holds the restart button.
    game().typeKey(VK_ESCAPE, 0);
    game().advance(600);
    ASSERT_EQ(currentType(), "GInGameMenuScene");
    click("Scene/RestartButton");
    ASSERT_TRUE(reach("GLoadingLevelScene", 2000)) << currentType();
    ASSERT_TRUE(reach("GGamePlayScene", 20000)) << currentType();
    game().advance(1000);
    GGameLevelScene* again = static_cast<GGamePlayScene*>(current())->getLevel();
    ASSERT_NE(again, nullptr);
    EXPECT_LT(again->getElapsedMs(), elapsed) << "the day begins again";
    EXPECT_EQ(stateOf(plantsOf(*again)), "Plants1") << "the restart keeps the upgrade";
    EXPECT_TRUE(plantsOf(*again)->isVisible());

    // Level 3 passed for nothing: level 4's shop starts from what level 3's shop left.
    game().typeKey(VK_ESCAPE, 0);
    game().advance(600);
    click("Scene/ExitGameButton");
    ASSERT_TRUE(reach("GMainMenuScene", 3000)) << currentType();
    CProfileParameters& player = game().player();
    // These profile changes are not saved: the running game picks them up when the map is opened
    // again from New Game.
    player.setInt("LevelIndex", 4);
    player.setInt("MaxUnlockedLevelIndex", 3);
    player.setString("Level3Stats", "0;60000;10");
    game().advance(1000);
    click("Scene/Menu/NewGameButton");
    ASSERT_TRUE(reach("GMapScene", 3000)) << currentType();
    game().advance(1000);
    click("Scene/PlayButton");
    ASSERT_TRUE(reach("GGameShopScene", 20000)) << currentType();
    auto& next = *static_cast<GGameShopScene*>(current());
    game().advance(1000);
    EXPECT_EQ(next.getLevel()->getLevelConfig()->levelIndex, 4);
    // Level 3 is marked as earning 0, so level 4 opens with exactly what was left after buying.
    EXPECT_EQ(next.getMoney(), 5000 - price);
    for (const CRefPointer<GShopOffer>& offer : next.getOffers())
        EXPECT_NE(offer->next->type, plants.type) << "sold once";
    EXPECT_EQ(stateOf(plantsOf(*next.getLevel())), "Plants1");
    EXPECT_TRUE(plantsOf(*next.getLevel())->isVisible());
}

} // namespace
