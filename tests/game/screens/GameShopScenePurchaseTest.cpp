/*
 * Drives the level 3 shop built from the fixture's own catalogue and checks what the player sees
 * and keeps: hover previews and hints, purchases from the strip or from the level, refused offers,
 * and a catalogue that repeats a type. Each test calls openShop first, which stores the earlier
 * levels' earnings, opens the shop over the loaded level and moves the pointer off the strip.
 * hover, click and leave then move the pointer and advance the harness so the scene's states can
 * play. Checks read the catalogue, the shop, the strip's elements and the level's pieces.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/PropertyDataScalars.h"
#include "engine/scene/ControlEvents.h"
#include "engine/scene/KeyFrame.h"
#include "engine/scene/NodeState.h"
#include "game/effects/SelfDestructNode.h"
#include "tests/game/screens/GameShopScenePurchaseFixture.h"

TEST_F(GameShopScenePurchaseTest, HoveringAnObjectsOfferShowsItsNextLookAndHintUntilLeft) {
    openShop(3000);
    ASSERT_EQ(strip().getItemCount(), 3);
    GLocationNode& pad = *location("DancePad1");
    // Before any hover the pad is shown dimmed at its current look.
    EXPECT_EQ(pad.getTintColor().value, kDimmed);

    // Element 0 is the pad's offer, since the strip lists the pad, then the posters, then the
    // plants.
    hover(0);
    EXPECT_EQ(shop->getPreviewedOffer(), 0);
    EXPECT_EQ(pad.getTemplateName(), shopName("SuperPad1"));
    EXPECT_EQ(pad.getTintColor().value, kLit);
    BaseNode* hint = shop->findChild(shopName("Scene"), 1)->findChild(shopName("HintNode"), 1);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->getPosition().z, 3000);
    EXPECT_EQ(text("Scene/HintNode/Title"), "Super Pad");
    EXPECT_EQ(text("Scene/HintNode/Text"),
              "A big stage for two dancers: click the arrows it lights, and each right one pays "
              "more.");

    // leave points at (500, 60), over the menu and off the strip. That ends the preview and gives
    // back the pad's own template and dim tint. The hint only starts OnDisappear here, and is
    // hidden once 50 more advance steps let that state finish.
    leave();
    EXPECT_EQ(shop->getPreviewedOffer(), -1);
    EXPECT_EQ(pad.getTemplateName(), shopName("DancePad1"));
    EXPECT_EQ(pad.getTintColor().value, kDimmed);
    EXPECT_EQ(stateOf(hint), "OnDisappear");
    harness.advance(50);
    EXPECT_FALSE(hint->isVisible());
}

// A piece of the environment has its hint too, beside the piece: the hint's state of its slot.
TEST_F(GameShopScenePurchaseTest, HoveringAnEnvironmentOfferShowsItsHintBesideThePiece) {
    // Element 2 is Up1's first offer, the plants for 200.
    openShop(3000);
    hover(2);
    BaseNode* hint = shop->findChild(shopName("Scene"), 1)->findChild(shopName("HintNode"), 1);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(text("Scene/HintNode/Title"), "Plants");
    EXPECT_EQ(text("Scene/HintNode/Text"),
              "Green plants in the corner, for a club that feels fresh.");
    // The hint has a state named after the slot, Up1, and that state places it beside the piece: x
    // 345 and the same z 3000 as an object's hint.
    const NodeState* slot = hint->findState(shopName("Up1"));
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(hint->getPosition().x, 345.0f);
    EXPECT_EQ(hint->getPosition().z, 3000.0f);
    leave();
    EXPECT_EQ(stateOf(hint), "OnDisappear");
}

// SuperPad1 is DancePad1's last upgrade, so buying it drops the pad's offer and the strip goes
// from 3 items to 2.
TEST_F(GameShopScenePurchaseTest, TheLastUpgradeOfALocationShortensTheStripThatSlidesInPlace) {
    openShop(3000);
    ASSERT_EQ(strip().getItemCount(), 3);
    // The second element's place is taken before the purchase so that its slide-in start can be
    // compared with it afterwards.
    const CVector3d secondPlace = element(1)->getPosition();
    // Stopping the opening Grow states lets the checks below see only the states the purchase
    // sets.
    stopElements();
    click(0);

    EXPECT_EQ(current("DancePad1"), "SuperPad1");
    EXPECT_EQ(location("DancePad1")->getTemplateName(), shopName("SuperPad1"));
    EXPECT_EQ(stateOf(location("DancePad1")), "HideBought");
    ASSERT_EQ(strip().getItemCount(), 2);
    for (int32_t k : {0, 1})
        EXPECT_EQ(stateOf(element(k)), "SlideL") << k;
    EXPECT_FALSE(element(2)->isVisible());
    // Each element slides from the template's offset into its own place.
    const auto* own =
        static_cast<const KeyFrame*>(element(1)->findState(shopName("SlideL"))->getAnimator(0));
    const auto* from = static_cast<const CPropertyDataVector3d*>(own->getKeys()[0].values[0].get());
    // For example, if the second place had x 400, its SlideL would start at x 520.
    EXPECT_FLOAT_EQ(from->getValue().x, secondPlace.x + 120);
    EXPECT_EQ(shop->getOfferBeingBought(), -1);
    // The posters moved into the bought place and are previewed there.
    EXPECT_EQ(shop->getPreviewedOffer(), 0);
    EXPECT_EQ(stateOf(piece("Posters")), "Posters1Show");
    EXPECT_EQ(piece("Posters")->getTintColor().value, kLit);
    EXPECT_EQ(played("ShopBought"), 1u);
}

// Buying the plants costs 200 of 3000, leaving 2800. Up1 still has the lights to sell, so the
// count stays at 3. Only element 2 plays Grow; the stopped elements keep an empty state.
TEST_F(GameShopScenePurchaseTest, APurchaseThatKeepsTheCountGrowsTheOfferReplacingIt) {
    openShop(3000);
    stopElements();
    click(2);

    EXPECT_EQ(current("Up1"), "Plants1");
    EXPECT_EQ(stateOf(piece("Plants")), "Plants1HideBought");
    EXPECT_TRUE(piece("Plants")->isVisible());
    EXPECT_EQ(strip().getItemCount(), 3);
    EXPECT_EQ(shop->getMoney(), 2800);
    for (int32_t k = 0; k < 3; ++k)
        EXPECT_EQ(stateOf(element(k)), k == 2 ? "Grow" : "") << k;
    // The lights, next in the slot, are previewed where the plants were.
    EXPECT_EQ(shop->getPreviewedOffer(), 2);
    EXPECT_EQ(stateOf(piece("Lights")), "Lights1Show");
}

// 3000 earned less the 1500 pad leaves $1,500 on the money display.
TEST_F(GameShopScenePurchaseTest, MoneyEffectShowsThePriceSpentAsTheDisplayShowsMoney) {
    openShop(3000);
    click(0);

    EXPECT_EQ(text("Scene/Menu/Money/MoneyText"), "$1,500");
    BaseNode* effects = level->getEffectsHolder();
    ASSERT_EQ(effects->getChildCount(), 1u);
    const BaseNode* effect = effects->getChild(0);
    // The money effect starts 50 units above the pad it paid for.
    EXPECT_EQ(effect->getPosition().y, location("DancePad1")->getPosition().y - 50);
    const BaseNode* money = nodeAtPath(effects->getChild(0), "Holder/Money");
    ASSERT_TRUE(money != nullptr);
    EXPECT_EQ(shown(*money), "-$1,500");
    // It rises and goes by itself.
    harness.advance(100);
    EXPECT_EQ(effects->getChildCount(), 0u);
}

// An offer too dear for the money looks it, dimmed beside one within reach, and cannot be
// clicked: the click lands on the strip, which says that it cannot be bought and flashes the
// money.
TEST_F(GameShopScenePurchaseTest, AnOfferTooDearLooksItAndItsClickFlashesTheMoney) {
    // The posters cost 99999 against 3000, so element 1 is disabled.
    openShop(3000);
    ASSERT_TRUE(element(1)->isVisible());
    const auto look = [this](int32_t k, const char* part) {
        const BaseNode* node = element(k)->findChild(shopName(part), 1);
        return std::make_pair(stateOf(node), node->getTintColor().value);
    };
    for (const char* part : {"Image", "Text"}) {
        EXPECT_EQ(look(0, part).first, "Normal") << part;
        EXPECT_EQ(look(0, part).second, 0xffffffffu) << part;
        EXPECT_EQ(look(1, part).first, "NormalDisable") << part;
        // A tint whose low byte is under 0xa0 counts as dimmed here; the affordable element stays
        // full white.
        EXPECT_LT(look(1, part).second & 0xffu, 0xa0u) << part << " dimmed";
    }
    // The disabled element does not take the click. The strip gets it, plays CantBuy on the money
    // text and the refusal cue, and the catalogue and money stay as they were.
    click(1);
    EXPECT_EQ(stateOf(nodeAtPath(shop.get(), "Scene/Menu/Money/MoneyText")), "CantBuy");
    EXPECT_EQ(played("ShopCantBought"), 1u);
    EXPECT_EQ(played("ShopBought"), 0u);
    EXPECT_EQ(current("Up4"), "");
    EXPECT_EQ(shop->getMoney(), 3000);
}

TEST_F(GameShopScenePurchaseTest, ALocationPressedInTheLevelIsBoughtOnlyWithTheMoney) {
    // The two cases sit on either side of the 1500 price. 1499 leaves the pad as it is and keeps
    // all the money; 1500 buys it and leaves 0, with one cue and one money effect.
    const struct {
        int32_t earned;
        const char* type;
        int32_t money;
    } cases[] = {{1499, "DancePad1", 1499}, {1500, "SuperPad1", 0}};
    for (const auto& c : cases) {
        // Each case opens the shop again with its own earnings.
        openShop(c.earned);
        CEventControlClicked click(location("DancePad1"));
        // OnEvent returns false for a level click, whether or not it buys.
        EXPECT_FALSE(deliver(click));
        harness.advance(1);
        const bool bought = c.money == 0;
        EXPECT_EQ(current("DancePad1"), c.type) << c.earned;
        EXPECT_EQ(shop->getMoney(), c.money) << c.earned;
        EXPECT_EQ(played("ShopBought"), bought ? 1u : 0u) << c.earned;
        EXPECT_EQ(level->getEffectsHolder()->getChildCount(), bought ? 1u : 0u) << c.earned;
    }
}

// The leaving button is a new node that carries only the slot's name. Up1 still has the plants for
// sale, so its piece turns back with Up1Back. Up3's mirror is already owned and has nothing left
// to sell, so its piece stays in Mirror1.
TEST_F(GameShopScenePurchaseTest, LeavingAnEnvironmentButtonTurnsBackOnlyWhatIsStillForSale) {
    openShop(3000);
    const struct {
        const char* button;
        const char* piece;
        const char* state;
    } cases[] = {{"Up1", "Plants", "Up1Back"}, {"Up3", "Mirror", "Mirror1"}};
    for (const auto& c : cases) {
        const CRefPointer<BaseNode> button(new BaseNode(CContentKey(), nullptr, nullptr));
        button->setName(shopName(c.button));
        CEventControlUnhovered left(button.get());
        EXPECT_TRUE(deliver(left)) << c.button;
        EXPECT_EQ(stateOf(piece(c.piece)), c.state) << c.button;
    }
}

// Presses that do not come from an enabled element (the engine's list, a tutorial) are checked
// as well.
TEST_F(GameShopScenePurchaseTest, AnEnvironmentOfferTooDearIsRefused) {
    // A pressed event for index 1, the posters, goes straight to the shop without passing an
    // element's enabled check. The shop still compares the price with the money and changes
    // nothing.
    openShop(3000);
    GShopListItemPressedEvent pressed(1);
    EXPECT_TRUE(deliver(pressed));
    harness.advance(1);
    EXPECT_EQ(current("Up4"), "");
    EXPECT_EQ(shop->getMoney(), 3000);
    EXPECT_FALSE(piece("Posters")->isVisible());
    EXPECT_EQ(played("ShopBought"), 0u);
    EXPECT_EQ(strip().getItemCount(), 3);
}

// A catalogue whose first pad is offered again as what it is already: buying it would leave the
// slot where it is, so the shop takes nothing for it and says so in the log.
class GameShopSceneRepeatedTypeTest : public GameShopScenePurchaseTest {
protected:
    void writeContent() override {
        // The base writes the level list and turns off armClientQueue; only the upgrades file is
        // then replaced.
        GameShopScenePurchaseTest::writeContent();
        harness.write("levels/setting1/UpgradesEasy.xml",
                      "<Upgrades>"
                      "<Level Index=\"1\"><Locations>"
                      "<U Name=\"DancePad1\" Type=\"DancePad1\" Price=\"0\"/>"
                      "<U Name=\"DancePad2\" Type=\"DancePad1\" Price=\"0\"/>"
                      "</Locations><Staff><U Name=\"Hero\" Type=\"Hero1\" Price=\"0\"/></Staff>"
                      "<Env></Env></Level>"
                      "<Level Index=\"3\"><Locations>"
                      "<U Name=\"DancePad1\" Type=\"DancePad1\" Price=\"500\"/>"
                      "</Locations><Staff></Staff><Env></Env></Level></Upgrades>");
    }
};

TEST_F(GameShopSceneRepeatedTypeTest, APurchaseThatLeavesTheSlotTakesNoMoneyAndIsLogged) {
    // The strip holds only the pad, offered as DancePad1 for 500, the type it already has.
    openShop(3000);
    ASSERT_EQ(strip().getItemCount(), 1);
    // Only what gets logged after this snapshot is searched, through the substr below.
    const std::string logBefore = harness.game.logProblems();
    click(0);
    // And pressed in the level, as the other way to buy a location.
    CEventControlClicked pressed(location("DancePad1"));
    deliver(pressed);
    harness.advance(10);

    EXPECT_EQ(shop->getMoney(), 3000);
    EXPECT_EQ(text("Scene/Menu/Money/MoneyText"), "$3,000");
    EXPECT_EQ(played("ShopBought"), 0u);
    EXPECT_EQ(level->getEffectsHolder()->getChildCount(), 0u) << "no money flies off";
    ASSERT_EQ(strip().getItemCount(), 1);
    // A GSelfDestructNode child on the strip would be the copy of an offer that flies off after a
    // purchase.
    for (uint32_t i = 0; i < strip().getChildCount(); ++i)
        EXPECT_FALSE(strip().getChild(i)->isKindOf(GSelfDestructNode::kTypeId))
            << "no copy of the offer flies off";
    const std::string logged = harness.game.logProblems().substr(logBefore.size());
    EXPECT_NE(logged.find("DancePad1"), std::string::npos) << logged;
    // The offer is still the strip's, and shows again when pointed at.
    leave();
    hover(0);
    EXPECT_EQ(shop->getPreviewedOffer(), 0);
    EXPECT_EQ(text("Scene/HintNode/Title"), "Dance Pad");
}
