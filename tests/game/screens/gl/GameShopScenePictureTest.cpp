#include <gtest/gtest.h>

#include "engine/io/ProfileManager.h"
#include "engine/platform/InputEvents.h"
#include "game/config/GameEvents.h"
#include "headless/game/app/GameOnSdl.h"
#include "support/GoldenImage.h"
#include "tests/game/screens/GameShopScenePurchaseFixture.h"
#include "tests/game/screens/gl/HalfSizePicture.h"

// The shop before level 3 as a player sees it, drawn by the OpenGL driver on SDL's offscreen
// windows on Mesa and compared with its golden pictures.
namespace {

class GameShopScenePictureTest : public GameShopScenePurchaseTest {
protected:
    // On SDL, for a player who plays in a window of the game's size.
    void writeContent() override {
        GameShopScenePurchaseTest::writeContent();
        gameOnSdl() = &harness.game;
        harness.game.settings.registerLibraries = &registerGameOnSdl;
        harness.renderSound = false;
        harness.inputHost = &sdlHostWindowSystem();
        ASSERT_TRUE(harness.game.start());
        harness.game.player().setBool("FullScreen", false);
        harness.game.profiles().saveUserProfiles();
    }
    void TearDown() override {
        shop = nullptr;
        harness.stop();
        gameOnSdl() = nullptr;
    }
};

// On arrival the level lies dimmed above the strip; an offer pointed at shows the pad as a
// super pad, lit, with its hint.
TEST_F(GameShopScenePictureTest, ShopOnArrivalAndWithAnOfferHovered) {
    openShop(3000);
    CRefPointer<CSoftwareImage> picture = drawFrameWithOpenGl(harness.game);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(matchesGolden(*picture, "screens-shop", 4));

    hover(0);
    picture = drawFrameWithOpenGl(harness.game);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(matchesGolden(*picture, "screens-shop-hovered", 4));
}

// The whole level shows above the strip: the plants in its far corner, previewed with their
// hint, and the super pad bought, with its money effect over it.
TEST_F(GameShopScenePictureTest, WhatAnOfferBringsShowsAboveTheStrip) {
    openShop(3000);
    hover(2);
    CRefPointer<CSoftwareImage> picture = drawFrameWithOpenGl(harness.game);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(matchesGolden(*halfSizeOf(*picture), "screens-shop-plants", 4));

    leave();
    // Bought as the strip reports a press: the window layer here takes no clicks.
    GShopListItemPressedEvent press(0);
    deliver(press);
    harness.advance(300);
    picture = drawFrameWithOpenGl(harness.game);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(matchesGolden(*halfSizeOf(*picture), "screens-shop-bought", 4));
}

// Level 3's shop tutorial for a new player: the heroine in view beside her welcome, then the
// arrow at the first offer.
TEST_F(GameShopScenePictureTest, ShopTutorialHeroineAndOfferArrow) {
    harness.game.player().setString("Level1Stats", "3000;0;0");
    harness.game.player().setString("Level2Stats", "0;0;0");
    harness.game.player().setBool("ShowTutorialOn", true);
    load(3);
    const CRefPointer<CContent> loaded =
        harness.content().load(contentType("snod"), u"scenes/GameShopScene.qscn", true);
    shop = CRefPointer<GGameShopScene>::share(static_cast<GGameShopScene*>(loaded.get()));
    ASSERT_TRUE(shop->setLevel(level, harness.catalog()));
    manager().getCurrentScene()->openScene(shop.get(), false, CNameId(), CNameId());
    harness.advance(400);
    CRefPointer<CSoftwareImage> picture = drawFrameWithOpenGl(harness.game);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(matchesGolden(*halfSizeOf(*picture), "screens-shop-tutorial", 4));

    CEventInputMouseLeftDown press(500, 300);
    deliver(press);
    harness.advance(400);
    picture = drawFrameWithOpenGl(harness.game);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(matchesGolden(*halfSizeOf(*picture), "screens-shop-tutorial-offers", 4));
}

} // namespace
