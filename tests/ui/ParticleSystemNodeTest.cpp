/*
 * Tests ParticleSystemNode: it takes an emitter by its published name and a texture, ages its
 * particles, draws them as quads in one call with its own material, pre-generates particles, saves
 * and loads its settings, clones, and joins and leaves the scene clock. The fixture publishes two
 * PointEmitters in a content manager's cache and makes an atlas texture over a fake 64 x 32 page.
 * Its driver records each draw with the world matrix set at that moment. A render pass runs
 * through collect, which fills a RenderList; draw then renders each entry on that driver. A
 * subclass puts a node in an open scene so tests can move the scene clock frame by frame.
 */
#include "engine/ui/ParticleSystemNode.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Properties.h"
#include "engine/core/PropertyDataContent.h"
#include "engine/core/PropertyDataScalars.h"
#include "engine/core/PropertyDataStrings.h"
#include "engine/io/ContentManager.h"
#include "engine/io/VirtualFileSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/PointEmitter.h"
#include "engine/video/image/ColorFormat.h"
#include "headless/video/RecordingRenderDriver.h"
#include "ui/ParticleServices.h"

namespace {

// Records the world matrix each draw is made with.
class WorldRecordingDriver : public RecordingRenderDriver {
public:
    // Only the world slot is kept; matrices for other slots are ignored.
    void setMatrix(uint32_t slot, const CMatrix4& matrix) override {
        if (slot == TRANSFORM_WORLD)
            world = matrix;
    }

    void drawPrimitives(const void* vertices, uint32_t vertexCount, const void* indices,
                        uint32_t primitiveCount, uint32_t vertexType, uint32_t indexType,
                        uint32_t primitiveType) override {
        // Stores the world matrix current at each draw, so worlds[i] pairs with draws[i].
        worlds.push_back(world);
        RecordingRenderDriver::drawPrimitives(vertices, vertexCount, indices, primitiveCount,
                                              vertexType, indexType, primitiveType);
    }

    CMatrix4 world;
    std::vector<CMatrix4> worlds;
};

CVector2d translationOf(const CMatrix4& matrix) {
    // Elements 12 and 13 are compared with the node's x and y position, and element 14 with its
    // depth.
    return CVector2d(matrix[12], matrix[13]);
}

// The centre of a drawn quad.
CVector2d centreOf(const std::vector<CVertex>& vertices, uint32_t quad) {
    // Vertices 0 and 2 are opposite corners, so their midpoint is the quad's centre whether or not
    // it is turned.
    const CVertex& a = vertices[4 * quad];
    const CVertex& c = vertices[4 * quad + 2];
    return CVector2d((a.position.x + c.position.x) / 2, (a.position.y + c.position.y) / 2);
}

class ParticleSystemNodeTest : public ParticleServicesTest {
protected:
    ParticleSystemNodeTest() {
        // A 64 x 32 page; the frame is its top right quarter, 32 x 16 pixels.
        page = CRefPointer<CImageTexture>(new CImageTexture(
            CContentKey(), u"page",
            CRefPointer<IDriverTexture>(new FakeDriverTexture(COLOR_FORMAT_A8R8G8B8, 64, 32))
                .get()));
        texture = CRefPointer<CAtlasTexture>(
            new CAtlasTexture(CContentKey(), page, CRect(0.5f, 0, 1, 0.5f), {}, {}));
        // Minimum and maximum are equal, so counts are exact: Sparks births 100 per second and
        // each lives 1000 ms; Slow births 10 per second and each lives 5000 ms.
        publish(u"Sparks", {100, 100}, {1000, 1000});
        publish(u"Slow", {10, 10}, {5000, 5000});
    }

    void publish(const char16_t* name, CVector2d pps, CVector2d lifetime) {
        // The emitter is cached under its published name; nodes find it by a key made from the
        // manager and that name.
        CRefPointer<PointEmitter> emitter(new PointEmitter(CContentKey(manager.get(), u"")));
        emitter->setName(CString(name));
        emitter->setPpsRange(pps);
        emitter->setLifeTimeRange(lifetime);
        manager->addToCacheAs(CContentKey(manager.get(), name), emitter.get());
    }

    // The key carries the manager, which a node needs in order to find a published emitter.
    CRefPointer<ParticleSystemNode> makeNode(BaseNode* parent = nullptr) {
        CRefPointer<ParticleSystemNode> node(
            new ParticleSystemNode(CContentKey(manager.get(), u""), parent, nullptr));
        return node;
    }

    // The node with the emitter and the texture.
    CRefPointer<ParticleSystemNode> makeEffect(const char* emitter, BaseNode* parent = nullptr) {
        CRefPointer<ParticleSystemNode> node = makeNode(parent);
        node->setEmitterName(emitter);
        node->setTexture(texture.get());
        return node;
    }

    // A render pass over the node: what it adds to the render list.
    static RenderList collect(BaseNode& root) {
        RenderList list;
        root.collectDrawables(list);
        return list;
    }

    // A render pass, then each entry drawn.
    void draw(BaseNode& root) {
        for (const Drawable& entry : collect(root))
            entry.node->render(driver.get(), nullptr);
    }

    CRefPointer<IVirtualFileSystem> files{new CVirtualFileSystem};
    CRefPointer<CContentProcessorsManager> processors{
        new CContentProcessorsManager({{}, {}, files, {}})};
    CRefPointer<CContentManager> manager{new CContentManager({}, files, processors)};
    CRefPointer<WorldRecordingDriver> driver{new WorldRecordingDriver()};
    CRefPointer<CImageTexture> page;
    CRefPointer<CAtlasTexture> texture;
};

TEST_F(ParticleSystemNodeTest, AllParticlesAreDrawnInOneCallWithOneQuadEach) {
    CRefPointer<ParticleSystemNode> node = makeEffect("Sparks");
    node->setPosition({100, 50, 7});
    node->setTintColor(CColor(0x80FFFFFF));
    // With no particles yet, a render pass adds nothing.
    EXPECT_EQ(collect(*node).size(), 0u);

    // 100 ms at 100 per second gives 10 particles.
    node->getEmitter()->OnUpdate(100);
    ASSERT_EQ(node->getParticles().size(), 10u);
    // With particles and a texture, the update reports true.
    EXPECT_TRUE(node->OnUpdate(30));
    const RenderList list = collect(*node);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].node, node.get());
    // The render list depth is the node's z position.
    EXPECT_EQ(list[0].depth, 7);

    draw(*node);
    ASSERT_EQ(driver->draws.size(), 1u);
    const RecordingRenderDriver::Draw& drawn = driver->draws[0];
    // Ten quads make 20 triangles from 40 vertices and 60 indices.
    EXPECT_EQ(drawn.primitiveCount, 20u);
    EXPECT_EQ(drawn.primitiveType, uint32_t(PRIMITIVE_TRIANGLES));
    EXPECT_EQ(drawn.vertexType, uint32_t(VERTEX_TYPE_STANDARD));
    ASSERT_EQ(drawn.vertices.size(), 40u);
    EXPECT_EQ(drawn.indices.size(), 60u);
    EXPECT_EQ(drawn.texture, page.get());
    // Born at the node's origin in its own space; the frame is 32 x 16 pixels.
    const float corners[4][2] = {{-16, -8}, {16, -8}, {16, 8}, {-16, 8}};
    for (uint32_t v = 0; v < 4; ++v) {
        EXPECT_EQ(drawn.vertices[v].position.x, corners[v][0]) << v;
        EXPECT_EQ(drawn.vertices[v].position.y, corners[v][1]) << v;
        // Each vertex takes the tint's colour and alpha.
        EXPECT_EQ(drawn.vertices[v].color.value, 0x80FFFFFFu) << v;
    }
    EXPECT_EQ(drawn.vertices[1].texCoord, CVector2d(1, 0));
    // Through the node's transform without its depth, then back to the identity.
    EXPECT_EQ(translationOf(driver->worlds[0]), CVector2d(100, 50));
    EXPECT_EQ(driver->worlds[0][14], 0);
    EXPECT_TRUE(driver->world.isIdentity());

    // The material blends by alpha with vertex alpha, has one trilinear layer, and has no
    // lighting, no smooth shading and no depth write.
    const RenderMaterial& material = driver->applied;
    EXPECT_EQ(material.type, uint32_t(MATERIAL_TRANS_ALPHACH_VERTEXALPHA));
    EXPECT_EQ(material.layerCount, 1u);
    EXPECT_TRUE(material.layers[0].trilinearFilter);
    EXPECT_FALSE(material.lighting);
    EXPECT_FALSE(material.smoothShading);
    EXPECT_FALSE(material.depthWrite);
    EXPECT_EQ(material.depthTest, 0);
}

TEST_F(ParticleSystemNodeTest, GlobalParticlesStayWhereTheyWereBornWhenTheNodeMoves) {
    // Both modes run the same steps: one particle is born with the parent at x 100, and the parent
    // moves to x 200 before the second draw.
    for (const bool global : {false, true}) {
        CRefPointer<BaseNode> parent(new BaseNode(CContentKey(), nullptr, nullptr));
        parent->setPosition({100, 50, 0});
        CRefPointer<ParticleSystemNode> node = makeNode(parent.get());
        node->setGlobal(global);
        node->setEmitterName("Sparks");
        node->setTexture(texture.get());
        // The first render pass places the emitter before it ever ticks.
        collect(*parent);
        // 10 ms at 100 per second gives one particle.
        node->getEmitter()->OnUpdate(10);
        node->OnUpdate(10);
        draw(*parent);
        parent->setPosition({200, 50, 0});
        node->OnUpdate(10);
        draw(*parent);

        ASSERT_EQ(driver->draws.size(), 2u) << global;
        for (int i = 0; i < 2; ++i) {
            const CVector2d world = translationOf(driver->worlds[size_t(i)]);
            const CVector2d centre = centreOf(driver->draws[size_t(i)].vertices, 0);
            // On screen: the particle where it was born, or following its parent.
            const CVector2d onScreen(world.x + centre.x, world.y + centre.y);
            // Screen position is the world translation plus the quad's centre in node space. A
            // global particle stays at 100 in both draws; a local one follows its parent to 200.
            EXPECT_EQ(onScreen, global ? CVector2d(100, 50) : CVector2d(i == 0 ? 100 : 200, 50))
                << global << " draw " << i;
        }
        // Clears the records so the next mode's draws start again at index 0.
        driver->draws.clear();
        driver->worlds.clear();
    }
}

TEST_F(ParticleSystemNodeTest, DeadParticlesAreNotDrawnAndTheGeometryKeepsItsRoom) {
    CRefPointer<ParticleSystemNode> node = makeEffect("Sparks");
    CArray<Particle>& particles = node->getParticles();
    for (uint32_t i = 0; i < 10; ++i) {
        Particle p{};
        p.size = 1;
        // Four die in the next update; one of them has a lifetime of 0 and is never drawn.
        p.lifetime = i % 3 == 0 ? i : 1000;
        particles.append(p);
    }
    // Builds the quads from the array as filled by hand, with no emitter tick.
    node->rebuildGeometry();
    EXPECT_EQ(node->getGeometry().primitiveCount, 20u);

    node->OnUpdate(30);
    // 10 - 4 = 6 particles remain: the buffers keep room for 10 quads, and the triangle count
    // drops to 12.
    EXPECT_EQ(particles.size(), 6u);
    EXPECT_EQ(node->getGeometry().getVertexCount(), 40u);
    EXPECT_EQ(node->getGeometry().getIndexCount(), 60u);
    EXPECT_EQ(node->getGeometry().primitiveCount, 12u);
    draw(*node);
    ASSERT_EQ(driver->draws.size(), 1u);
    EXPECT_EQ(driver->draws[0].primitiveCount, 12u);
}

TEST_F(ParticleSystemNodeTest, WithoutATextureParticlesWaitUnagedAndNothingIsDrawn) {
    CRefPointer<ParticleSystemNode> node = makeNode();
    node->setEmitterName("Sparks");
    // 50 ms at 100 per second gives 5 particles.
    node->getEmitter()->OnUpdate(50);
    ASSERT_EQ(node->getParticles().size(), 5u);
    // Without a texture the update reports false and leaves ages at 0, and a render pass adds
    // nothing.
    EXPECT_FALSE(node->OnUpdate(30));
    EXPECT_EQ(node->getParticles()[0].age, 0);
    EXPECT_EQ(collect(*node).size(), 0u);

    node->setTexture(texture.get());
    // The same update ages particles once the texture is set.
    EXPECT_TRUE(node->OnUpdate(30));
    EXPECT_EQ(node->getParticles()[0].age, 30);
    EXPECT_EQ(collect(*node).size(), 1u);

    // An empty node leaves the clock until the next render pass.
    node->getParticles().truncate(0);
    // With no particles left, the update reports false.
    EXPECT_FALSE(node->OnUpdate(30));
}

TEST_F(ParticleSystemNodeTest, PreGenerationRunsInWholeStepsOnceOnTheFirstVisiblePass) {
    // 10 particles per second over steps of 200 ms: two new ones per step.
    struct Case {
        const char* what;
        int32_t pregen;
        bool byName;
        bool visible;
        bool cloned;
        uint32_t particles;
    };
    // With Slow's 10 per second, 1000 ms is 5 steps of 200 ms, so 10 particles. 250 ms rounds up
    // to 2 steps, so 4. An invisible node pre-generates nothing, and neither does a node whose
    // value came through loadProperties. A clone of that loaded node does pre-generate.
    const Case cases[] = {
        {"set by name", 1000, true, true, false, 10},
        {"a part of a step is a whole step", 250, true, true, false, 4},
        {"invisible", 1000, true, false, false, 0},
        {"loaded", 1000, false, true, false, 0},
        {"a clone of a loaded node", 1000, false, true, true, 10},
    };
    for (const Case& c : cases) {
        CRefPointer<ParticleSystemNode> node = makeEffect("Slow");
        node->setVisible(c.visible);
        if (c.byName) {
            // Sets the value through its property index.
            node->setPropertyByIndex(node->findProperty("PregenTime"), makeIntProperty(c.pregen));
        } else {
            CRefPointer<CProperties> properties(new CProperties());
            properties->addInt("PregenTime", c.pregen);
            // Sets the value the way a loaded file would.
            node->loadProperties(*properties);
        }
        if (c.cloned)
            node = CRefPointer<ParticleSystemNode>::share(
                static_cast<ParticleSystemNode*>(node->clone(nullptr, nullptr).get()));
        collect(*node);
        EXPECT_EQ(node->getParticles().size(), c.particles) << c.what;
        // A second pass must not pre-generate again.
        collect(*node);
        EXPECT_EQ(node->getParticles().size(), c.particles) << c.what << ", second pass";
    }
}

TEST_F(ParticleSystemNodeTest, PreGeneratedParticlesHaveAgedWithTheSteps) {
    CRefPointer<ParticleSystemNode> node = makeEffect("Slow");
    node->setPregenTime(600);
    collect(*node);
    std::vector<int32_t> ages;
    for (const Particle& p : node->getParticles())
        ages.push_back(p.age);
    // 600 ms is three steps with two births each; each pair ages by its own step and every later
    // one, so the oldest pair is 600 ms old and the newest 200 ms.
    EXPECT_EQ(ages, (std::vector<int32_t>{600, 600, 400, 400, 200, 200}));
}

TEST_F(ParticleSystemNodeTest, PreGenerationStopsAfterTenMinutesOfEffectTime) {
    // One birth per second and a lifetime of 1e9 ms, so nothing dies during pre-generation.
    publish(u"Endless", {1, 1}, {1e9f, 1e9f});
    CRefPointer<ParticleSystemNode> node = makeEffect("Endless");
    node->setPregenTime(INT32_MAX);
    collect(*node);
    int32_t oldest = 0;
    for (const Particle& p : node->getParticles())
        oldest = p.age > oldest ? p.age : oldest;
    // A pre-generation time of INT32_MAX is cut off, leaving the oldest particle no more than
    // 600000 ms old.
    EXPECT_GT(oldest, 590000);
    EXPECT_LE(oldest, 600000);
}

TEST_F(ParticleSystemNodeTest, SavesItsSettingsUnderTheirKeysAndLoadsThemBack) {
    CRefPointer<ParticleSystemNode> source = makeEffect("Sparks");
    CRefPointer<CProperties> defaults(new CProperties());
    // A node left at its defaults saves no keys at all.
    makeNode()->saveProperties(*defaults);
    EXPECT_EQ(defaults->getCount(), 0);

    source->setEnabled(false);
    source->setEmitterEnabled(false);
    source->setPregenTime(300);
    source->setGlobal(true);
    CRefPointer<CProperties> saved(new CProperties());
    source->saveProperties(*saved);
    EXPECT_EQ(saved->getStringW("EmitterName"), CStringW(u"Sparks"));
    // The texture is saved under the key ParticleTexture.
    EXPECT_GE(saved->indexOf("ParticleTexture"), 0);
    EXPECT_FALSE(saved->getBool("Enabled"));
    EXPECT_FALSE(saved->getBool("EmitterEnabled"));
    EXPECT_EQ(saved->getInt("PregenTime"), 300);
    EXPECT_TRUE(saved->getBool("Global"));

    CRefPointer<ParticleSystemNode> loaded = makeNode();
    loaded->loadProperties(*saved);
    EXPECT_EQ(loaded->getEmitterName(), CString("Sparks"));
    // The loaded node finds Sparks by name but drives an emitter of its own.
    EXPECT_NE(loaded->getEmitter(), source->getEmitter());
    EXPECT_EQ(loaded->getTexture(), texture.get());
    EXPECT_FALSE(loaded->isEnabled());
    EXPECT_FALSE(loaded->isEmitterEnabled());
    EXPECT_EQ(loaded->getPregenTime(), 300);
    EXPECT_TRUE(loaded->isGlobal());

    // A value of another kind: the texture is none and a switch is off.
    CRefPointer<CProperties> wrong(new CProperties());
    wrong->addInt("ParticleTexture", 1);
    wrong->addInt("EmitterEnabled", 1);
    CRefPointer<ParticleSystemNode> node = makeEffect("Sparks");
    // Loading replaces the texture set by makeEffect.
    node->loadProperties(*wrong);
    EXPECT_EQ(node->getTexture(), nullptr);
    EXPECT_FALSE(node->isEmitterEnabled());
}

TEST_F(ParticleSystemNodeTest, TheTextureIsSetByItsTableNameAndTheEmitterByItsPublishedName) {
    CRefPointer<ParticleSystemNode> node = makeNode();
    // ParticleTexture is only a save key; the settable property is named AtlasTexture.
    EXPECT_LT(node->findProperty("ParticleTexture"), 0);
    node->setPropertyByIndex(node->findProperty("AtlasTexture"),
                             makeAtlasTextureProperty(texture.get()));
    EXPECT_EQ(node->getTexture(), texture.get());
    // The material's layer holds the atlas's page texture, not the atlas.
    EXPECT_EQ(node->getMaterial().layers[0].texture, page.get());

    const int32_t name = node->findProperty("EmitterName");
    node->setPropertyByIndex(name, makeStringWProperty(u"Slow"));
    EXPECT_EQ(node->getEmitterName(), CString("Slow"));
    EXPECT_EQ(getPropertyText(node->getPropertyByIndex(name)), CString("Slow"));
    // Setting the name swaps in the published emitter, which writes into the node's own particle
    // array.
    EXPECT_EQ(node->getEmitter()->getParticles(), &node->getParticles());

    // A name nobody published, or a node no content manager loaded: no emitter.
    node->setPropertyByIndex(name, makeStringWProperty(u"Nothing"));
    // An unknown name leaves the node with no emitter.
    EXPECT_EQ(node->getEmitter(), nullptr);
    CRefPointer<ParticleSystemNode> orphan(new ParticleSystemNode(CContentKey(), nullptr, nullptr));
    orphan->setEmitterName("Slow");
    EXPECT_EQ(orphan->getEmitter(), nullptr);
}

TEST_F(ParticleSystemNodeTest, AClonedNodeDrivesACopyOfTheEmitterWithItsOwnParticles) {
    CRefPointer<ParticleSystemNode> source = makeEffect("Sparks");
    source->setGlobal(true);
    source->setPregenTime(400);
    // The source now holds 10 particles.
    source->getEmitter()->OnUpdate(100);
    CRefPointer<BaseNode> parent(new BaseNode(CContentKey(), nullptr, nullptr));
    auto* copy = static_cast<ParticleSystemNode*>(source->clone(parent.get(), nullptr).get());

    EXPECT_EQ(copy->getParent(), parent.get());
    // The clone copies the settings but starts with no particles.
    EXPECT_EQ(copy->getParticles().size(), 0u);
    EXPECT_NE(copy->getEmitter(), source->getEmitter());
    EXPECT_EQ(copy->getEmitterName(), CString("Sparks"));
    EXPECT_EQ(copy->getTexture(), texture.get());
    EXPECT_TRUE(copy->isGlobal());
    EXPECT_FALSE(copy->getMaterial().differsFrom(source->getMaterial()));
    copy->getEmitter()->OnUpdate(50);
    // 50 ms gives the copy 5 particles, while the source keeps its 10, so the two arrays are
    // separate.
    EXPECT_EQ(copy->getParticles().size(), 5u);
    EXPECT_EQ(source->getParticles().size(), 10u);
}

// A node in an open scene, whose clock the test moves on.
class ParticleSceneTest : public ParticleSystemNodeTest {
protected:
    ParticleSceneTest() {
        // The scene is opened before the node joins it as a child.
        scenes->openScene(scene.get(), CNameId());
        node = makeEffect("Sparks", scene.get());
    }

    // Frames of 30 ms: the clock moves on, then a render pass.
    void tick(int frames) {
        for (int i = 0; i < frames; ++i) {
            // The clock moves first, then the render pass.
            scene->getClock()->update(30);
            collect(*scene);
        }
    }

    int32_t firstAge() const { return node->getParticles()[0].age; }

    CRefPointer<SceneManager> scenes{new SceneManager(CContentKey(), nullptr, nullptr)};
    CRefPointer<SceneNode> scene{new SceneNode(CContentKey(), nullptr, nullptr)};
    CRefPointer<ParticleSystemNode> node;
};

TEST_F(ParticleSceneTest, AnInvisibleNodeNeverStartsAndTheFirstVisiblePassStartsBoth) {
    node->setVisible(false);
    // While invisible, neither the node nor its emitter joins the clock, so nothing is born.
    tick(10);
    EXPECT_EQ(node->getScheduler(), nullptr);
    EXPECT_EQ(node->getEmitter()->getScheduler(), nullptr);
    EXPECT_EQ(node->getParticles().size(), 0u);

    node->setVisible(true);
    // One visible pass puts both on the scene clock.
    collect(*scene);
    EXPECT_EQ(node->getScheduler(), scene->getClock());
    EXPECT_EQ(node->getEmitter()->getScheduler(), scene->getClock());
    tick(10);
    // 10 frames of 30 ms is 300 ms, at 100 per second: 30 particles.
    EXPECT_EQ(node->getParticles().size(), 30u);
    // The node's update of a frame comes before the emitter's.
    EXPECT_EQ(firstAge(), 270);
}

TEST_F(ParticleSceneTest, DisabledParticlesFreezeAndWithoutTheEmitterTheyLiveOut) {
    collect(*scene);
    // Four frames of 30 ms at 100 per second give 12 particles.
    tick(4);
    node->setEnabled(false);
    // Disabling takes the node off the clock at once.
    EXPECT_EQ(node->getScheduler(), nullptr);
    const int32_t frozen = firstAge();
    const uint32_t built = node->getGeometry().primitiveCount;
    tick(4);
    EXPECT_EQ(firstAge(), frozen);
    // The emitter goes on filling the array meanwhile; the quads stay as last built.
    EXPECT_EQ(node->getParticles().size(), 24u);
    EXPECT_EQ(collect(*scene).size(), 1u);
    EXPECT_EQ(node->getGeometry().primitiveCount, built);

    node->setEnabled(true);
    tick(1);
    // Ageing picks up from the frozen value.
    EXPECT_EQ(firstAge(), frozen + 30);

    node->setEmitterEnabled(false);
    // Disabling the emitter takes it off the clock, so births stop.
    EXPECT_EQ(node->getEmitter()->getScheduler(), nullptr);
    collect(*scene);
    const uint32_t count = node->getParticles().size();
    tick(5);
    EXPECT_LE(node->getParticles().size(), count);
    // 40 more frames is 1200 ms, longer than Sparks' 1000 ms lifetime, so every particle dies.
    tick(40);
    EXPECT_EQ(node->getParticles().size(), 0u);
    // Without particles the node leaves the clock; a render pass brings it back.
    scene->getClock()->update(30);
    EXPECT_EQ(node->getScheduler(), nullptr);
    collect(*scene);
    EXPECT_EQ(node->getScheduler(), scene->getClock());
}

TEST_F(ParticleSceneTest, ANodeRemovedFromItsSceneGoesAndLetsGoOfItsEmitter) {
    tick(2);
    const CRefPointer<BaseEmitter> emitter = CRefPointer<BaseEmitter>::share(node->getEmitter());
    // Removing the node from the scene and dropping the last reference the test holds.
    scene->removeChild(node.get());
    node.reset();
    scene->getClock()->update(30);
    // After one more clock update, the emitter is off the clock and no longer points to a particle
    // array.
    EXPECT_EQ(emitter->getScheduler(), nullptr);
    EXPECT_EQ(emitter->getParticles(), nullptr);
}

TEST_F(ParticleSystemNodeTest, IsAParticleSystemThatIsNeverHit) {
    CRefPointer<ParticleSystemNode> node = makeEffect("Sparks");
    EXPECT_EQ(node->getTypeName(), CStringW(u"ParticleSystemNode"));
    // isKindOf accepts the node's own type id and 0, but not 19.
    EXPECT_EQ(node->getTypeId(), 17u);
    EXPECT_TRUE(node->isKindOf(17));
    EXPECT_TRUE(node->isKindOf(0));
    EXPECT_FALSE(node->isKindOf(19));
    collect(*node);
    // Even after a render pass, a hit test at a point returns no node.
    EXPECT_EQ(node->findHitNode({50, 50, 0}), nullptr);
}

} // namespace
