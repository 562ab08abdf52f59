/*
 * Loads a particle collection and a scene from XML files written into a temporary folder, through
 * a content manager whose processors build nodes with the engine's node factory. The fixture
 * mounts the folder as an archive, then writes both files. Tests load them by content type tag and
 * check three things. The factory makes each particle node type by name. A ParticleSystemNode in
 * the scene picks up its emitter's settings from the collection. A SpawnerNode gets its templates
 * only once its scene opens in a SceneManager, and saving the scene writes none of the children it
 * spawned.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/EngineServices.h"
#include "engine/io/ContentManager.h"
#include "engine/io/VirtualFileSystem.h"
#include "engine/scene/NodeFactory.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/ui/ParticleSystemNode.h"
#include "engine/ui/SpawnerNode.h"
#include "headless/io/TempFolder.h"
#include "headless/scene/SceneXmlFixtures.h"
#include "ui/ParticleServices.h"

namespace {

// One point emitter named Sparks, with a minimum and maximum of 100 particles per second.
constexpr const char* kCollectionXml = R"(<?xml version="1.0"?>
<ParticleCollection>
	<ParticleEmitter Type="PointEmitter">
		<Properties>
			<stringw Name="Name" Value="Sparks" />
			<vector2d Name="PPSRange" Value="100;100" />
		</Properties>
	</ParticleEmitter>
</ParticleCollection>
)";

// A root with two children: a global particle system at (40, 30) that names the Sparks emitter,
// and a spawner whose template is Star and whose spawned objects get the name Spawned.
constexpr const char* kScene = R"(<?xml version="1.0"?>
<SceneNode Type="SceneNode">
	<SceneNode Type="ParticleSystemNode">
		<Properties>
			<string Name="Name" Value="Fire" />
			<vector3d Name="Position" Value="40;30;0" />
			<bool Name="Global" Value="true" />
			<stringw Name="EmitterName" Value="Sparks" />
		</Properties>
	</SceneNode>
	<SceneNode Type="SpawnerNode">
		<Properties>
			<string Name="Name" Value="Stars" />
			<stringw Name="ObjTemplate" Value="Star" />
			<properties Name="ObjectsProperties">
				<string Name="Name" Value="Spawned" />
			</properties>
		</Properties>
	</SceneNode>
</SceneNode>
)";

// Keeps only code units below 0x80, so the saved XML can be searched with std::string; any other
// character is dropped, not replaced.
std::string plainText(const std::u16string& text) {
    std::string plain;
    for (const char16_t unit : text) {
        if (unit < 0x80)
            plain += char(unit);
    }
    return plain;
}

// Collections and scene files read through the engine's processors from a temporary folder.
class ParticleSceneFileTest : public ParticleServicesTest {
protected:
    ParticleSceneFileTest() {
        files->addArchive(folder.wide(), nullptr);
        write("levels/common/ParticleCollection.xml", kCollectionXml);
        write("scenes/Effects.qscn", kScene);
    }

    void write(const std::string& name, const char* text) {
        // Creates the parent folders first, since the paths have subfolders that the temporary
        // folder does not have.
        std::filesystem::create_directories((folder.path() / name).parent_path());
        std::ofstream(folder.path() / name, std::ios::binary) << text;
    }

    template <typename Node>
    Node* child(BaseNode& scene, const char* name) {
        BaseNode* found = scene.findChild(CNameId(CString(name)), 1);
        // Returns null when no child has the name or it is not of kind Node, so a wrong type fails
        // the test's null check instead of being cast.
        return found != nullptr && found->isKindOf(Node::kTypeId) ? static_cast<Node*>(found)
                                                                  : nullptr;
    }

    TempFolder folder;
    // Members are built in declaration order, so the folder and the file system exist before the
    // processors and the manager that are built from them.
    CRefPointer<IVirtualFileSystem> files{new CVirtualFileSystem};
    CRefPointer<CContentProcessorsManager> processors{new CContentProcessorsManager(
        {{}, {}, files, CEngineServices::instance()->getNodeFactoryReference()})};
    CRefPointer<CContentManager> manager{new CContentManager({}, files, processors)};
};

TEST_F(ParticleSceneFileTest, TheEngineMakesTheParticleNodesByName) {
    const CNodeFactory* factory = CEngineServices::instance()->getNodeFactory();
    ASSERT_NE(factory, nullptr);
    // Each node type is created from its type name, with an empty content key.
    EXPECT_EQ(factory->createNode(u"ParticleSystemNode", CContentKey())->getTypeId(),
              ParticleSystemNode::kTypeId);
    EXPECT_EQ(factory->createNode(u"SpawnerNode", CContentKey())->getTypeId(),
              SpawnerNode::kTypeId);
    EXPECT_EQ(factory->createNode(u"SceneNode", CContentKey())->getTypeId(), SceneNode::kTypeId);
}

TEST_F(ParticleSceneFileTest, AParticleSystemInASceneFindsItsEmitterInACollectionFile) {
    // The collection is loaded before the scene, so the name Sparks is known when the scene's
    // particle node reads it.
    const CRefPointer<CContent> collection =
        manager->load(contentType("prtc"), u"levels/common/ParticleCollection.xml", false);
    ASSERT_TRUE(collection);
    const CRefPointer<CContent> loaded =
        manager->load(contentType("snod"), u"scenes/Effects.qscn", false);
    ASSERT_TRUE(loaded);
    auto& scene = static_cast<BaseNode&>(*loaded);
    ParticleSystemNode* fire = child<ParticleSystemNode>(scene, "Fire");
    ASSERT_NE(fire, nullptr);
    ASSERT_NE(fire->getEmitter(), nullptr);
    EXPECT_EQ(fire->getEmitter()->getPpsRange(), CVector2d(100, 100));
    // The node gets the collection's 100-per-second range but does not hold the cached emitter
    // itself.
    EXPECT_NE(fire->getEmitter(),
              manager->find(contentType("pemt"), CContentKey(manager.get(), u"Sparks")));
    EXPECT_TRUE(fire->isGlobal());

    // Global: the first particles start where the node is, not at the scene's origin.
    RenderList list;
    // The render pass comes before the emitter's first tick; 10 ms at 100 per second then gives
    // exactly one particle.
    scene.collectDrawables(list);
    fire->getEmitter()->OnUpdate(10);
    ASSERT_EQ(fire->getParticles().size(), 1u);
    EXPECT_EQ(fire->getParticles()[0].x, 40);
    EXPECT_EQ(fire->getParticles()[0].y, 30);
}

TEST_F(ParticleSceneFileTest, ASpawnerTakesItsTemplatesFromItsManagerAndSavesNoGhosts) {
    const CRefPointer<CContent> loaded =
        manager->load(contentType("snod"), u"scenes/Effects.qscn", false);
    ASSERT_TRUE(loaded);
    auto* scene = static_cast<SceneNode*>(loaded.get());
    SpawnerNode* stars = child<SpawnerNode>(*scene, "Stars");
    ASSERT_NE(stars, nullptr);
    // Loading alone gives the spawner no templates.
    EXPECT_EQ(stars->getTemplateCount(), 0u);

    CRefPointer<SceneManager> scenes(new SceneManager(CContentKey(), nullptr, nullptr));
    CRefPointer<TemplateCollectionNode> templates(
        new TemplateCollectionNode(CContentKey(), nullptr, nullptr));
    // A child named Star under the template collection matches the spawner's ObjTemplate.
    CRefPointer<BaseNode>(new BaseNode(CContentKey(), templates.get(), nullptr))
        ->setName(CNameId(CString("Star")));
    templates->OnLoaded();
    scenes->setTemplateCollection(templates.get());
    // Opening the scene in a manager that has the template collection is what fills the spawner's
    // templates.
    scenes->openScene(scene, CNameId());
    EXPECT_EQ(stars->getTemplateCount(), 1u);

    // The two spawned children take their name from ObjectsProperties.
    stars->spawn(2);
    ASSERT_EQ(stars->getChildCount(), 2u);
    EXPECT_EQ(stars->getChild(0)->getName(), CNameId(CString("Spawned")));
    XmlCapture capture;
    scene->saveToXml(capture.writer());
    const std::string saved = plainText(capture.text());
    const size_t spawner = saved.find("<SceneNode Type=\"SpawnerNode\">");
    ASSERT_NE(spawner, std::string::npos);
    // No SceneNode element follows the spawner's own tag, so the spawned children are not saved,
    // while the name Spawned still appears through the saved ObjectsProperties.
    EXPECT_EQ(saved.find("<SceneNode", spawner + 1), std::string::npos) << saved;
    EXPECT_NE(saved.find("Spawned"), std::string::npos);
}

} // namespace
