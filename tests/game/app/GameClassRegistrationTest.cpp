/*
 * Checks that the game's scene classes reach the node factory in two stages. The start-up itself
 * registers the debug statistics, logos and intro scenes, and registerGameClasses adds the rest,
 * such as the main menu. Each test runs on a GameHarness started on the content set plus an
 * "extra" folder, into which SetUp writes a loose scene that names an unregistered class. Scenes
 * are loaded through the content manager's "snod" type. The factory is probed by creating nodes by
 * class name, where a null result means the class is not registered.
 */
#include "game/app/GameClassRegistration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/EngineServices.h"
#include "engine/core/Utf.h"
#include "engine/io/ContentManager.h"
#include "engine/io/DiskInputFile.h"
#include "engine/io/VirtualFilesReaderQca.h"
#include "engine/io/XmlTextReader.h"
#include "engine/scene/NodeFactory.h"
#include "engine/scene/SceneNode.h"
#include "game/app/ContentArchivePassword.h"
#include "headless/game/app/GameHarness.h"

namespace {

class GameClassRegistrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The file has to exist before game.start, which is given the extra folder, so that the
        // load below finds it as scenes/Loose.qscn.
        const std::filesystem::path file = game.contentBase() / "extra" / "scenes" / "Loose.qscn";
        std::filesystem::create_directories(file.parent_path());
        // A root with two children, one of a game class and one of an engine class, so that the
        // loader's handling of an unknown type shows in the child count.
        std::ofstream(file) << "<SceneNode Type=\"SceneNode\"><SceneNode Type=\"GClientNode\"/>"
                               "<SceneNode Type=\"BaseNode\"/></SceneNode>";
        ASSERT_TRUE(game.start(u"extra"));
    }

    // The loaded content is cast to BaseNode without a check, so the file must hold a scene node.
    CRefPointer<BaseNode> load(const char16_t* file) const {
        const CRefPointer<CContent> loaded =
            game.application().getContentManager()->load(contentType("snod"), file, true);
        return CRefPointer<BaseNode>::share(static_cast<BaseNode*>(loaded.get()));
    }

    GameHarness game;
};

TEST_F(GameClassRegistrationTest, SceneFilesMakeGameClassesOnlyOnceTheyAreRegistered) {
    // Loaded scenes stay cached as they were made, so each file is loaded once here.
    const CRefPointer<BaseNode> early = load(u"scenes/SelectPlayerScene.qscn");
    ASSERT_TRUE(early);
    // This load comes before registerGameClasses, so the root gets its Type and not its game
    // class.
    EXPECT_EQ(early->getTypeName(), CStringW(u"SceneNode")) << "its engine type instead";
    const CRefPointer<BaseNode> loose = load(u"scenes/Loose.qscn");
    ASSERT_TRUE(loose);
    // GClientNode is not registered yet, so only the BaseNode child remains and the loader logs
    // the unknown type.
    EXPECT_EQ(loose->getChildCount(), 1u) << "a node of an unknown class is left out";
    EXPECT_NE(game.logText().find("Unknown node type: GClientNode"), std::string::npos);

    registerGameClasses();
    const CRefPointer<BaseNode> menu = load(u"scenes/MainMenuScene.qscn");
    EXPECT_EQ(menu->getTypeName(), CStringW(u"GMainMenuScene"));
    // Each type id the menu answers to through isKindOf, down to 0; 1104 is an id it does not
    // derive from.
    for (uint32_t kind : {1103u, 1100u, 6u, 5u, 0u})
        EXPECT_TRUE(menu->isKindOf(kind)) << kind;
    EXPECT_FALSE(menu->isKindOf(1104));
}

TEST_F(GameClassRegistrationTest, TheStartUpRegistersTheDebugStatisticsLogosAndIntroScenes) {
    // There is no registerGameClasses call here, so these three classes are in the factory from
    // game.start alone.
    CNodeFactory& factory = *CEngineServices::instance()->getNodeFactory();
    struct Case {
        const char16_t* name;
        uint32_t id;
    };
    for (const Case& c : {Case{u"GDebugStatsScene", 1000}, Case{u"GLogosScene", 1101},
                          Case{u"GIntroScene", 1102}}) {
        const CRefPointer<BaseNode> scene = factory.createNode(c.name, CContentKey());
        ASSERT_TRUE(scene);
        EXPECT_EQ(scene->getTypeId(), c.id);
        for (uint32_t kind : {1100u, 6u, 5u, 0u})
            EXPECT_TRUE(scene->isKindOf(kind)) << kind;
    }
    // GMainMenuScene is not among them, so creating it yields null.
    EXPECT_FALSE(factory.createNode(u"GMainMenuScene", CContentKey()));
}

// Every scene file of the content set, loaded through the node factory once the game's
// classes are registered: each root is of its game class when that class is registered (of
// its engine type until then), and no node names a class nobody knows.
TEST_F(GameClassRegistrationTest, EveryContentSceneFileLoadsThroughTheFactory) {
    registerGameClasses();
    const CRefPointer<CVirtualFilesReaderQca> archive(new CVirtualFilesReaderQca(
        createDiskInputFile(utf8ToUtf16(VELMORA_CONTENT_ARCHIVE)).get(), kContentArchivePassword));
    const CNodeFactory& factory = *CEngineServices::instance()->getNodeFactory();
    int files = 0;
    // Reading the raw archive rather than going through the content manager means every entry is
    // visited.
    for (uint32_t i = 0; i < archive->entryCount(); ++i) {
        const CStringW name = archive->entryAt(i)->name;
        const std::string file = utf16ToUtf8(name.c_str()).c_str();
        // Entries shorter than the five-character suffix are skipped first, because compare throws
        // std::out_of_range when size() - 5 wraps past the end.
        if (file.size() < 5 || file.compare(file.size() - 5, 5, ".qscn") != 0)
            continue;
        const CRefPointer<CXmlTextReader> root(new CXmlTextReader(archive->openEntry(name).get()));
        // Steps past the XML declaration and any other non-element nodes, so the attributes below
        // come from the root element.
        while (root->readNext() && root->nodeKind() != CXmlTextReader::kElement) {
        }
        const CStringW gameClass = root->getAttribute(u"ClassOverride");
        // A class counts as registered only when it is named and the factory can make it. For
        // example, a root with ClassOverride GMainMenuScene must load as GMainMenuScene, and a
        // root without one must load as its Type.
        const bool registered =
            !gameClass.isEmpty() && factory.createNode(gameClass, CContentKey());
        const CRefPointer<BaseNode> scene = load(name.c_str());
        ASSERT_TRUE(scene) << file;
        EXPECT_EQ(scene->getTypeName(), registered ? gameClass : root->getAttribute(u"Type"))
            << file;
        ++files;
    }
    EXPECT_GT(files, 0);
    // The log holds no problems at all, so no node in any file named an unknown class.
    EXPECT_EQ(game.logProblems(), "");
}

} // namespace
