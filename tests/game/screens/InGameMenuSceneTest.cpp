/*
 * Drives the pause menu opened over the level's screen, and the help screen opened from it. The
 * base fixture opens the menu in SetUp. After each button, backToTheLevel walks the screens from
 * wherever the button led until "Play" is current again, and the menu is then reopened, so each
 * case starts from a fresh menu. The help fixture builds on this by opening help from the menu and
 * reading its tab pages and paging buttons.
 */
#include "game/screens/InGameMenuScene.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Drawable.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/TabSceneNode.h"
#include "game/screens/HelpScene.h"
#include "tests/game/screens/LevelScreensFixture.h"

namespace {

// The pause menu opened over the level's screen, as the level's screen opens it.
class InGameMenuSceneTest : public LevelScreensTest {
protected:
    void SetUp() override {
        LevelScreensTest::SetUp();
        openMenuOverLevel();
    }

    // Checking the type name ensures the loaded scene is the game's menu class and not a plain
    // scene.
    void openMenuOverLevel() {
        menu = openOverLevel(u"scenes/InGameMenuScene.qscn");
        ASSERT_EQ(currentName(), "InGameMenuScene");
        ASSERT_EQ(menu->getTypeName(), CStringW(GInGameMenuScene::kTypeName));
    }
    // Back on the way into the level from wherever a button led.
    void backToTheLevel() {
        // A screen opened directly over the menu, such as options or help, is first navigated back
        // one step.
        if (current() != menu && current()->getPreviousScene() == menu) {
            current()->navigateBack(1, CNameId(), CNameId());
            settle();
        }
        // The chain from the main menu runs to the map, then loading, then play. Because the steps
        // are checked in order in a single pass, starting from any point opens the rest; from
        // "Map" it opens loading and then play.
        const char* const on[] = {"MainMenuScene", "Map", "Loading"};
        const char16_t* const next[] = {u"scenes/TestMap.qscn", u"scenes/TestLoading.qscn",
                                        u"scenes/TestPlay.qscn"};
        for (size_t step = 0; step < 3; ++step) {
            if (currentName() == on[step])
                open(next[step]);
        }
        ASSERT_EQ(currentName(), "Play");
    }

    // Points at the menu from the latest openMenuOverLevel and is replaced each time it is
    // reopened.
    SceneNode* menu = nullptr;
};

// The screens left for the map, the main menu or the loading screen play no state of their own
// ("None"), so the menu keeps the look it arrived with while it goes.
TEST_F(InGameMenuSceneTest, EachButtonLeadsToItsScreenWithItsTransitions) {
    struct Case {
        const char* button;
        const char* shown;
        const char* entered; // empty: not looked at
        const char* menuState;
        bool menuStaysUnder;
    };
    const Case cases[] = {
        {"Scene/ResumeButton", "Play", "NavBackTo", "NavBackFrom", false},
        {"Scene/RestartButton", "Loading", "NavBackTo", "NavTo", false},
        {"Scene/OptionsButton", "OptionsScene", "NavTo2", "NavTo", true},
        {"Scene/HelpButton", "HelpScene", "NavTo", "NavTo", true},
        {"Scene/MapButton", "Map", "NavBackTo", "NavTo", false},
        {"Scene/ExitGameButton", "MainMenuScene", "", "NavTo", false},
    };
    for (const Case& c : cases) {
        // Sharing a reference keeps the menu alive after it is left, so its state and parent can
        // still be checked.
        const CRefPointer<SceneNode> left = CRefPointer<SceneNode>::share(menu);
        click(c.button);
        EXPECT_EQ(currentName(), c.shown) << c.button;
        if (*c.entered != '\0') {
            EXPECT_EQ(stateOf(find("Scene")), c.entered) << c.button;
        }
        EXPECT_EQ(stateOf(findIn(left.get(), "Scene")), c.menuState) << c.button;
        // The menu counts as staying underneath only while it is still attached and visible.
        EXPECT_EQ(left->getParent() != nullptr && left->isVisible(), c.menuStaysUnder) << c.button;
        backToTheLevel();
        openMenuOverLevel();
    }
}

// Options and Help opened from the menu are drawn over all of it, their controls with them.
TEST_F(InGameMenuSceneTest, ScreensOpenedFromTheMenuAreDrawnOverIt) {
    for (const char* button : {"Scene/OptionsButton", "Scene/HelpButton"}) {
        click(button);
        SceneNode* opened = current();
        ASSERT_NE(opened, menu) << button;
        // Drawables are gathered from every scene under the manager and sorted into drawing order.
        RenderList list;
        for (uint32_t i = 0; i < manager().getChildCount(); ++i)
            manager().getChild(i)->collectDrawables(list);
        sortRenderList(list);
        // A node is within a root when walking up its parents reaches that root.
        const auto within = [](const BaseNode* node, const BaseNode* root) {
            for (; node != nullptr; node = node->getParent()) {
                if (node == root)
                    return true;
            }
            return false;
        };
        // lastOfMenu stays -1 if the menu draws nothing, and firstOfOpened stays at the list size
        // until the opened screen's first drawable is found. For example, with the menu at 0 to 4
        // and the opened screen from 5, the check passes.
        int32_t lastOfMenu = -1;
        int32_t firstOfOpened = int32_t(list.size());
        for (uint32_t i = 0; i < list.size(); ++i) {
            if (within(list[i].node, menu))
                lastOfMenu = int32_t(i);
            if (within(list[i].node, opened) && firstOfOpened == int32_t(list.size()))
                firstOfOpened = int32_t(i);
        }
        EXPECT_GE(lastOfMenu, 0) << button;
        EXPECT_GT(firstOfOpened, lastOfMenu) << button;
        backToTheLevel();
        openMenuOverLevel();
    }
}

TEST_F(InGameMenuSceneTest, EscapeResumesTheLevel) {
    typeKey(kKeyEscape);
    EXPECT_EQ(currentName(), "Play");
    EXPECT_EQ(stateOf(find("Scene")), "NavBackTo");
    // Enter on the level's screen must not open or leave anything.
    typeKey(kKeyEnter);
    EXPECT_EQ(currentName(), "Play") << "other keys do nothing";
}

// The help over the menu, with its three pages.
class HelpSceneTest : public InGameMenuSceneTest {
protected:
    void SetUp() override {
        InGameMenuSceneTest::SetUp();
        click("Scene/HelpButton");
        ASSERT_EQ(currentName(), "HelpScene");
        tabs = findAs<TabSceneNode>("Scene/TabScene");
    }

    // "page prev next": the active page and each paging button as "shown" or "-", hidden and
    // disabled.
    std::string paging() const {
        // The first page with only Next available reads "0 - shown".
        std::string text = std::to_string(tabs->getActiveTabIndex());
        for (const char* path : {"Scene/ButtonPrev", "Scene/ButtonNext"}) {
            const auto* button = findAs<ControlNode>(path);
            const bool shown = button->isVisible() && button->isEnabled();
            const bool hidden = !button->isVisible() && !button->isEnabled();
            // "half" marks a button that is visible but disabled, or the reverse, which no step
            // expects.
            text += shown ? " shown" : hidden ? " -" : " half";
        }
        return text;
    }

    TabSceneNode* tabs = nullptr;
};

TEST_F(HelpSceneTest, ThePagesTurnWhereThereIsAPageToTurnTo) {
    EXPECT_EQ(tabs->getTabsCount(), 3);
    EXPECT_EQ(paging(), "0 - shown");
    struct Step {
        const char* button;
        const char* paging;
    };
    // A hidden button takes no click.
    const Step steps[] = {
        {"Scene/ButtonNext", "1 shown shown"}, {"Scene/ButtonNext", "2 shown -"},
        {"Scene/ButtonNext", "2 shown -"},     {"Scene/ButtonPrev", "1 shown shown"},
        {"Scene/ButtonPrev", "0 - shown"},     {"Scene/ButtonPrev", "0 - shown"},
    };
    // Next on the last page and Prev on the first leave the page where it is, because those
    // buttons are hidden.
    for (const Step& step : steps) {
        click(step.button);
        EXPECT_EQ(paging(), step.paging) << step.button;
        // The active tab's page must be the visible one after every click.
        EXPECT_TRUE(tabs->getTab(tabs->getActiveTabIndex())->isVisible());
    }
}

TEST_F(HelpSceneTest, BackEscapeAndEnterReturnToTheMenuSlidingIn) {
    // 0 clicks Back, 1 presses Escape and 2 presses Enter.
    for (const int way : {0, 1, 2}) {
        if (way == 0)
            click("Scene/BackButton");
        else
            typeKey(way == 1 ? kKeyEscape : kKeyEnter);
        EXPECT_EQ(current(), menu) << way;
        EXPECT_EQ(stateOf(find("Scene")), "NavBackToSlide") << way;
        click("Scene/HelpButton");
        ASSERT_EQ(currentName(), "HelpScene");
        // Help reopened after returning starts again at the first page.
        EXPECT_EQ(findAs<TabSceneNode>("Scene/TabScene")->getActiveTabIndex(), 0) << "anew";
    }
}

} // namespace
