/*
 * Tests GQueueBoxEffectNode, which moves and fades a Note sprite child on the scene's clock: when
 * it starts, how it fades and ends, the path the note takes and which picture it is given. The
 * note helper builds a node with a SpriteNode named Note, calls OnLoaded, then sets LifeTime and
 * DisappearTime through the property table. draw() is the drawing pass that starts an idle node.
 * Picture loading is checked twice: once with a content manager that finds nothing, and once
 * through a real harness whose archive holds generated scene text, matching each note's picture
 * against a second generator seeded like the engine's.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/core/EngineServices.h"
#include "engine/core/PropertyDataScalars.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Utf.h"
#include "engine/io/ContentManager.h"
#include "engine/io/ContentProcessorsManager.h"
#include "engine/io/VirtualFileSystem.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/SpriteNode.h"
#include "engine/video/textures/AtlasTexture.h"
#include "game/app/GameClassRegistration.h"
#include "game/effects/QueueBoxEffectNode.h"
#include "headless/game/app/GameHarness.h"
#include "tests/game/effects/EffectFixture.h"

// Music notes rising from the queue box.
namespace {

class QueueBoxEffectNodeTest : public EffectTest {
protected:
    // The Note child is added before OnLoaded is called, the order every test here keeps; the
    // plain case below shows that a Note that is not a sprite leaves getNote null.
    CRefPointer<GQueueBoxEffectNode> note(int32_t lifeTime, int32_t disappearTime) {
        CRefPointer<GQueueBoxEffectNode> node = make<GQueueBoxEffectNode>();
        make<SpriteNode>(node.get())->setName(name("Note"));
        node->OnLoaded();
        set(*node, "LifeTime", makeIntProperty(lifeTime));
        set(*node, "DisappearTime", makeIntProperty(disappearTime));
        return node;
    }
};

TEST_F(QueueBoxEffectNodeTest, ANoteThatIsHiddenOrHasNoNoteSpriteNeverStarts) {
    const CRefPointer<GQueueBoxEffectNode> bare = make<GQueueBoxEffectNode>();
    const CRefPointer<GQueueBoxEffectNode> plain = make<GQueueBoxEffectNode>();
    make<BaseNode>(plain.get())->setName(name("Note"));
    plain->OnLoaded();
    const CRefPointer<GQueueBoxEffectNode> hidden = note(2000, 1000);
    hidden->setVisible(false);
    // Of the three, only hidden has a sprite named Note, and being invisible it is passed over
    // too.
    draw();
    EXPECT_EQ(bare->getScheduler(), nullptr);
    EXPECT_EQ(plain->getNote(), nullptr) << "not a sprite";
    EXPECT_EQ(plain->getScheduler(), nullptr);
    EXPECT_EQ(hidden->getScheduler(), nullptr);
    hidden->setVisible(true);
    draw();
    EXPECT_NE(hidden->getScheduler(), nullptr) << "shown, it flies at the next drawing pass";

    // Taking the note away makes a running node stop at its next tick.
    hidden->removeChild(hidden->getNote());
    tick(30);
    EXPECT_EQ(hidden->getScheduler(), nullptr) << "its note has gone";
}

// With every range at (0, 0) the note stays at the node's origin and fades over the last
// DisappearTime ms; a placed note then hides, one made by code goes.
TEST_F(QueueBoxEffectNodeTest, ItFadesAtTheEndAndHidesOrGoes) {
    struct Case {
        int32_t disappearTime;
        bool internal;
        uint32_t alphaAt1500;
    };
    // alphaAt1500 is read at 1500 ms of a 2000 ms life: with DisappearTime 1000 the fade began at
    // 1000 ms and is halfway, half of 255 reading as 128; with 0 no fade has begun.
    const Case cases[] = {{1000, false, 128}, {1000, true, 128}, {0, false, 255}};
    for (const Case& c : cases) {
        const CRefPointer<GQueueBoxEffectNode> node = note(2000, c.disappearTime);
        node->setInternal(c.internal);
        draw();
        // Thirty steps of 50 ms reach 1500 ms.
        tick(50, 30);
        EXPECT_EQ(node->getNote()->getPosition(), CVector3d());
        EXPECT_EQ(node->getTintColor().getAlpha(), c.alphaAt1500) << c.disappearTime;
        // Nine more reach 1950 ms with the node still alive; the tenth, at 2000 ms, ends its life.
        tick(50, 9);
        EXPECT_EQ(node->getParent() != nullptr, true);
        tick(50);
        EXPECT_EQ(node->getScheduler(), nullptr);
        if (c.internal) {
            EXPECT_EQ(node->getParent(), nullptr) << "made by code, it goes";
            continue;
        }
        EXPECT_EQ(node->getParent(), scene.get());
        EXPECT_FALSE(node->isVisible()) << "placed, it hides";
        // Ending also puts a placed note's alpha back to full.
        EXPECT_EQ(node->getTintColor().getAlpha(), 255u);
        // Taken out of the scene before the next case adds its own node.
        scene->removeChild(node.get());
    }
}

TEST_F(QueueBoxEffectNodeTest, TheNoteDriftsWhileItCirclesOnAGrowingEllipse) {
    // Every range set below has equal ends, so whatever the generator draws, the note gets exactly
    // those values: x speed 10, y acceleration -20, an ellipse of 5 by 4 whose y size grows by 2
    // each second, and 90 degrees each second.
    const CRefPointer<GQueueBoxEffectNode> node = note(5000, 1000);
    set(*node, "VelocityXRange", makeVector2dProperty({10, 10}));
    set(*node, "AccelYRange", makeVector2dProperty({-20, -20}));
    set(*node, "EllipseSizeXRange", makeVector2dProperty({5, 5}));
    set(*node, "EllipseSizeYRange", makeVector2dProperty({4, 4}));
    set(*node, "EllipseYVelRange", makeVector2dProperty({2, 2}));
    set(*node, "AngularVelocityRange", makeVector2dProperty({90, 90}));
    draw();
    // At the start the angle is 90 degrees, so the ellipse term is (5 cos 90, 4 sin 90) = (0, 4)
    // and the drifting base is still at the origin.
    const CVector3d start = node->getNote()->getPosition();
    EXPECT_NEAR(start.x, 0, 1e-5);
    EXPECT_NEAR(start.y, 4, 1e-5) << "at 90 degrees";
    tick(50, 20);
    // 1 s: base (10, -10.5) (the acceleration adds to the speed before the step), angle 180,
    // ellipse (5, 6).
    const CVector3d at = node->getNote()->getPosition();
    // At 1 s the angle is 180 degrees, so the ellipse adds 5 cos 180 = -5 to x; the drift gives
    // 10, so x is 5.
    EXPECT_NEAR(at.x, 10 - 5, 1e-3);
    // Speed is updated before position: after k steps of 50 ms the y speed is -k, so y is -0.05
    // times (1 + 2 + ... + 20) = -0.05 × 210 = -10.5; the ellipse adds 6 sin 180 = 0.
    EXPECT_NEAR(at.y, -10.5f, 1e-3);
}

TEST_F(QueueBoxEffectNodeTest, APictureThatDoesNotLoadLeavesTheNoteAsItWas) {
    // A virtual file system with nothing mounted, so a picture lookup through this content manager
    // finds no file.
    CRefPointer<IVirtualFileSystem> files(new CVirtualFileSystem);
    CRefPointer<CContentProcessorsManager> processors(
        new CContentProcessorsManager({{}, {}, files, {}}));
    CRefPointer<CContentManager> content(new CContentManager({}, files, processors));
    const CRefPointer<GQueueBoxEffectNode> node(
        new GQueueBoxEffectNode(CContentKey(content.get(), u"notes.qscn"), scene.get(), nullptr));
    const CRefPointer<SpriteNode> sprite = make<SpriteNode>(node.get());
    sprite->setName(name("Note"));
    // An image set before drawing, which must still be there after the failed load.
    const CRefPointer<CAtlasTexture> image(
        new CAtlasTexture(CContentKey(), nullptr, CRect(0, 0, 1, 1), {}, {}));
    sprite->setImage(image.get());
    node->OnLoaded();
    testing::internal::CaptureStdout();
    draw();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(node->getScheduler(), nullptr);
    EXPECT_EQ(sprite->getImage(), image.get());
    // Only the folder prefix of the warning is checked, since which picture is named depends on
    // the generator.
    EXPECT_NE(log.find("WRN: Queue note picture missing: levels/common/Locations/QueueBox/"
                       "MusicParticles/"),
              std::string::npos)
        << log;
}

// The pictures, loaded through the content manager from the built archive: blue or green by
// the generator's first value, one of six by its second.
TEST(QueueBoxNotePictureTest, EachNoteGetsOneOfTheTwelvePicturesTheGeneratorPicks) {
    GameHarness game;
    // The generated file goes under the harness's extra content folder, which becomes
    // scenes/Notes.qscn once the game starts on it.
    const std::filesystem::path file = game.contentBase() / "extra" / "scenes" / "Notes.qscn";
    std::filesystem::create_directories(file.parent_path());
    std::string notes;
    for (int i = 0; i < 8; ++i)
        notes += "<SceneNode Type=\"BaseNode\" ClassOverride=\"GQueueBoxEffectNode\">"
                 "<SceneNode Type=\"SpriteNode\"><Properties><string Name=\"Name\" "
                 "Value=\"Note\"/></Properties></SceneNode></SceneNode>";
    // Eight notes, each a BaseNode overridden to GQueueBoxEffectNode, with a SpriteNode child
    // named Note.
    std::ofstream(file) << "<SceneNode Type=\"SceneNode\">" << notes << "</SceneNode>";
    ASSERT_TRUE(game.start(u"extra"));
    // Registered before loading, since each scene node names a game class in ClassOverride.
    registerGameClasses();
    const CRefPointer<CContent> loaded = game.application().getContentManager()->load(
        contentType("snod"), u"scenes/Notes.qscn", true);
    auto* scene = static_cast<SceneNode*>(loaded.get());
    ASSERT_TRUE(scene);
    const CRefPointer<CScheduler> clock(new CScheduler());
    // The loaded scene gets a clock of the test's own and is set as its own scene before it is
    // drawn.
    scene->setClock(clock.get());
    scene->setScene(nullptr, scene);

    // A second generator seeded 3, like the engine's, replays its draws: each note takes two
    // values in child order, the low bit of the first picking Blue or Green, the second modulo 6
    // picking Particle01 to Particle06.
    CRandom reference;
    reference.seed(3);
    CEngineServices::instance()->getRandom()->seed(3);
    RenderList list;
    scene->collectDrawables(list);
    std::set<std::string> colours;
    for (uint32_t i = 0; i < scene->getChildCount(); ++i) {
        const auto* node = static_cast<GQueueBoxEffectNode*>(scene->getChild(i));
        const std::string colour = (reference.nextMwc() & 1u) != 0 ? "Blue" : "Green";
        const std::string picture = "levels/common/Locations/QueueBox/MusicParticles/" + colour +
                                    "/Particle0" + std::to_string(reference.nextMwc() % 6 + 1) +
                                    ".png";
        ASSERT_NE(node->getNote()->getImage(), nullptr) << picture;
        EXPECT_EQ(utf16ToUtf8(node->getNote()->getImage()->getContentName().c_str()).c_str(),
                  picture);
        EXPECT_NE(node->getNote()->getImage()->getPage(), nullptr);
        colours.insert(colour);
    }
    // With eight notes, both colours must appear.
    EXPECT_EQ(colours.size(), 2u);
    scene->removeAllChildren();
    EXPECT_EQ(game.logProblems(), "");
}

} // namespace
