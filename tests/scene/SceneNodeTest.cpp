/*
 * Tests how a scene opens scene files and other scenes and goes back along its chain of previous
 * scenes, all within one scene manager. The fixture serves scene files from memory, opens the home
 * scene in a new manager and runs one update, so each test starts with home as the current and
 * only child scene. Tests then add files or build scenes, open them from the current scene, run
 * OnUpdate where the manager must apply a change, and check the current scene, parents, previous
 * scenes and reference counts.
 */
#include "engine/scene/SceneNode.h"

#include <gtest/gtest.h>

#include "engine/scene/SceneManager.h"
#include "headless/scene/SceneFileFixtures.h"
#include "tests/scene/SceneTestNodes.h"

namespace {

// A scene that files and the game can go back to by its type.
class MapScene : public NodeClass<MapScene, SceneNode> {
public:
    // In the chain built below only the MapScene nodes carry this id; 4103 there matches none of
    // the scenes.
    static constexpr uint32_t kTypeId = 4102;
    static constexpr const char16_t* kTypeName = u"MapScene";
    using NodeClass::NodeClass;
};

// A scene loaded through the content manager and opened in a scene manager; scene files are
// served from memory.
class SceneNodeTest : public ::testing::Test {
protected:
    // Opening home and running one update makes it the current scene before any test body runs,
    // which the first test checks.
    SceneNodeTest() {
        manager->openScene(home.get(), CNameId());
        manager->OnUpdate(0);
    }

    // Declared before home, so it is built first and its content manager exists when home's
    // content key is made from it.
    SceneFiles scenes;
    CRefPointer<SceneManager> manager{new SceneManager(CContentKey(), nullptr, nullptr)};
    // Home's key names the in-memory content manager and its own file; a scene with an empty key,
    // like codeMade below, can't open files.
    CRefPointer<SceneNode> home{
        new SceneNode(CContentKey(scenes.manager.get(), CStringW(u"home.qscn")), nullptr, nullptr)};
};

// An empty name, a root that is a control or sprite rather than a scene, an unknown type and a
// missing file each yield nullptr and leave home current, with the manager still holding one
// child.
TEST_F(SceneNodeTest, OnlyFilesWhoseRootIsASceneOpen) {
    scenes.files->add(u"control.qscn", "<SceneNode Type=\"ControlNode\"/>");
    scenes.files->add(u"sprite.qscn", "<SceneNode Type=\"SpriteNode\"/>");
    scenes.files->add(u"broken.qscn", "<SceneNode Type=\"Missing\"/>");
    for (const char16_t* name : {u"", u"control.qscn", u"sprite.qscn", u"broken.qscn", u"none"})
        EXPECT_EQ(home->openSceneFile(name, false, CNameId(), CNameId()), nullptr);
    EXPECT_EQ(manager->getCurrentScene(), home.get());
    EXPECT_EQ(manager->getChildCount(), 1u);

    const CRefPointer<SceneNode> codeMade(new SceneNode(CContentKey(), nullptr, nullptr));
    manager->openScene(codeMade.get(), CNameId());
    scenes.files->add(u"menu.qscn", "<SceneNode Type=\"SceneNode\"/>");
    EXPECT_EQ(codeMade->openSceneFile(u"menu.qscn", false, CNameId(), CNameId()), nullptr);
}

TEST_F(SceneNodeTest, AnOpenedFileIsHeldByTheManagerAlone) {
    scenes.files->add(u"menu.qscn", "<SceneNode Type=\"SceneNode\"><Properties><string "
                                    "Name=\"Name\" Value=\"Menu\"/></Properties></SceneNode>");
    SceneNode* menu = home->openSceneFile(u"menu.qscn", false, CNameId(), CNameId());
    ASSERT_NE(menu, nullptr);
    manager->OnUpdate(0);
    EXPECT_EQ(menu->getName(), nameId("Menu"));
    EXPECT_EQ(manager->getCurrentScene(), menu);
    // Menu records home as its previous scene, the link that navigating back walks.
    EXPECT_EQ(menu->getPreviousScene(), home.get());
    EXPECT_EQ(menu->getParent(), manager.get());
    // The manager's children list and its current scene.
    EXPECT_EQ(menu->getRefCount(), 2);
}

// Builds home, far, near and top, each opened from the one before, so top's previous scenes run
// near, far, home; going back to MapScene stops at near, the first match, and never reaches far.
TEST_F(SceneNodeTest, GoingBackToATypeTakesTheNearestSceneOfIt) {
    const CRefPointer<MapScene> far(new MapScene(CContentKey(), nullptr, nullptr));
    const CRefPointer<MapScene> near(new MapScene(CContentKey(), nullptr, nullptr));
    const CRefPointer<SceneNode> top(new SceneNode(CContentKey(), nullptr, nullptr));
    ASSERT_TRUE(home->openScene(far.get(), false, CNameId(), CNameId()));
    ASSERT_TRUE(far->openScene(near.get(), false, CNameId(), CNameId()));
    ASSERT_TRUE(near->openScene(top.get(), false, CNameId(), CNameId()));
    manager->OnUpdate(0);
    // Counted after the update, so the repeated setPreviousScene below is the only thing that
    // could change it.
    const int32_t references = near->getRefCount();
    top->setPreviousScene(near.get()); // the same scene again takes no second reference
    EXPECT_EQ(near->getRefCount(), references);

    // No scene in the chain has type 4103, so navigation fails and top stays current.
    EXPECT_FALSE(top->navigateBackToType(4103, CNameId(), CNameId()));
    EXPECT_EQ(manager->getCurrentScene(), top.get());
    ASSERT_TRUE(top->navigateBackToType(MapScene::kTypeId, CNameId(), CNameId()));
    EXPECT_EQ(manager->getCurrentScene(), near.get());
    // After the update top, which was left, has no parent, while far, further back in the chain,
    // is still held by the manager.
    manager->OnUpdate(0);
    EXPECT_EQ(top->getParent(), nullptr);
    EXPECT_EQ(far->getParent(), manager.get());
}

} // namespace
