/*
 * Tests reading and writing scene files through the node factory. It covers choosing a node type
 * from ClassOverride or Type, including other files by File, refusing self-inclusion, States
 * blocks, and that saved text reproduces the loaded text. Scene text is added to an in-memory file
 * set and loaded by path, and saved output is captured as UTF-16 XML. The helpers turn that output
 * into plain ASCII lines for exact comparison, and read golden files from the source tree.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/scene/ControlNode.h"
#include "engine/scene/KeyFrame.h"
#include "engine/scene/NodeState.h"
#include "engine/scene/SceneNode.h"
#include "headless/scene/SceneFileFixtures.h"
#include "headless/scene/SceneXmlFixtures.h"
#include "tests/scene/SceneTestNodes.h"

namespace {

// A game scene class that files can ask for by ClassOverride.
class GameScene : public NodeClass<GameScene, SceneNode> {
public:
    // Unique type id for the factory; the test checks that the loaded root reports it.
    static constexpr uint32_t kTypeId = 4101;
    static constexpr const char16_t* kTypeName = u"GameScene";
    using NodeClass::NodeClass;
};

std::string readFixture(const char* name) {
    // The path is built from the VANTOR_SOURCE_DIR build macro. A missing file leaves the stream
    // empty and yields an empty string, which the round-trip test asserts against.
    std::ifstream in(std::filesystem::path(VANTOR_SOURCE_DIR) / "tests" / "scene" / "fixtures" /
                         name,
                     std::ios::binary);
    std::stringstream text;
    // Reads the whole file in binary mode, so carriage returns survive and are stripped by the
    // caller.
    text << in.rdbuf();
    return text.str();
}

// The writer's UTF-16 text as UTF-8 without the byte-order mark and without carriage returns.
std::string asPlainText(const std::u16string& text) {
    std::string plain;
    for (char16_t unit : text) {
        if (unit != u'\r' && unit != 0xFEFF)
            plain += unit < 0x80 ? char(unit) : '?';
    }
    return plain;
}

std::string savedText(BaseNode& node) {
    XmlCapture capture;
    // The header is written first, so saved text begins with the XML declaration line.
    capture.writer().writeHeader();
    node.saveToXml(capture.writer());
    return asPlainText(capture.text());
}

TEST(SceneFileTest, TypesComeFromClassOverrideWhenItIsRegisteredElseFromType) {
    SceneFiles scenes;
    // Registered before loading, so ClassOverride="GameScene" can find it.
    scenes.factory->registerNodeType(u"GameScene", &createNodeOf<GameScene>);
    scenes.files->add(u"game.qscn",
                      "<SceneNode Type=\"SceneNode\" ClassOverride=\"GameScene\">"
                      "<SceneNode Type=\"ControlNode\" ClassOverride=\"Missing\"/>"
                      "<SceneNode Type=\"Missing\"><Properties><string Name=\"Name\" "
                      "Value=\"lost\"/></Properties><SceneNode Type=\"BaseNode\"/></SceneNode>"
                      "<SceneNode Type=\"BaseNode\"><Properties><string Name=\"Name\" "
                      "Value=\"last\"/></Properties></SceneNode>"
                      "</SceneNode>");
    const CRefPointer<BaseNode> game = scenes.load(u"game.qscn");
    ASSERT_TRUE(game);
    EXPECT_EQ(game->getTypeId(), GameScene::kTypeId);
    // The child of unknown type is dropped together with its properties and its own BaseNode
    // child.
    EXPECT_EQ(game->getName(), CNameId()); // the unknown child's properties stayed with it
    // Two children remain: the control and the node named "last".
    ASSERT_EQ(game->getChildCount(), 2u);
    // An override that is not registered falls back to the Type attribute.
    EXPECT_EQ(game->getChild(0)->getTypeId(), ControlNode::kTypeId);
    EXPECT_EQ(game->getChild(1)->getName(), nameId("last"));
    // The class made is saved under its own name.
    EXPECT_NE(savedText(*game).find("<SceneNode Type=\"GameScene\">"), std::string::npos);

    scenes.files->add(u"plain.qscn", "<SceneNode Type=\"SceneNode\" ClassOverride=\"Nope\"/>");
    // The same fallback applies at the root.
    EXPECT_EQ(scenes.load(u"plain.qscn")->getTypeId(), SceneNode::kTypeId);
    scenes.files->add(u"unknown.qscn", "<SceneNode Type=\"Nope\"><SceneNode Type=\"BaseNode\"/>"
                                       "</SceneNode>");
    // An unknown Type at the root fails the whole load, even with a known child inside.
    EXPECT_FALSE(scenes.load(u"unknown.qscn"));
}

TEST(SceneFileTest, RegisteringANameAgainKeepsTheFirstType) {
    SceneFiles scenes;
    // SceneNode is already registered, so this second registration has no effect.
    scenes.factory->registerNodeType(u"SceneNode", &createNodeOf<GameScene>);
    const CRefPointer<BaseNode> node = scenes.factory->createNode(u"SceneNode", CContentKey());
    EXPECT_EQ(node->getTypeId(), SceneNode::kTypeId);
    // Type names are matched case-sensitively.
    EXPECT_FALSE(scenes.factory->createNode(u"sceneNode", CContentKey()));
}

TEST(SceneFileTest, IncludedFilesGiveIndependentTrees) {
    SceneFiles scenes;
    // Included paths resolve next to the including file, so "button.qscn" is read from scenes/.
    // The missing include is dropped, leaving two children.
    scenes.files->add(u"scenes/menu.qscn", "<SceneNode Type=\"SceneNode\">"
                                           "<SceneNode File=\"button.qscn\"/>"
                                           "<SceneNode File=\"button.qscn\"/>"
                                           "<SceneNode File=\"missing.qscn\"/>"
                                           "</SceneNode>");
    scenes.files->add(u"scenes/button.qscn",
                      "<SceneNode Type=\"ControlNode\"><SceneNode Type=\"BaseNode\"/></SceneNode>");
    const CRefPointer<BaseNode> menu = scenes.load(u"scenes/menu.qscn");
    const CRefPointer<BaseNode> alone = scenes.load(u"scenes/button.qscn");
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->getChildCount(), 2u);
    BaseNode* first = menu->getChild(0);
    BaseNode* second = menu->getChild(1);
    // Each include builds its own tree, distinct from the other include and from a direct load of
    // the same file.
    EXPECT_NE(first, second);
    EXPECT_NE(first, alone.get());
    first->setPosition({5, 5, 5});
    EXPECT_EQ(second->getPosition(), CVector3d(0, 0, 0));
    EXPECT_EQ(alone->getPosition(), CVector3d(0, 0, 0));
    // The included file's child comes along with each copy.
    EXPECT_EQ(second->getChildCount(), 1u);
    // Each request hands out a fresh copy of the cached tree.
    EXPECT_NE(scenes.load(u"scenes/menu.qscn").get(), menu.get());
}

TEST(SceneFileTest, FilesThatIncludeThemselvesAreRefusedWithALogLine) {
    SceneFiles scenes;
    // a includes b and then itself, while b includes a. The test expects a to keep only b, and b
    // to keep only its BaseNode child.
    scenes.files->add(u"a.qscn", "<SceneNode Type=\"SceneNode\"><SceneNode File=\"b.qscn\"/>"
                                 "<SceneNode File=\"a.qscn\"/></SceneNode>");
    scenes.files->add(u"b.qscn", "<SceneNode Type=\"BaseNode\"><SceneNode File=\"a.qscn\"/>"
                                 "<SceneNode Type=\"BaseNode\"/></SceneNode>");
    // The refusal is logged to stdout, so stdout is captured around the load.
    testing::internal::CaptureStdout();
    const CRefPointer<BaseNode> a = scenes.load(u"a.qscn");
    const std::string output = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(a);
    ASSERT_EQ(a->getChildCount(), 1u);
    EXPECT_EQ(a->getChild(0)->getChildCount(), 1u);
    EXPECT_NE(output.find("Scene file includes itself: a.qscn"), std::string::npos);
}

TEST(SceneFileTest, StatesBlocksAndTheirDefaultStateLoad) {
    SceneFiles scenes;
    // The DefaultState property sits inside States. Two states share the name Idle, and the first
    // Idle has an animator of unknown type with a keyframe inside.
    scenes.files->add(u"states.qscn",
                      "<SceneNode Type=\"BaseNode\"><States><Properties>"
                      "<string Name=\"DefaultState\" Value=\"Idle\"/></Properties>"
                      "<State Name=\"Idle\" NextState=\"Walk\"><Animator Type=\"Unknown\">"
                      "<KeyFrame t=\"5\"/></Animator><Animator Type=\"KeyFrame\"/></State>"
                      "<State Name=\"Idle\"/><State Name=\"Walk\"/></States></SceneNode>");
    const CRefPointer<BaseNode> node = scenes.load(u"states.qscn");
    ASSERT_TRUE(node);
    EXPECT_EQ(node->getDefaultState(), nameId("Idle"));
    // Two states: the duplicate Idle is not added.
    EXPECT_EQ(node->getStates().size(), 2u);
    NodeState* idle = node->findState(nameId("Idle"));
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->getNextState(), nameId("Walk")); // the first of two states of a name
    ASSERT_EQ(idle->getAnimatorCount(), 1u);         // the unknown type is passed over
    // Only the KeyFrame animator is kept; the unknown one is skipped together with its keyframe.
    EXPECT_NE(asKeyFrame(idle->getAnimator(0)), nullptr);
}

TEST(SceneFileTest, SavingThenLoadingGivesTheSameText) {
    SceneFiles scenes;
    const std::string golden = readFixture("RoundTrip.qscn");
    ASSERT_FALSE(golden.empty());
    scenes.files->add(u"round.qscn", golden);
    const CRefPointer<BaseNode> tree = scenes.load(u"round.qscn");
    ASSERT_TRUE(tree);
    std::string expected;
    // Carriage returns are removed so the comparison holds for a golden file checked out with CRLF
    // line endings.
    for (char c : golden) {
        if (c != '\r')
            expected += c;
    }
    EXPECT_EQ(savedText(*tree), expected);
}

TEST(SceneFileTest, ATreeOfDefaultsSavesOnlyTypesAndTheControlsFocusFlag) {
    SceneFiles scenes;
    const CRefPointer<BaseNode> root(new BaseNode(CContentKey(), nullptr, nullptr));
    // Passing root as parent makes the control a child of root.
    const CRefPointer<ControlNode> control(new ControlNode(CContentKey(), root.get(), nullptr));
    // Tabs indent each level. The control writes IsFocusOnHover even at its default, the only
    // property in this tree that does.
    EXPECT_EQ(savedText(*root), "<?xml version=\"1.0\"?>\n"
                                "<SceneNode Type=\"BaseNode\">\n"
                                "\t<SceneNode Type=\"ControlNode\">\n"
                                "\t\t<Properties>\n"
                                "\t\t\t<bool Name=\"IsFocusOnHover\" Value=\"false\" />\n"
                                "\t\t</Properties>\n"
                                "\t</SceneNode>\n"
                                "</SceneNode>\n");
}

} // namespace
