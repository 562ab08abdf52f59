/*
 * Tests the object node through TestObject, a subclass that records every colour set on it. SetUp
 * loads a template collection and an object scene, gives the collection to the manager, opens the
 * scene, adds the object and applies the "Machine" template. It then clears the started-state log.
 * Each test reads the getters to see whether a child came from the object itself or from its
 * template. The tests cover shop mode, show and hide, the pending template applied when
 * "ShopDisappear" is set, and the level link.
 */
#include "game/level/ObjectNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/NodeState.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "game/config/UpgradeLevel.h"
#include "game/level/GameLevelScene.h"
#include "tests/game/level/LevelFixtures.h"

namespace {

// The smallest object there is: the base with its colour calls noted.
class TestObject : public NodeClass<TestObject, GObjectNode> {
public:
    // SetUp registers kTypeName with the factory, and object.qscn names the same string in its
    // Type attribute, so loading that file builds this class.
    static constexpr uint32_t kTypeId = 907;
    static constexpr const char16_t* kTypeName = u"TestObject";

    using GObjectNode::setPendingTemplate;
    using NodeClass::NodeClass;

    // Records each colour before passing it to the base, so a test can read the last colour
    // applied as colors.back().
    void setColor(int32_t color) override {
        colors.push_back(color);
        GObjectNode::setColor(color);
    }

    // Holds the colours in call order and stays empty until setColor runs.
    std::vector<int32_t> colors;
};

// Nests the extra XML between the name property and the closing tag, so nested calls build a tree;
// objectXml("BaseNode", "Other") gives just a named BaseNode with nothing inside it.
std::string objectXml(const char* type, const char* name, const std::string& inside = "") {
    return std::string("<SceneNode Type=\"") + type + "\">" + nameProperty(name) + inside +
           "</SceneNode>";
}

// Gives "Sparkle" empty "ShopAppear" and "ShopDisappear" states; starting one of them shows up in
// startedStates() as "Sparkle ShopDisappear".
const std::string kShopStates = emptyStates({"ShopAppear", "ShopDisappear"});

// An object of the template "Machine" opened in a scene whose manager has the templates. The
// object has a "Selector" and a "Pointers" of its own and a price that is a sprite; the template
// has all five, its price a text node, and an arrow.
class ObjectNodeTest : public ::testing::Test {
protected:
    // The type is registered first because the root of object.qscn is a TestObject and could not
    // be built otherwise.
    void SetUp() override {
        scenes.factory->registerNodeType(TestObject::kTypeName, &createNodeOf<TestObject>);
        // Holds three templates: "Machine", "SpritePrice", whose only "Shop_UpPrice" is a
        // SpriteNode, and the empty "Other".
        scenes.files->add(
            u"templates.qscn",
            "<SceneNode Type=\"TemplateCollectionNode\">" +
                objectXml("BaseNode", "Machine",
                          objectXml("BaseNode", "Selector") +
                              objectXml("BaseNode", "Glow",
                                        objectXml("StateRecorder", "Sparkle", kShopStates)) +
                              objectXml("TextNode", "Shop_UpPrice") +
                              objectXml("BaseNode", "UpLevelIcons") +
                              objectXml("BaseNode", "Pointers") +
                              objectXml("BaseNode", "UpLevelArrow")) +
                objectXml("BaseNode", "SpritePrice", objectXml("SpriteNode", "Shop_UpPrice")) +
                objectXml("BaseNode", "Other") + "</SceneNode>");
        // The object has its own "Selector", a sprite "Shop_UpPrice" and "Pointers", and four
        // empty states that show and hide can enter.
        scenes.files->add(
            u"object.qscn",
            "<SceneNode Type=\"TestObject\"><Properties><string Name=\"Name\" Value=\"Machine1\"/>"
            "<string Name=\"TemplateName\" Value=\"Machine\"/></Properties>" +
                emptyStates({"Show", "Hide", "ShopAppear", "ShopDisappear"}) +
                objectXml("BaseNode", "Selector") + objectXml("SpriteNode", "Shop_UpPrice") +
                objectXml("BaseNode", "Pointers") + "</SceneNode>");
        const CRefPointer<BaseNode> templates = scenes.load(u"templates.qscn");
        ASSERT_TRUE(templates);
        // The cast relies on the root of templates.qscn being declared a TemplateCollectionNode.
        manager->setTemplateCollection(static_cast<TemplateCollectionNode*>(templates.get()));
        manager->openScene(scene.get(), CNameId());
        object = CRefPointer<TestObject>::share(
            static_cast<TestObject*>(scenes.load(u"object.qscn").get()));
        ASSERT_TRUE(object);
        scene->appendChild(object.get());
        object->applyTemplate();
        // Clears the log so each test sees only the states its own calls start.
        startedStates().clear();
    }

    // own searches the object and fromTemplate searches the template root, so comparing a getter
    // against both shows which tree it used.
    BaseNode* own(const char* name) const { return object->findChild(nameId(name), 1); }
    BaseNode* fromTemplate(const char* name) const {
        return object->getTemplateRoot()->findChild(nameId(name), 1);
    }
    // Returns an empty name when no state is current, so the tests can compare without a null
    // check.
    CNameId currentState() const {
        return object->getCurrentState() != nullptr ? object->getCurrentState()->getName()
                                                    : CNameId();
    }

    SceneFiles scenes = levelSceneFiles();
    CRefPointer<SceneManager> manager{new SceneManager(CContentKey(), nullptr, nullptr)};
    CRefPointer<SceneNode> scene{new SceneNode(CContentKey(), nullptr, nullptr)};
    CRefPointer<TestObject> object;
};

// Only the first match is kept: the own "Selector" and "Pointers" shadow the template's copies,
// while "UpLevelIcons" and "Glow" exist only in the template.
TEST_F(ObjectNodeTest, TheObjectsOwnChildrenWinOverTheTemplatesAndThePriceIsText) {
    EXPECT_EQ(object->getSelector(), own("Selector"));
    EXPECT_EQ(object->getPointers(), own("Pointers"));
    EXPECT_EQ(object->getUpLevelIcons(), fromTemplate("UpLevelIcons"));
    ASSERT_EQ(object->getGlow(), fromTemplate("Glow"));
    EXPECT_FALSE(object->getGlow()->isVisible());
    // The price getter skips the object's own SpriteNode and takes the template's TextNode.
    EXPECT_EQ(object->getPriceText(), fromTemplate("Shop_UpPrice"))
        << "the object's own price is a sprite";

    // Switching the template takes effect at once. "SpritePrice" has no Glow and only a sprite
    // price, so both getters return null, but the own Selector still wins.
    object->setTemplateName(nameId("SpritePrice"));
    EXPECT_EQ(object->getPriceText(), nullptr) << "a sprite in the template is no price either";
    EXPECT_EQ(object->getGlow(), nullptr);
    EXPECT_EQ(object->getSelector(), own("Selector"));
}

// Each case is one value of the next upgrade. Visibility follows whether that upgrade has a type,
// and the glow stays hidden only when nothing is offered.
TEST_F(ObjectNodeTest, TheShopDisplayShowsWhatTheNextUpgradeBuilds) {
    GUpgradeItem typeless;
    GUpgradeItem pad;
    pad.type = nameId("Pad");
    struct Case {
        const char* what;
        const GUpgradeItem* next;
        bool visible;
        bool glowVisible;
    };
    const Case cases[] = {
        {"nothing to offer", nullptr, false, false},
        {"an upgrade without a type", &typeless, false, true},
        {"an upgrade that builds", &pad, true, true},
    };
    for (const Case& c : cases) {
        // Resets visibility, glow and hover before each call, so every expectation comes from
        // setShopMode and not from the previous case.
        object->setVisible(false);
        object->getGlow()->setVisible(true);
        object->setHovered(true);
        object->setShopMode(true, 2, nullptr, c.next);
        EXPECT_TRUE(object->isShopMode());
        EXPECT_EQ(object->isVisible(), c.visible) << c.what;
        EXPECT_EQ(object->getGlow()->isVisible(), c.glowVisible) << c.what;
        EXPECT_FALSE(object->isHovered()) << c.what;
        EXPECT_FALSE(object->isEnabled()) << c.what;
        EXPECT_FALSE(object->canBeHit()) << c.what;
        EXPECT_FALSE(object->getSelector()->isVisible()) << c.what;
        EXPECT_TRUE(object->getUpLevelIcons()->isVisible()) << c.what;
        EXPECT_FALSE(fromTemplate("UpLevelArrow")->isVisible()) << c.what;
        EXPECT_EQ(object->colors.back(), 0) << c.what;
    }
    // Three calls to setShopMode started "ShopDisappear" on the sparkle only once in all.
    EXPECT_EQ(startedStates(), (std::vector<std::string>{"Sparkle ShopDisappear"}));
}

// The three shop-named children are added while in shop mode. Leaving removes them along with the
// object's own sprite "Shop_UpPrice", and keeps "Keep" and the own Selector and Pointers in their
// order.
TEST_F(ObjectNodeTest, LeavingTheShopRestoresThePlayDisplayAndDropsTheShopsChildren) {
    object->setShopMode(true, 0, nullptr, nullptr);
    for (const char* name : {"UpButton", "Shop_UpRequired", "Shop_UpRecommended", "Keep"})
        makeNode(name, object.get());
    object->setTintColor(CColor(0xFF00FF00u));
    object->getGlow()->setVisible(true);
    startedStates().clear();

    object->setShopMode(false, 0, nullptr, nullptr);
    EXPECT_FALSE(object->isShopMode());
    // Leaving the shop resets the tint and marks the colour dirty, whatever tint was set before.
    EXPECT_EQ(object->getTintColor(), CColor(0xFFFFFFFFu));
    EXPECT_TRUE(object->isColorDirty());
    EXPECT_TRUE(object->isEnabled());
    EXPECT_TRUE(object->canBeHit());
    EXPECT_TRUE(object->getSelector()->isVisible());
    EXPECT_FALSE(object->getUpLevelIcons()->isVisible());
    EXPECT_FALSE(object->getGlow()->isVisible());
    EXPECT_EQ(startedStates(), (std::vector<std::string>{"Sparkle ShopDisappear"}));
    std::vector<std::string> children;
    for (uint32_t i = 0; i < object->getChildCount(); ++i)
        children.push_back(object->getChild(i)->getName().toString().c_str());
    EXPECT_EQ(children, (std::vector<std::string>{"Selector", "Pointers", "Keep"}));
}

// Hide and show switch to the named template and then end in "ShopAppear" because the object has
// that state. Show also makes the glow visible and starts the sparkle's "ShopAppear".
TEST_F(ObjectNodeTest, ShowAndHideChangeTheTemplateAndEndInShopAppear) {
    object->hide(nameId("Other"));
    EXPECT_FALSE(object->isShown());
    EXPECT_EQ(object->getTemplateName(), nameId("Other"));
    EXPECT_EQ(currentState(), nameId("ShopAppear"));

    object->show(nameId("Machine"));
    EXPECT_TRUE(object->isShown());
    EXPECT_EQ(currentState(), nameId("ShopAppear"));
    ASSERT_NE(object->getGlow(), nullptr);
    EXPECT_TRUE(object->getGlow()->isVisible());
    EXPECT_EQ(startedStates(), (std::vector<std::string>{"Sparkle ShopAppear"}));

    // Without a "ShopAppear" state the object stays in the state it was asked for.
    const CRefPointer<TestObject> plain(new TestObject(CContentKey(), scene.get(), nullptr));
    // This object has only "Hide", so hide leaves it there.
    plain->addState(CRefPointer<NodeState>(new NodeState(nameId("Hide"))).get());
    plain->hide(CNameId());
    ASSERT_NE(plain->getCurrentState(), nullptr);
    EXPECT_EQ(plain->getCurrentState()->getName(), nameId("Hide"));
}

// A pending template waits for the "ShopDisappear" state; setPendingTemplate is reachable here
// because TestObject republishes it.
TEST_F(ObjectNodeTest, TheEndOfShopDisappearAppliesThePendingTemplate) {
    object->show(nameId("Other"));
    object->setPendingTemplate(nameId("Machine"));
    object->setState(nameId("Show"), nullptr, CNameId());
    EXPECT_EQ(object->getTemplateName(), nameId("Other")) << "another state changes nothing";

    object->setState(nameId("ShopDisappear"), nullptr, CNameId());
    EXPECT_EQ(object->getTemplateName(), nameId("Machine"));
    ASSERT_NE(object->getGlow(), nullptr);
    EXPECT_TRUE(object->getGlow()->isVisible()) << "the object was shown";

    object->hide(nameId("Other"));
    object->setPendingTemplate(nameId("Machine"));
    // Clears the log so that only the second "ShopDisappear" is counted.
    startedStates().clear();
    object->setState(nameId("ShopDisappear"), nullptr, CNameId());
    EXPECT_EQ(object->getTemplateName(), nameId("Machine"));
    EXPECT_FALSE(object->getGlow()->isVisible()) << "the object was hidden";
    EXPECT_EQ(startedStates(), (std::vector<std::string>{"Sparkle ShopDisappear"}));
}

// Setting a null level is ignored: the level and its configurations stay, and the count of three
// references shows the object holds one.
TEST_F(ObjectNodeTest, ANullLevelKeepsTheLevelAndItsConfiguration) {
    const CRefPointer<GGameLevelScene> level(new GGameLevelScene(CContentKey(), nullptr, nullptr));
    const CRefPointer<ObjectConfigurations> configs(new ObjectConfigurations);
    level->setObjectConfigurations(configs.get());
    object->setLevel(level.get());
    object->setLevel(nullptr);
    EXPECT_EQ(object->getLevel(), level.get());
    EXPECT_EQ(object->getConfigs(), configs.get());
    EXPECT_EQ(configs->getRefCount(), 3) << "the test's, the level's and the object's";
}

} // namespace
