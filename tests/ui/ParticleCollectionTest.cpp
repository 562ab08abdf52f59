/*
 * Tests loading particle collections through the content manager. A collection file is read into
 * emitters, and each named emitter of a known type is published in the manager's cache under the
 * emitter content type, where a load by name gets a copy of it. Files are written into a temporary
 * folder mounted as an archive of the virtual file system and loaded as kCollection. Published
 * emitters are looked up with find, which loads nothing. The tests also cover duplicate names,
 * stray and nested elements, reading a file again, caching switched off, saving and the emitter
 * factory.
 */
#include "engine/ui/ParticleCollection.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/io/ContentManager.h"
#include "engine/io/VirtualFileSystem.h"
#include "engine/io/XmlTextReader.h"
#include "engine/ui/ParticleEmitterFactory.h"
#include "engine/ui/PointEmitter.h"
#include "engine/ui/RectangleEmitter.h"
#include "headless/io/TempFolder.h"
#include "ui/ParticleServices.h"

namespace {

// These are the content types that the manager keys collections and emitters by.
constexpr uint32_t kCollection = contentType("prtc");
constexpr uint32_t kEmitter = contentType("pemt");

// An emitter element with a name and a rate.
std::string emitterXml(const std::string& type, const std::string& name, const char* pps = "1;2") {
    // An empty name leaves out the Name property. pps is written as the vector2d "x;y", so "3;4"
    // gives a rate of (3, 4).
    return "<ParticleEmitter Type=\"" + type + "\"><Properties>" +
           (name.empty() ? "" : "<stringw Name=\"Name\" Value=\"" + name + "\"/>") +
           "<vector2d Name=\"PPSRange\" Value=\"" + pps + "\"/></Properties></ParticleEmitter>";
}

std::string collectionXml(const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<ParticleCollection>" + body + "</ParticleCollection>";
}

class ParticleCollectionTest : public ParticleServicesTest {
protected:
    // The temporary folder is mounted as an archive, so relative names like "a.xml" resolve inside
    // it.
    ParticleCollectionTest() { files->addArchive(folder.wide(), nullptr); }

    void writeFile(const std::string& name, const std::string& text) {
        std::filesystem::create_directories((folder.path() / name).parent_path());
        std::ofstream(folder.path() / name, std::ios::binary) << text;
    }

    CRefPointer<ParticleCollection> load(const std::string& name, const std::string& text) {
        writeFile(name, text);
        // Loads through the manager under the collection type, keyed by the relative name.
        CRefPointer<CContent> loaded = manager->load(kCollection, CStringW(name.c_str()), false);
        return CRefPointer<ParticleCollection>::share(
            static_cast<ParticleCollection*>(loaded.get()));
    }

    BaseEmitter* published(const char16_t* name) const {
        // find only looks in the manager's cache, so it gives null for a name that was never
        // published, and it loads nothing.
        return static_cast<BaseEmitter*>(manager->find(kEmitter, CContentKey(manager.get(), name)));
    }

    // The published emitter's rate, or (-1, -1) when the name is not published.
    CVector2d publishedRate(const char16_t* name) const {
        const BaseEmitter* emitter = published(name);
        return emitter ? emitter->getPpsRange() : CVector2d(-1, -1);
    }

    // Members are built in this order and destroyed in reverse, so the manager goes before the
    // file system and the folder goes last; the constructor body can use files because files is
    // built by then.
    TempFolder folder;
    CRefPointer<IVirtualFileSystem> files{new CVirtualFileSystem};
    CRefPointer<CContentProcessorsManager> processors{
        new CContentProcessorsManager({{}, {}, files, {}})};
    CRefPointer<CContentManager> manager{new CContentManager({}, files, processors)};
};

TEST_F(ParticleCollectionTest, NamedEmittersArePublishedForLoadsByNameFromAnyFile) {
    const CRefPointer<ParticleCollection> common =
        load("levels/common/ParticleCollection.xml",
             collectionXml(emitterXml("PointEmitter", "Sparks", "3;4") +
                           emitterXml("RectangleEmitter", "Rain", "5;5")));
    const CRefPointer<ParticleCollection> scenes =
        load("scenes/ParticleCollection.xml", collectionXml(emitterXml("PointEmitter", "Smoke")));
    ASSERT_TRUE(common && scenes);
    EXPECT_EQ(common->getEmitterCount(), 2u);
    EXPECT_EQ(scenes->getEmitterCount(), 1u);

    BaseEmitter* sparks = published(u"Sparks");
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(sparks, common->findEmitter("Sparks"));
    EXPECT_EQ(sparks->getTypeId(), PointEmitter::kTypeId);
    EXPECT_EQ(sparks->getPpsRange(), CVector2d(3, 4));
    // A published template is attached to no scheduler and holds no particles.
    EXPECT_EQ(sparks->getScheduler(), nullptr);
    EXPECT_EQ(sparks->getParticles(), nullptr);
    EXPECT_NE(published(u"Smoke"), nullptr);

    // A load by name hands out a fresh copy of the published template.
    const CRefPointer<CContent> rain = manager->load(kEmitter, u"Rain", false);
    ASSERT_TRUE(rain);
    // The copy is a distinct object with the template's type and rate.
    EXPECT_NE(rain.get(), published(u"Rain"));
    EXPECT_TRUE(static_cast<BaseEmitter*>(rain.get())->isKindOf(RectangleEmitter::kTypeId));
    EXPECT_EQ(static_cast<BaseEmitter*>(rain.get())->getPpsRange(), CVector2d(5, 5));

    // The collection itself is never cached: each load reads the file again.
    EXPECT_EQ(
        manager->find(kCollection, CContentKey(manager.get(), u"scenes/ParticleCollection.xml")),
        nullptr);
    // A second load of the same file gives a new collection object.
    EXPECT_NE(manager->load(kCollection, u"scenes/ParticleCollection.xml", false), scenes);
}

TEST_F(ParticleCollectionTest, UnknownTypesAndUnnamedEmittersAreDropped) {
    // Of the six emitters only "Kept" survives. "BaseEmitter" has no creator (see the factory
    // test), type names must match in case, an empty or missing Type is dropped, and so is an
    // emitter with no name.
    const CRefPointer<ParticleCollection> collection =
        load("a.xml",
             collectionXml(emitterXml("BaseEmitter", "Base") + emitterXml("pointemitter", "Lower") +
                           emitterXml("", "Untyped") +
                           "<ParticleEmitter><Properties><stringw Name=\"Name\" "
                           "Value=\"NoType\"/></Properties></ParticleEmitter>" +
                           emitterXml("PointEmitter", "") + emitterXml("PointEmitter", "Kept")));
    ASSERT_TRUE(collection);
    EXPECT_EQ(collection->getEmitterCount(), 1u);
    EXPECT_NE(collection->findEmitter("Kept"), nullptr);
    for (const char16_t* name : {u"Base", u"Lower", u"Untyped", u"NoType", u""})
        EXPECT_EQ(published(name), nullptr);
}

TEST_F(ParticleCollectionTest, TheFirstEmitterOfANameStaysAcrossFiles) {
    const CRefPointer<ParticleCollection> first =
        load("first.xml", collectionXml(emitterXml("PointEmitter", "Glow", "1;1") +
                                        emitterXml("RectangleEmitter", "Glow", "2;2")));
    const CRefPointer<ParticleCollection> second =
        load("second.xml", collectionXml(emitterXml("PointEmitter", "Glow", "3;3")));
    // Of the two "Glow" emitters in one file, the first one, the PointEmitter at (1, 1), is kept,
    // and the second also leaves the collection; the second file cannot replace it.
    EXPECT_EQ(publishedRate(u"Glow"), CVector2d(1, 1));
    EXPECT_EQ(first->getEmitterCount(), 1u);
    EXPECT_EQ(first->findEmitter("Glow")->getTypeId(), PointEmitter::kTypeId);
    // The later file keeps its own, which nobody finds by name.
    EXPECT_EQ(second->findEmitter("Glow")->getPpsRange(), CVector2d(3, 3));
}

TEST_F(ParticleCollectionTest, EmittersAreFoundAnywhereUpToTheEndOfTheCollection) {
    // A file without a ParticleCollection element still yields its emitters.
    load("bare.xml", emitterXml("PointEmitter", "Bare"));
    load("nested.xml", "<ParticleCollection><Group>" + emitterXml("PointEmitter", "Deep") +
                           "</Group></ParticleCollection>" + emitterXml("PointEmitter", "After"));
    EXPECT_NE(published(u"Bare"), nullptr);
    EXPECT_NE(published(u"Deep"), nullptr);
    // Reading stops at the closing ParticleCollection, so an emitter after it is never read, while
    // one nested in another element is found.
    EXPECT_EQ(published(u"After"), nullptr);
}

TEST_F(ParticleCollectionTest, ASelfClosingEmitterDoesNotTakeTheNextOnesProperties) {
    const CRefPointer<ParticleCollection> collection =
        load("a.xml", collectionXml("<ParticleEmitter Type=\"PointEmitter\"/>" +
                                    emitterXml("RectangleEmitter", "Next", "7;7")));
    // The self-closing emitter has no name and is dropped. The following Properties belong to the
    // next emitter alone, so one emitter is counted: a RectangleEmitter at (7, 7).
    EXPECT_EQ(collection->getEmitterCount(), 1u);
    ASSERT_NE(published(u"Next"), nullptr);
    EXPECT_EQ(published(u"Next")->getTypeId(), RectangleEmitter::kTypeId);
    EXPECT_EQ(published(u"Next")->getPpsRange(), CVector2d(7, 7));
}

TEST_F(ParticleCollectionTest, PropertiesBlocksApplyInTurn) {
    load("a.xml", collectionXml("<ParticleEmitter Type=\"PointEmitter\"><Properties>"
                                "<stringw Name=\"Name\" Value=\"Twice\"/>"
                                "<vector2d Name=\"PPSRange\" Value=\"1;1\"/>"
                                "<vector2d Name=\"LifeTimeRange\" Value=\"5;6\"/>"
                                "</Properties><Properties>"
                                "<vector2d Name=\"PPSRange\" Value=\"8;9\"/>"
                                "</Properties></ParticleEmitter>"
                                "<ParticleEmitter Type=\"PointEmitter\"><Properties>"
                                "<stringw Name=\"Name\" Value=\"WrongKind\"/>"
                                "<float Name=\"PPSRange\" Value=\"4\"/>"
                                "</Properties></ParticleEmitter>"));
    ASSERT_NE(published(u"Twice"), nullptr);
    // The second Properties block sets the rate again, to (8, 9), while the LifeTimeRange from the
    // first block stays.
    EXPECT_EQ(published(u"Twice")->getPpsRange(), CVector2d(8, 9));
    EXPECT_EQ(published(u"Twice")->getLifeTimeRange(), CVector2d(5, 6));
    // A float under the vector2d's name is not taken. The emitter is still published, since an
    // unpublished name would give (-1, -1), but its rate stays at (0, 0).
    EXPECT_EQ(publishedRate(u"WrongKind"), CVector2d(0, 0));
}

TEST_F(ParticleCollectionTest, ReadingAgainRefillsTheCollectionButPublishesNothingNew) {
    const std::string text = collectionXml(emitterXml("PointEmitter", "Once"));
    const CRefPointer<ParticleCollection> collection = load("a.xml", text);
    BaseEmitter* before = published(u"Once");
    CRefPointer<CXmlTextReader> reader = files->openXmlReader(folder.wide("a.xml"));
    ASSERT_TRUE(reader);
    // A second read builds new emitter objects for the collection, but the name already published
    // keeps its first emitter.
    collection->readXml(*reader);
    EXPECT_EQ(published(u"Once"), before);
    EXPECT_EQ(collection->getEmitterCount(), 1u);
    EXPECT_NE(collection->findEmitter("Once"), before);
}

TEST_F(ParticleCollectionTest, WithoutCachingOrAManagerNothingIsPublished) {
    manager->setCaching(false);
    const CRefPointer<ParticleCollection> collection =
        load("a.xml", collectionXml(emitterXml("PointEmitter", "Hidden")));
    // With caching off the collection still fills but no name is published, and turning caching
    // back on does not publish it afterwards.
    EXPECT_EQ(collection->getEmitterCount(), 1u);
    manager->setCaching(true);
    EXPECT_EQ(published(u"Hidden"), nullptr);

    // A collection with an empty content key has no manager, and it reads no emitters at all.
    CRefPointer<ParticleCollection> orphan(new ParticleCollection(CContentKey()));
    CRefPointer<CXmlTextReader> reader = files->openXmlReader(folder.wide("a.xml"));
    orphan->readXml(*reader);
    EXPECT_EQ(orphan->getEmitterCount(), 0u);
}

TEST_F(ParticleCollectionTest, EmitterFilesLoadIntoTheBaseClass) {
    writeFile("single.xml", "<ParticleEmitter><Properties><stringw Name=\"Name\" Value=\"One\"/>"
                            "<vector2d Name=\"LifeTimeRange\" Value=\"1;2\"/></Properties>"
                            "</ParticleEmitter>");
    const CRefPointer<CContent> loaded = manager->load(kEmitter, u"single.xml", false);
    ASSERT_TRUE(loaded);
    const auto* emitter = static_cast<BaseEmitter*>(loaded.get());
    // Read as an emitter file, an element without a Type gives a BaseEmitter instead of being
    // dropped as it is in a collection.
    EXPECT_EQ(emitter->getTypeId(), BaseEmitter::kTypeId);
    EXPECT_STREQ(emitter->getName().c_str(), "One");
    EXPECT_EQ(emitter->getLifeTimeRange(), CVector2d(1, 2));
}

TEST_F(ParticleCollectionTest, NeitherProcessorSaves) {
    const CRefPointer<ParticleCollection> collection =
        load("a.xml", collectionXml(emitterXml("PointEmitter", "S")));
    ::testing::internal::CaptureStdout();
    // Both saves fail and write nothing. The log captured from standard output holds the same
    // "can't be saved" line for each path, the emitter's save included.
    EXPECT_FALSE(manager->save(kCollection, collection.get(), folder.wide("out.xml"), 0));
    EXPECT_FALSE(manager->save(kEmitter, published(u"S"), folder.wide("out2.xml"), 0));
    const std::string log = ::testing::internal::GetCapturedStdout();
    for (const char* name : {"out.xml", "out2.xml"}) {
        const std::string line =
            "Particle collection can't be saved: " + (folder.path() / name).string();
        EXPECT_NE(log.find(line), std::string::npos) << log;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "out.xml"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "out2.xml"));
}

TEST_F(ParticleCollectionTest, TheFactoryKeepsTheFirstCreatorOfAName) {
    CParticleEmitterFactory* factory = CEngineServices::instance()->getParticleEmitterFactory();
    ASSERT_NE(factory, nullptr);
    // Registering a name that already has a creator is ignored, so "PointEmitter" still makes a
    // PointEmitter; a new name such as "Custom" is accepted.
    factory->registerEmitterType(u"PointEmitter", [](const CContentKey& key) {
        return CRefPointer<BaseEmitter>(new RectangleEmitter(key));
    });
    factory->registerEmitterType(u"Custom", [](const CContentKey& key) {
        return CRefPointer<BaseEmitter>(new PointEmitter(key));
    });
    const CContentKey key(manager.get(), u"k");
    EXPECT_EQ(factory->createEmitter(u"PointEmitter", key)->getTypeId(), PointEmitter::kTypeId);
    EXPECT_EQ(factory->createEmitter(u"RectangleEmitter", key)->getContentKey(), key);
    EXPECT_EQ(factory->createEmitter(u"Custom", key)->getTypeId(), PointEmitter::kTypeId);
    // createEmitter gives an empty pointer for a name without a creator, such as "BaseEmitter".
    EXPECT_FALSE(factory->createEmitter(u"BaseEmitter", key));
}

} // namespace
