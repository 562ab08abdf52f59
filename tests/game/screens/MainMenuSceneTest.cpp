#include "game/screens/MainMenuScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "game/config/SceneKinds.h"
#include "tests/game/app/ScreenChecks.h"
#include "tests/game/screens/ScreenFixture.h"

namespace {

// The results screen, as far as the menu tells it from other screens.
class FakeResultsScene : public NodeClass<FakeResultsScene, SceneNode> {
public:
    static constexpr uint32_t kTypeId = GSceneKinds::kLevelCompleted;
    static constexpr const char16_t* kTypeName = u"GLevelCompletedScene";
    using NodeClass::NodeClass;
};

// A drawn node of the menu that an effect moves: it or a parent below the menu runs on its own
// clock (effects, spawners, particle systems), as the menu's texts do not.
bool movesByItself(const BaseNode& node, const BaseNode& menu) {
    for (const BaseNode* part = &node; part != nullptr && part != &menu; part = part->getParent()) {
        if (dynamic_cast<const CScheduledObject*>(part) != nullptr)
            return true;
    }
    return false;
}

// The main menu opened in place of the logos, its arrival left to each test.
class MainMenuSceneTest : public ScreenTest {
protected:
    // ScreenTest::openMenu without the wait for the arrival.
    void openMenuUnsettled() {
        const CRefPointer<CContent> loaded =
            content().load(contentType("snod"), u"scenes/MainMenuScene.qscn", true);
        auto* node = static_cast<BaseNode*>(loaded.get());
        ASSERT_TRUE(node && node->isKindOf(GMainMenuScene::kTypeId));
        menu = CRefPointer<SceneNode>::share(static_cast<SceneNode*>(node));
        manager().openScene(menu.get(), CNameId());
    }

    // A node of the menu, current or not.
    BaseNode* inMenu(const char* path) const { return findIn(menu.get(), path); }
    std::string text(const char* path) const {
        return CString(static_cast<TextNode*>(inMenu(path))->getText().c_str()).c_str();
    }
    // A control of the menu reports a click, as a button does when its press has played.
    void press(const char* name) {
        CRefPointer<ControlNode> control(
            new ControlNode(CContentKey(), inMenu("Scene/Menu"), nullptr));
        control->setName(ScreenTest::name(name));
        control->postEvent(control.get(), CEventReceiver::RouteSelfThenParents,
                           *CRefPointer<CEvent>(new CEventControlClicked(control.get())));
        game.advance(20);
        control->setParent(nullptr);
    }
    CProfileParameters& addCurrentPlayer(const char16_t* name, int32_t difficulty) {
        CProfileParameters& player = addPlayer(name, difficulty);
        game.profiles().setActiveProfile(game.profiles().getProfileCount() - 1);
        return player;
    }

    CRefPointer<SceneNode> menu;
};

TEST_F(MainMenuSceneTest, WithoutAPlayerItSendsTheUserToPlayerSelection) {
    openMenuUnsettled();
    EXPECT_FALSE(inMenu("Scene/Menu/WelcomeText")->isVisible()) << "nobody to greet";
    EXPECT_FALSE(inMenu("Scene/Menu/DifficultyIcon")->isVisible());
    game.advance(380);
    EXPECT_EQ(currentName(), "MainMenuScene") << "while it still comes into view";
    game.advance(40);
    EXPECT_EQ(currentName(), "SelectPlayerScene");
    EXPECT_TRUE(menu->isVisible()) << "kept behind the player selection";

    press("NewGameButton");
    EXPECT_EQ(game.profiles().getProfileCount(), 0) << "no game without a player";
}

TEST_F(MainMenuSceneTest, ItGreetsThePlayerWithTheIconOfTheirDifficulty) {
    struct Case {
        int32_t difficulty;
        const char* icon;
    };
    for (const Case& c : {Case{1, "Easy"}, Case{0, "Hard"}, Case{2, "Easy"}}) {
        addCurrentPlayer(u"Anna", c.difficulty);
        openMenuUnsettled();
        EXPECT_EQ(text("Scene/Menu/WelcomeText"), "Welcome, Anna!");
        EXPECT_TRUE(inMenu("Scene/Menu/WelcomeText")->isVisible());
        EXPECT_TRUE(inMenu("Scene/Menu/DifficultyIcon")->isVisible());
        EXPECT_EQ(stateOf(inMenu("Scene/Menu/DifficultyIcon")), c.icon) << c.difficulty;
        game.profiles().removeProfile(0);
    }
}

TEST_F(MainMenuSceneTest, TheHeroineSaysHelloOnlyOnAForwardArrival) {
    addCurrentPlayer(u"Anna", 0);
    openMenuUnsettled();
    BaseNode* heroine = inMenu("Scene/Bg/Nelia");
    game.advance(420);
    EXPECT_EQ(stateOf(heroine), "FirstHello1");
    EXPECT_EQ(currentName(), "MainMenuScene");
    game.advance(1000);
    heroine->stopCurrentState(false);

    press("OptionsButton");
    game.advance(600);
    ASSERT_EQ(currentName(), "OptionsScene");
    EXPECT_TRUE(menu->isVisible());
    manager().getCurrentScene()->navigateBack(0, CNameId(), CNameId());
    game.advance(600);
    ASSERT_EQ(currentName(), "MainMenuScene");
    EXPECT_EQ(stateOf(heroine), "") << "no hello when coming back";
}

TEST_F(MainMenuSceneTest, TheHeroinePlaysAnIdleAnimationEveryFiveToEightSeconds) {
    addCurrentPlayer(u"Anna", 0);
    openMenuUnsettled();
    game.advance(1500);
    BaseNode* heroine = inMenu("Scene/Bg/Nelia");
    const std::set<std::string> idles = {"Blink", "Blink1", "Boring1", "Boring2", "Smile"};
    auto idleStarted = [&] {
        for (uint32_t i = 0; i < heroine->getChildCount(); ++i) {
            BaseNode* part = heroine->getChild(i);
            if (idles.count(stateOf(part)) != 0) {
                part->stopCurrentState(false);
                return true;
            }
        }
        return false;
    };
    // The countdowns run on the menu's ticks, which start after its 400 ms arrival.
    int last = 400;
    for (int idle = 0; idle < 3; ++idle) {
        int ms = 1500;
        while (!idleStarted() && ms < 20000) {
            game.advance(20);
            ms += 20;
        }
        if (idle == 0) {
            EXPECT_GE(ms - last, 5000);
            EXPECT_LE(ms - last, 8000 + 60);
        }
        last = ms;
        game.advance(1500);
    }
}

TEST_F(MainMenuSceneTest, ArrivingReleasesTheLevelsTemplatesAndUnusedContent) {
    addCurrentPlayer(u"Anna", 0);
    const CRefPointer<CContent> templates =
        content().load(contentType("snod"), u"levels/common/TemplateCollection.qscn", true);
    game.application().getLevelSceneManager()->setTemplateCollection(
        static_cast<TemplateCollectionNode*>(static_cast<BaseNode*>(templates.get())));
    const CContentKey unused(&content(), u"scenes/images/IntroBg.png");
    content().loadAtlasTexture(u"scenes/images/IntroBg.png", true);
    ASSERT_NE(content().find(contentType("atex"), unused), nullptr);
    openMenuUnsettled();
    game.advance(420);
    EXPECT_EQ(game.application().getLevelSceneManager()->getTemplateCollection(), nullptr);
    EXPECT_EQ(content().find(contentType("atex"), unused), nullptr);
    const CContentKey shown(&content(), u"scenes/images/MainMenuBg.png");
    EXPECT_NE(content().find(contentType("atex"), shown), nullptr) << "still drawn";
}

TEST_F(MainMenuSceneTest, NewGameForANewPlayerStartsAtTheFirstLevel) {
    CProfileParameters& player = addCurrentPlayer(u"Anna", 0);
    player.setInt("LevelIndex", 7);
    openMenuUnsettled();
    game.advance(420);
    press("NewGameButton");
    EXPECT_EQ(player.getInt("LevelIndex"), 1);

    player.setInt("LevelIndex", 7);
    player.setInt("MaxUnlockedLevelIndex", 1);
    press("NewGameButton");
    EXPECT_EQ(player.getInt("LevelIndex"), 7);
}

// After the last level the results screen returns to the menu, which shows the credits
// instead; a click anywhere brings the menu back.
TEST_F(MainMenuSceneTest, AfterTheResultsTheCreditsScrollUntilAClick) {
    addCurrentPlayer(u"Anna", 0);
    openMenuUnsettled();
    settle();
    BaseNode* clip = inMenu("Scene/Bg/ClipNode");
    for (int round = 0; round < 2; ++round) {
        const CRefPointer<SceneNode> results(new FakeResultsScene(CContentKey(), nullptr, nullptr));
        menu->openScene(results.get(), false, CNameId(), CNameId());
        settle();
        results->navigateBack(0, CNameId(), CNameId());
        settle();
        ASSERT_EQ(currentName(), "MainMenuScene");
        EXPECT_FALSE(inMenu("Scene/Menu")->isVisible());
        EXPECT_TRUE(inMenu("Scene/CreditsTipText")->isVisible());
        if (round == 0) {
            // Its last line stands over the dancers, not under them.
            inMenu("Scene")->updateAbsoluteTransform();
            const float tipDepth = inMenu("Scene/CreditsTipText")->getAbsoluteMatrix()[14];
            BaseNode* dancers = inMenu("Scene/Bg/Dancers");
            for (uint32_t i = 0; i < dancers->getChildCount(); ++i)
                EXPECT_GT(tipDepth, dancers->getChild(i)->getAbsoluteMatrix()[14]) << i;
        }
        EXPECT_TRUE(clip->isVisible());
        EXPECT_EQ(stateOf(inMenu("Scene/Bg/ClipNode/CreditsScroll")), "Scrolling");
        EXPECT_EQ(clip->getPreReceivers().size(), 1u) << "once, however often it shows";

        clickAt(*menu, 0.1f, 0.9f);
        EXPECT_TRUE(inMenu("Scene/Menu")->isVisible());
        EXPECT_FALSE(inMenu("Scene/CreditsTipText")->isVisible());
        EXPECT_FALSE(clip->isVisible());
        EXPECT_EQ(currentName(), "MainMenuScene") << "the click opened nothing";
    }
    EXPECT_EQ(clip->getPreReceivers().size(), 0u);
}

// The credits that roll after the last level are those of the menu's Credits page, and every
// line of them stays a line's height clear of the tip under them, wherever the scroll is.
TEST_F(MainMenuSceneTest, TheFinalCreditsAreTheCreditsPageClearOfTheTip) {
    addCurrentPlayer(u"Anna", 0);
    openMenuUnsettled();
    settle();
    const CRefPointer<CContent> page =
        content().load(contentType("snod"), u"scenes/CreditsScene.qscn", true);
    const auto* pageText =
        static_cast<TextNode*>(findIn(static_cast<BaseNode*>(page.get()), "Scene/CreditsText"));
    ASSERT_NE(pageText, nullptr);
    const auto* scroll = static_cast<TextNode*>(inMenu("Scene/Bg/ClipNode/CreditsScroll"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(std::string(CString(scroll->getShownText().c_str()).c_str()),
              std::string(CString(pageText->getShownText().c_str()).c_str()));

    inMenu("Scene")->updateAbsoluteTransform();
    const BaseNode* clip = inMenu("Scene/Bg/ClipNode");
    CVector3d clipBottom(0, clip->getBounds().y, 0);
    clip->getAbsoluteMatrix().transformPoint(clipBottom);
    const auto* tip = static_cast<TextNode*>(inMenu("Scene/CreditsTipText"));
    ASSERT_GT(tip->getGlyphQuads().size(), 0u);
    float tipTop = tip->getBounds().y;
    for (uint32_t quad = 0; quad < tip->getGlyphQuads().size(); ++quad)
        tipTop = std::min(tipTop, tip->getCharRect(quad).top);
    CVector3d tipTopAt(0, tipTop, 0);
    tip->getAbsoluteMatrix().transformPoint(tipTopAt);
    // In the menu's own units, whatever the window's size.
    const float gap = (tipTopAt.y - clipBottom.y) / menu->getAbsoluteMatrix()[5];
    EXPECT_GE(gap, scroll->getLineTop(1) - scroll->getLineTop(0));
}

// What moves over the menu by itself (balloons, birds, sparkles, the note, the dancers) stays
// off every line of the final credits, the rolling ones and the tip under them, for a whole
// run of the scroll.
TEST_F(MainMenuSceneTest, NoEffectCrossesALineOfTheFinalCredits) {
    addCurrentPlayer(u"Anna", 0);
    openMenuUnsettled();
    settle();
    const CRefPointer<SceneNode> results(new FakeResultsScene(CContentKey(), nullptr, nullptr));
    menu->openScene(results.get(), false, CNameId(), CNameId());
    settle();
    results->navigateBack(0, CNameId(), CNameId());
    const BaseNode& clip = *inMenu("Scene/Bg/ClipNode");
    const auto& scroll = *static_cast<TextNode*>(inMenu("Scene/Bg/ClipNode/CreditsScroll"));
    const auto& tip = *static_cast<TextNode*>(inMenu("Scene/CreditsTipText"));
    std::set<std::string> crossings;
    for (int32_t ms = 0; ms <= 17000; ms += 100, game.advance(100)) {
        const std::vector<DrawnRect> drawn = drawnRects(*menu);
        std::vector<CRect> lines = lineRects(tip, *menu);
        const CRect shown = boundsRect(clip, *menu);
        // The rolling lines as far as they show inside their area.
        for (const CRect& line : lineRects(scroll, *menu)) {
            const CRect seen(std::max(line.left, shown.left), std::max(line.top, shown.top),
                             std::min(line.right, shown.right),
                             std::min(line.bottom, shown.bottom));
            if (seen.right > seen.left && seen.bottom > seen.top)
                lines.push_back(seen);
        }
        for (const DrawnRect& effect : drawn) {
            if (!movesByItself(*effect.node, *menu))
                continue;
            for (const CRect& line : lines) {
                if (screen_checks::overlaps(effect.rect, line) &&
                    crossings.insert(pathOf(*effect.node, menu.get())).second)
                    ADD_FAILURE() << pathOf(*effect.node, menu.get()) << " at "
                                  << describe(effect.rect) << " crosses the line at "
                                  << describe(line) << " after " << ms << " ms";
            }
        }
    }
}

TEST_F(MainMenuSceneTest, QuitEndsTheGame) {
    addCurrentPlayer(u"Anna", 0);
    openMenuUnsettled();
    settle();
    expectQuitEndsTheProgram(*inMenu("Scene/Menu/QuitButton"));
}

// The menu's scene file cut short before its panel: the menu opens without the panel, and the
// log says which file is damaged and where it stops.
TEST_F(MainMenuSceneTest, AMenuFileCutShortIsReportedOnceWithItsLine) {
    std::ifstream source(std::string(VANTOR_SOURCE_DIR) +
                         "/content/assets/scenes/MainMenuScene.qscn");
    std::string cut((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
    const size_t panel = cut.find("Value=\"Menu\"");
    ASSERT_NE(panel, std::string::npos);
    cut.resize(panel);
    const int lines = int(std::count(cut.begin(), cut.end(), '\n')) + 1;
    write("scenes/MainMenuScene.qscn", cut);
    openMenuUnsettled();
    EXPECT_EQ(inMenu("Scene/Menu"), nullptr);
    const std::string problems = game.logProblems();
    const std::string warning = "WRN: XML file scenes/MainMenuScene.qscn is damaged: it ends at "
                                "line " +
                                std::to_string(lines) + " inside markup\n";
    EXPECT_EQ(problems, warning);
}

} // namespace
