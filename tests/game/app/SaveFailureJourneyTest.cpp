#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/ui/MessageBoxNode.h"
#include "game/screens/MainMenuScene.h"
#include "tests/game/app/GameJourney.h"

// A player whose progress the game cannot keep, as the program runs: a file stands where the
// data folder should be.
namespace {

class SaveFailureJourneyTest : public GameJourneyTest {
protected:
    MessageBoxNode* shownBox() {
        SceneNode* scene = current();
        return scene != nullptr && scene->isKindOf(MessageBoxNode::kTypeId)
                   ? static_cast<MessageBoxNode*>(scene)
                   : nullptr;
    }
    int openBoxes() {
        const SceneManager& menus = *game().application().getSceneManager();
        int boxes = 0;
        for (uint32_t i = 0; i < menus.getChildCount(); ++i)
            boxes += menus.getChild(i)->isKindOf(MessageBoxNode::kTypeId) ? 1 : 0;
        return boxes;
    }
};

// The saves failed with a word on standard error only. Now the warning comes once, over the
// main menu, with the cause, and the game plays on behind it.
TEST_F(SaveFailureJourneyTest, TheWarningComesOnceOverTheMainMenuAndTheGamePlaysOn) {
    std::filesystem::remove_all(game().dataHome());
    std::ofstream(game().dataHome()) << "a file where the folder should be";
    ASSERT_TRUE(game().start());
    ASSERT_TRUE(passLogos("GSelectPlayerInputNameScene")) << currentType();
    game().advance(1000);
    type(u"mia");
    click("Scene/OkButton");
    ASSERT_TRUE(reach("GSelectPlayerScene", 3000)) << currentType();
    EXPECT_EQ(openBoxes(), 0) << "none under the players' list";
    click("Scene/OkButton");
    ASSERT_TRUE(reach("MessageBoxNode", 3000)) << currentType();
    EXPECT_EQ(openBoxes(), 1);

    MessageBoxNode* box = shownBox();
    ASSERT_TRUE(box->getPreviousScene()->isKindOf(GMainMenuScene::kTypeId));
    const std::string body = CString(box->getBodyText().c_str()).c_str();
    EXPECT_NE(body.find("cannot be saved"), std::string::npos) << body;
    EXPECT_NE(body.find("(Not a directory)"), std::string::npos) << body;
    ASSERT_EQ(box->getButtons().size(), 1u);
    game().advance(1000);
    screen_input::clickNode(game(), *box->getButtons()[0]);
    ASSERT_TRUE(reach("GMainMenuScene", 2000)) << currentType();

    // A setting changed fails to save again, and the menu comes back without a box.
    click("Scene/Menu/OptionsButton");
    ASSERT_TRUE(reach("GOptionsScene", 2000)) << currentType();
    click("Scene/DragViaClickButton");
    click("Scene/BackButton");
    ASSERT_TRUE(reach("GMainMenuScene", 2000)) << currentType();
    game().advance(2000);
    EXPECT_EQ(currentType(), "GMainMenuScene");

    click("Scene/Menu/NewGameButton");
    EXPECT_TRUE(reach("GComicsScene", 2000)) << currentType();
}

} // namespace
