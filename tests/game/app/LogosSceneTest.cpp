/*
 * Tests the logos scene on a headless game whose content is overlaid by files written to an
 * "extra" folder, driving it by advancing time in milliseconds and by clicks. The fixture writes a
 * file, starts the game with that overlay, and reads which atlas texture each of the scene's
 * "Logo2" and "Logo1" sprites shows. The tests cover logo timing and skipping, a scene file with
 * one sprite, an empty list, the caption and thousands delimiter taken from the dictionary, and
 * awards restored from a saved profile.
 */
#include "game/app/LogosScene.h"
#include "game/config/MoneyText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Properties.h"
#include "engine/io/ContentManager.h"
#include "engine/io/ProfileManager.h"
#include "engine/scene/SceneManager.h"
#include "engine/video/textures/AtlasTexture.h"
#include "game/config/AwardTracker.h"
#include "game/config/LogoList.h"
#include "headless/game/app/GameHarness.h"
#include "headless/game/app/ScreenInput.h"

namespace {

class LogosSceneTest : public ::testing::Test {
protected:
    // A file of the extra content folder, which lies over the content set.
    void write(const std::string& file, const std::string& text) {
        const std::filesystem::path path = game.contentBase() / "extra" / file;
        // Nested names such as "logos/Logos.xml" need their folders created first.
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the game reads it.
        std::ofstream(path, std::ios::binary) << text;
    }
    // Starts the game with that file over the content set.
    void startWith(const std::string& file, const std::string& text) {
        write(file, text);
        // A fatal failure here only returns from this helper, not from the calling test.
        ASSERT_TRUE(game.start(u"extra"));
    }

    SceneNode* current() const { return game.application().getSceneManager()->getCurrentScene(); }
    SpriteNode* sprite(const char* name) const {
        // Sprites are looked up under the current scene's child named "Scene".
        BaseNode* scene = current()->findChild(CNameId(CString("Scene")), 1);
        return static_cast<SpriteNode*>(scene->findChild(CNameId(CString(name)), 1));
    }
    CAtlasTexture* image(const char16_t* name) const {
        const CRefPointer<CContent> loaded =
            game.application().getContentManager()->loadAtlasTexture(name, true);
        // Tests compare these pointers with sprite images, so they expect the content manager to
        // hand back the very texture the sprite uses.
        return static_cast<CAtlasTexture*>(loaded.get());
    }
    void click() { screen_input::click(game, screen_input::centreOf(*current())); }

    GameHarness game;
};

TEST_F(LogosSceneTest, LogosFollowEachOtherAndOnlySkippableOnesGiveWayToAClick) {
    startWith("logos/Logos.xml", R"(<Logos>
  <Logo Image="logos/Publisher.png" Time="300" Skippable="false"/>
  <Logo Image="logos/Engine.png" Time="5000" Skippable="true"/>
  <MMLogo Image="logos/Engine.png" Pos="10;20" URL="https://example.org"/>
  <Logo Image="logos/Publisher.png"/>
</Logos>)");
    ASSERT_TRUE(current()->isKindOf(GLogosScene::kTypeId));
    // At 20 ms the first logo is shown on Logo2, and nothing is behind it yet.
    game.advance(20);
    CAtlasTexture* publisher = image(u"logos/Publisher.png");
    CAtlasTexture* engine = image(u"logos/Engine.png");
    ASSERT_TRUE(publisher && engine);
    EXPECT_EQ(sprite("Logo2")->getImage(), publisher);
    EXPECT_EQ(sprite("Logo1")->getImage(), nullptr);

    click();
    // The click came at 20 ms; 240 ms later is 260 ms, still inside the 300 ms of a logo that is
    // not skippable.
    game.advance(240);
    EXPECT_EQ(sprite("Logo2")->getImage(), publisher) << "not skippable";
    // At 380 ms the second logo takes Logo2 and the first moves to Logo1.
    game.advance(120);
    EXPECT_EQ(sprite("Logo2")->getImage(), engine) << "after its 300 ms";
    EXPECT_EQ(sprite("Logo1")->getImage(), publisher) << "fading out behind";

    game.advance(1000);
    // After 1000 ms of its 5000 the skippable logo is clicked and leaves at the next tick.
    click();
    game.advance(40);
    EXPECT_EQ(sprite("Logo2")->getImage(), publisher) << "skipped at the next tick";

    // The last logo has no time: one tick, then it moves behind for a second.
    game.advance(40);
    EXPECT_EQ(sprite("Logo2")->getImage(), nullptr);
    EXPECT_EQ(sprite("Logo1")->getImage(), publisher);
    // The MMLogo entry was kept as a menu logo, while the shown logos were all used up.
    EXPECT_EQ(game.application().getLogoList()->getLogos().size(), 0u);
    EXPECT_EQ(game.application().getLogoList()->getMenuLogos().size(), 1u);
    // 40 + 960 = 1000 ms after the last logo moved behind, the scene is still shown; 80 ms later
    // the intro follows.
    game.advance(960);
    EXPECT_TRUE(current()->isKindOf(GLogosScene::kTypeId));
    game.advance(80);
    EXPECT_EQ(current()->getTypeName(), CStringW(u"GIntroScene"));
}

// A scene file may hold only one of the two sprites: the logos still follow each other on
// the one there is, and the one missing is never read.
TEST_F(LogosSceneTest, OneSpriteAloneIsEnough) {
    struct Case {
        const char* sprite;
        bool showsLogos;
    };
    // A scene file with only Logo2 shows the logos; with only Logo1 its image stays null
    // throughout.
    const Case cases[] = {{"Logo2", true}, {"Logo1", false}};
    for (const Case& c : cases) {
        // Rewritten each case, so both overlay files are in place before startWith starts the
        // game.
        write("logos/Logos.xml", R"(<Logos><Logo Image="logos/Engine.png" Time="100"/></Logos>)");
        startWith("scenes/LogosScene.qscn",
                  std::string(R"(<SceneNode Type="SceneNode" ClassOverride="GLogosScene">)") +
                      R"(<SceneNode Type="BaseNode"><Properties><string Name="Name" )"
                      R"(Value="Scene"/></Properties><SceneNode Type="SpriteNode"><Properties>)"
                      R"(<string Name="Name" Value=")" +
                      c.sprite + R"("/></Properties></SceneNode></SceneNode></SceneNode>)");
        game.advance(20);
        CAtlasTexture* engine = image(u"logos/Engine.png");
        ASSERT_NE(engine, nullptr);
        EXPECT_EQ(sprite(c.sprite)->getImage(), c.showsLogos ? engine : nullptr) << c.sprite;
        // At 220 ms the 100 ms logo has gone.
        game.advance(200);
        EXPECT_EQ(sprite(c.sprite)->getImage(), nullptr) << c.sprite;
        game.advance(1100);
        EXPECT_EQ(current()->getTypeName(), CStringW(u"GIntroScene")) << c.sprite;
    }
}

TEST_F(LogosSceneTest, WithoutLogosTheIntroFollowsAfterASecond) {
    startWith("logos/Logos.xml", "<Logos/>");
    // With an empty list, the scene is still shown at 1000 ms and replaced by the intro within 80
    // ms more.
    game.advance(1000);
    EXPECT_TRUE(current()->isKindOf(GLogosScene::kTypeId));
    game.advance(80);
    EXPECT_EQ(current()->getTypeName(), CStringW(u"GIntroScene"));
}

TEST_F(LogosSceneTest, ArrivalSetsTheCaptionAndThousandsDelimiterFromTheDictionary) {
    struct Case {
        const char* entries;
        const char16_t* caption;
        char16_t delimiter;
    };
    // From ".5" the delimiter becomes '.'; empty or missing entries give ' '. An empty title gives
    // "Velmora", while a missing one leaves "%TitleName%" as the caption.
    const Case cases[] = {
        {R"(<s n="TitleName">Club Nights</s><s n="ThousandsDelimiter">.5</s>)", u"Club Nights",
         u'.'},
        {R"(<s n="TitleName"></s><s n="ThousandsDelimiter"></s>)", u"Velmora", u' '},
        {R"(<s n="Other">x</s>)", u"%TitleName%", u' '},
    };
    for (const Case& c : cases) {
        // Reset before each start, so the check proves that arrival set the delimiter.
        thousandsDelimiter = u',';
        startWith("strings/Dictionary.xml",
                  std::string("<Dictionary>") + c.entries + "</Dictionary>");
        EXPECT_EQ(game.host.window(game.window())->title, CStringW(c.caption)) << c.entries;
        EXPECT_EQ(game.engine().getGlobalProperties()->getStringW("TitleCaption"),
                  CStringW(c.caption));
        EXPECT_EQ(thousandsDelimiter, c.delimiter) << c.entries;
    }
}

TEST_F(LogosSceneTest, ArrivalLoadsTheActivePlayersAwards) {
    // The first start makes the profile that is saved, and the second start loads it back.
    ASSERT_TRUE(game.start());
    game.player().setString("AchievementsProgress", "0;29;0;8");
    game.player().setString("AchievementsViewState", "0;0;0;2");
    game.profiles().saveUserProfiles();

    ASSERT_TRUE(game.start());
    GAwardTracker& awards = *game.application().getAwardTracker();
    // The fourth entry of the view state, 2, is returned for award 3; one more progress step turns
    // 29 into 30.
    EXPECT_EQ(awards.isAchieved(3), 2);
    EXPECT_TRUE(awards.reportProgress(GAward::Master30, 1)) << "29 of 30 read";
}

} // namespace
