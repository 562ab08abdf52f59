/*
 * Tests the content manager's loading, caching, hand-out modes, path resolution, driver events,
 * release and saving, along with the processors manager that keeps one processor per content type.
 * TextProcessor reads a whole file into a TextContent, which counts its live instances. The
 * fixture's destructor can then check that every object was freed once the manager is reset.
 * DocumentProcessor loads a nested image through the manager while its own file is read, to
 * exercise names relative to a file. The manager reads from a temporary folder mounted as its only
 * archive, and restart gives a test a new manager with no processors.
 */
#include "engine/io/ContentManager.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/TextOf.h"
#include "engine/core/DeviceDriverEvents.h"
#include "engine/core/Engine.h"
#include "engine/core/Properties.h"
#include "engine/core/PropertyDataContent.h"
#include "engine/core/Utf.h"
#include "engine/io/VirtualFileSystem.h"
#include "engine/io/XmlContentFrame.h"
#include "headless/io/TempFolder.h"

namespace {

using Log = std::vector<std::string>;

// Four-character tags turned into content type ids; each test processor answers exactly one of
// them.
constexpr uint32_t kText = contentType("text");
constexpr uint32_t kImage = contentType("imag");
constexpr uint32_t kSound = contentType("isnd");
constexpr uint32_t kDocument = contentType("xdoc");

// Content holding the bytes of its file; counts the objects alive to show leaks in the test.
class TextContent : public CContent {
public:
    // Number of live TextContent objects. It is set to 0 when each fixture is built and must be 0
    // again when the fixture ends.
    static inline int alive = 0;

    TextContent(const CContentKey& key, uint32_t type, uint32_t mode, std::string text)
        : CContent(key), text(std::move(text)), m_type(type) {
        // The hand-out mode decides whether the manager shares this object, gives out copies made
        // by makeCopy, or never caches it.
        setHandOutMode(mode);
        ++alive;
    }
    // CRefCounted appears in the initialiser list, which C++ allows only for a direct or virtual
    // base. So the copy builds its count with the default constructor rather than from other, and
    // it counts as one more live object.
    TextContent(const TextContent& other)
        : CRefCounted(), CContent(other), text(other.text), m_type(other.m_type) {
        ++alive;
    }

    uint32_t getContentType() const override { return m_type; }
    // Used in mode 0, where the manager keeps the loaded object and gives each caller a copy. The
    // first test shows one read and a cached object with one reference.
    CRefPointer<CContent> makeCopy() const override {
        return CRefPointer<CContent>(new TextContent(*this));
    }

    std::string text;

protected:
    // Protected, so an object ends only when its last reference is released, which is where alive
    // drops.
    ~TextContent() override { --alive; }

private:
    uint32_t m_type;
};

struct FakeDriver : CRefCounted {};

// The fake driver gets an extra count for the reference. The tests only compare it by address and
// never call it as a render driver.
CServiceReference<IRenderDriver> videoReference(FakeDriver* driver) {
    driver->addRef();
    return CServiceReference<IRenderDriver>(reinterpret_cast<IRenderDriver*>(driver), driver,
                                            nullptr);
}

// Reads a whole file into a TextContent of its type and mode; logs the driver events and
// cache notifications it gets, and whether it held the event's driver when notified.
class TextProcessor : public IContentProcessor {
public:
    TextProcessor(uint32_t type, uint32_t mode, std::string name = "", Log* log = nullptr,
                  int32_t priority = 0, uint32_t mask = 0)
        : loads(0), m_type(type), m_mode(mode), m_name(std::move(name)), m_log(log),
          m_priority(priority) {
        // The category mask decides which driver events reach this processor. In the driver events
        // test, only the processors with mask 1 log created.
        setCategoryMask(mask);
    }

    int32_t getPriority() const override { return m_priority; }
    uint32_t getContentType() const override { return m_type; }

    CRefPointer<CContent> load(CContentManager&, IInputFile* file,
                               const CContentKey& key) override {
        ++loads;
        std::string text(size_t(file->getLength()), '\0');
        file->readBytes(text.data(), file->getLength());
        // fixedName replaces the file's name in the key. Two different files can then load under
        // one name, and the cache has to refuse the second.
        const CContentKey named =
            fixedName.empty() ? key : CContentKey(key.getOwner(), wide(fixedName));
        return CRefPointer<CContent>(new TextContent(named, m_type, m_mode, text));
    }
    bool canSave(const CStringW&) const override { return writes; }
    bool save(CContentManager&, CContent* object, IOutputFile* file, int32_t) override {
        const std::string& text = static_cast<TextContent*>(object)->text;
        // Saving succeeds only if every byte of the text was written.
        return file->writeBytes(text.data(), int32_t(text.size())) == int32_t(text.size());
    }
    void notifyCached(CEvent& event, ContentCacheMap& cache) override {
        const auto* created = event.getTypeId() == CEventVideoDriverCreated::Id
                                  ? static_cast<CEventVideoDriverCreated*>(&event)
                                  : nullptr;
        // Compares the event's driver with the one stored by onVideoDriverCreated. This shows
        // whether that event reached this processor before its cache notification.
        const bool holdsNew = created && created->getDriver().get() == driver.get();
        // cache.size() is the number of objects this processor has cached, 1 for each processor in
        // the driver events test.
        m_log->push_back(m_name + ".notify" + std::to_string(cache.size()) +
                         (holdsNew ? "+driver" : ""));
    }
    bool onVideoDriverCreated(CEvent& event) override {
        driver = static_cast<CEventVideoDriverCreated&>(event).getDriver();
        m_log->push_back(m_name + ".created");
        return false;
    }

    // Counts calls to load, which tells a new read of the file from an answer out of the cache.
    int loads;
    bool writes = false;
    std::string fixedName;
    CServiceReference<IRenderDriver> driver;

private:
    uint32_t m_type;
    uint32_t m_mode;
    std::string m_name;
    Log* m_log;
    int32_t m_priority;
};

// Reads <Doc ref="..."/> and loads the named image relative to the document.
class DocumentContent : public CContent {
public:
    explicit DocumentContent(const CContentKey& key) : CContent(key) { setHandOutMode(kShared); }
    uint32_t getContentType() const override { return kDocument; }
    // The image named by the document's ref attribute, loaded through the same manager while the
    // document's file is still being read.
    CRefPointer<CContent> child;
};

class DocumentProcessor : public IContentProcessor {
public:
    uint32_t getContentType() const override { return kDocument; }
    CRefPointer<CContent> load(CContentManager& manager, IInputFile* file,
                               const CContentKey& key) override {
        // loadXmlContent makes the document with the first callback and hands the reader to the
        // second. Each ref resolves against the document's folder, so "../images/a.png" inside
        // "scenes/sub/Main.qscn" reaches "scenes/images/a.png".
        return loadXmlContent(
            manager, *manager.getFileSystem(), file, key,
            [](const CContentKey& k) {
                return CRefPointer<DocumentContent>(new DocumentContent(k));
            },
            [&manager](DocumentContent& document, CXmlTextReader& reader) {
                while (reader.readNext()) {
                    if (reader.nodeKind() == CXmlTextReader::kElement)
                        document.child = manager.load(kImage, reader.getAttribute(u"ref"), true);
                }
            });
    }
    bool save(CContentManager&, CContent*, IOutputFile*, int32_t) override { return false; }
};

class ContentManagerTest : public ::testing::Test {
protected:
    ContentManagerTest() {
        // The temporary folder is the only archive, so plain names such as "a.txt" resolve inside
        // it.
        files->addArchive(folder.wide(), nullptr);
        TextContent::alive = 0;
    }
    ~ContentManagerTest() override {
        // The manager is dropped first so its cache releases the objects it holds before alive is
        // checked.
        manager.reset();
        EXPECT_EQ(TextContent::alive, 0);
    }

    void writeFile(const std::string& name, const std::string& text) {
        // Parent folders are created first, so names such as "levels.v2/y.qimg" can be written.
        std::filesystem::create_directories((folder.path() / name).parent_path());
        std::ofstream(folder.path() / name, std::ios::binary) << text;
    }

    // A new manager over new, empty processors.
    void restart() {
        // The old manager goes first. The file system is kept, so files written before restart
        // stay visible.
        manager.reset();
        processors = CRefPointer<CContentProcessorsManager>(
            new CContentProcessorsManager({}, ContentProcessorFactories()));
        manager = CRefPointer<CContentManager>(new CContentManager({}, files, processors));
    }

    TextProcessor* addProcessor(TextProcessor* processor) {
        // The processors manager takes the reference, so the returned pointer stays usable while
        // the processor is registered.
        processors->registerProcessor(CRefPointer<IContentProcessor>(processor));
        return processor;
    }

    static std::string textOf(const CRefPointer<CContent>& content) {
        // A missing object reads as "(none)", so a failed load is checked with the same string
        // comparison.
        return content ? static_cast<TextContent*>(content.get())->text : "(none)";
    }

    TempFolder folder;
    CRefPointer<IVirtualFileSystem> files{new CVirtualFileSystem};
    CRefPointer<CContentProcessorsManager> processors{
        new CContentProcessorsManager({}, ContentProcessorFactories())};
    CRefPointer<CContentManager> manager{new CContentManager({}, files, processors)};
};

TEST_F(ContentManagerTest, HandsOutSharedObjectsCopiesOrFreshReads) {
    struct Case {
        uint32_t mode;
        bool sameObject;
        int32_t callerCount;
        int32_t cachedCount; // 0: not cached
        int reads;
    };
    // kShared hands out one object held by two callers and the cache, giving 3 references and one
    // read. Mode 0 gives each caller its own copy with 1 reference, while the cached original
    // keeps 1. kNeverCached reads the file on every load and caches nothing.
    const Case cases[] = {
        {CContent::kShared, true, 3, 3, 1},
        {0, false, 1, 1, 1},
        {CContent::kNeverCached, false, 1, 0, 2},
    };
    writeFile("a.txt", "alpha");
    for (const Case& c : cases) {
        restart();
        TextProcessor* processor = addProcessor(new TextProcessor(kText, c.mode));

        const CRefPointer<CContent> first = manager->load(kText, u"a.txt", false);
        const CRefPointer<CContent> second = manager->load(kText, u"a.txt", false);
        ASSERT_TRUE(first && second) << c.mode;
        EXPECT_EQ(first == second, c.sameObject) << c.mode;
        EXPECT_EQ(first->getRefCount(), c.callerCount) << c.mode;
        EXPECT_EQ(textOf(second), "alpha");
        EXPECT_EQ(processor->loads, c.reads) << c.mode;
        CContent* cached = manager->find(kText, CContentKey(manager.get(), u"a.txt"));
        EXPECT_EQ(cached ? cached->getRefCount() : 0, c.cachedCount) << c.mode;
        EXPECT_EQ(first->getContentKey().getOwner(), manager.get());
    }
}

// Content, the values that refer to it and the sets that load through the manager may be kept
// after the manager is gone; they then find no manager instead of freed memory.
TEST_F(ContentManagerTest, ContentOutlivingItsManagerFindsNoOwner) {
    writeFile("a.txt", "alpha");
    addProcessor(new TextProcessor(kText, CContent::kShared));
    const CRefPointer<CContent> content = manager->load(kText, u"a.txt", false);
    ASSERT_TRUE(content);
    const CRefPointer<CPropertyDataFont> value = makeFontProperty(content.get());
    const CRefPointer<CProperties> set(new CProperties(manager.get()));
    // The content, the font value and the property set are all kept while the manager and its
    // processors are dropped.
    manager.reset();
    processors.reset();
    EXPECT_EQ(content->getContentSource(), nullptr);
    EXPECT_EQ(content->getContentKey().getOwner(), nullptr);
    EXPECT_EQ(value->getContentSource(), nullptr);
    EXPECT_EQ(utf8(value->toStringW()), "a.txt");
    // With no manager to load through, naming another file leaves the value on its old content.
    value->fromString("b.txt");
    EXPECT_EQ(value->getContent(), content.get());
    EXPECT_EQ(set->getOwner(), nullptr);
}

// The cache refuses an object named like one it holds, or any object while caching is off;
// the caller then owns the creation reference alone, and nothing leaks.
TEST_F(ContentManagerTest, RefusedObjectsAreHandedOutWithTheirCreationReference) {
    writeFile("a.txt", "alpha");
    writeFile("b.txt", "beta");
    for (const uint32_t mode : {CContent::kShared, 0u}) {
        restart();
        // Both files load under the name "same". The second is refused and returned holding only
        // the caller's reference, in shared mode and in copy mode alike.
        addProcessor(new TextProcessor(kText, mode))->fixedName = "same";

        const CRefPointer<CContent> first = manager->load(kText, u"a.txt", false);
        const CRefPointer<CContent> refused = manager->load(kText, u"b.txt", false);
        EXPECT_EQ(textOf(refused), "beta") << mode;
        EXPECT_EQ(refused->getRefCount(), 1) << mode;
    }
    manager->releaseAll();
    // With caching switched off, even a name the cache does not hold is returned uncached with one
    // reference.
    manager->setCaching(false);
    const CRefPointer<CContent> uncached = manager->load(kText, u"a.txt", false);
    EXPECT_EQ(uncached->getRefCount(), 1);
    EXPECT_EQ(manager->find(kText, CContentKey(manager.get(), u"a.txt")), nullptr);
}

TEST_F(ContentManagerTest, MissingImagesAreTriedOnceMoreAsQimg) {
    addProcessor(new TextProcessor(kImage, CContent::kShared));
    addProcessor(new TextProcessor(kSound, CContent::kShared));
    writeFile("levels/x.qimg", "from qimg");
    writeFile("levels.v2/y.qimg", "dotted folder");
    writeFile("levels/z.qimg", "no extension");
    struct Case {
        uint32_t type;
        const char* name;
        const char* text;
    };
    // A missing image is retried with .qimg, either in place of its extension or added when it has
    // none. The dot in the folder levels.v2 is not taken for an extension. Sounds are not retried.
    // A found object is cached under the name that was asked for, as the find below checks.
    const Case cases[] = {
        {kImage, "levels/x.png", "from qimg"}, {kImage, "levels.v2/y", "dotted folder"},
        {kImage, "levels/z", "no extension"},  {kImage, "levels/missing.png", "(none)"},
        {kSound, "levels/x.png", "(none)"},
    };
    for (const Case& c : cases) {
        const CRefPointer<CContent> content = manager->load(c.type, wide(c.name), false);
        EXPECT_EQ(textOf(content), c.text) << c.name;
        if (content) {
            EXPECT_EQ(manager->find(c.type, CContentKey(manager.get(), wide(c.name))),
                      content.get());
        }
    }
}

TEST_F(ContentManagerTest, NamesInsideAFileResolveAgainstItsFolder) {
    processors->registerProcessor(CRefPointer<IContentProcessor>(new DocumentProcessor));
    addProcessor(new TextProcessor(kImage, CContent::kShared));
    writeFile("scenes/sub/Main.qscn", "<Doc ref=\"../images/a.png\"/>");
    writeFile("scenes/images/a.png", "pixels");

    const CRefPointer<CContent> document = manager->load(kDocument, u"scenes/sub/Main.qscn", false);
    ASSERT_TRUE(document);
    const CRefPointer<CContent>& child = static_cast<DocumentContent*>(document.get())->child;
    EXPECT_EQ(textOf(child), "pixels");
    EXPECT_EQ(utf8(child->getContentName()), "scenes/images/a.png");
    EXPECT_EQ(child->getContentSource(), manager.get());

    // With no directory pushed, absolutePath leaves a name unchanged.
    manager->popDirectory();
    EXPECT_EQ(utf8(manager->absolutePath(u"x/y.png")), "x/y.png");
    // Pushing a file's path makes its folder the base, so scenes/images/a.png becomes
    // ../images/a.png from scenes/sub.
    manager->pushDirectory(u"scenes/sub/Main.qscn");
    EXPECT_EQ(utf8(manager->relativePath(u"scenes/images/a.png")), "../images/a.png");
    // Resolves against the pushed folder and returns the same object the document's load cached.
    const CRefPointer<IPropertyContent> viaSource =
        manager->loadContent(kImage, u"../images/a.png", true);
    EXPECT_EQ(viaSource.get(), static_cast<IPropertyContent*>(child.get()));
}

// Processors get the driver events from their manager (priority -1) before the content
// manager (priority 1) hands the ones with cached objects their caches, by priority.
TEST_F(ContentManagerTest, DriverEventsReachProcessorsBeforeTheirCaches) {
    struct TestEngine : CEngine {
        TestEngine() : CEngine(CreationParameters()) {}
        using CEngine::postEvent;
    };
    Log log;
    // Priorities 1, 0, -1 and 0, with masks 1, 1, 0 and 1. D gets no content below, so it has
    // nothing cached.
    addProcessor(new TextProcessor(contentType("aaaa"), CContent::kShared, "A", &log, 1, 1));
    addProcessor(new TextProcessor(contentType("bbbb"), CContent::kShared, "B", &log, 0, 1));
    addProcessor(new TextProcessor(contentType("cccc"), CContent::kShared, "C", &log, -1, 0));
    addProcessor(new TextProcessor(contentType("dddd"), CContent::kShared, "D", &log, 0, 1));
    writeFile("a.txt", "alpha");
    for (const uint32_t type : {contentType("aaaa"), contentType("bbbb"), contentType("cccc")})
        ASSERT_TRUE(manager->load(type, u"a.txt", false));

    CRefPointer<TestEngine> engine(new TestEngine);
    engine->addReceiver(manager.get(), 1);
    // The processors manager is registered at -1 and the content manager at 1.
    engine->addReceiver(processors.get(), -1);
    CRefPointer<FakeDriver> driver(new FakeDriver);
    CRefPointer<CEvent> created(new CEventVideoDriverCreated(videoReference(driver.get())));
    engine->postEvent(*created);

    // Created reaches only the mask-1 processors: A, then B, then D, going down from priority 1,
    // with B before D at equal priority. Cache notifications follow only for the three processors
    // with cached objects, going up from priority -1. Only B and A already hold the new driver; C
    // never got the event.
    EXPECT_EQ(log, (Log{"A.created", "B.created", "D.created", "C.notify1", "B.notify1+driver",
                        "A.notify1+driver"}));
    EXPECT_EQ(manager->getVideoDriver(), reinterpret_cast<IRenderDriver*>(driver.get()));
    EXPECT_EQ(processors->getServices().videoDriver.get(), manager->getVideoDriver());

    CRefPointer<CEvent> removed(new CEventVideoDriverRemoved);
    // The removed event clears the driver from the manager and from the processors' services.
    engine->postEvent(*removed);
    EXPECT_EQ(manager->getVideoDriver(), nullptr);
    EXPECT_EQ(processors->getServices().videoDriver.get(), nullptr);
    engine->removeReceiver(manager.get());
    engine->removeReceiver(processors.get());
}

TEST_F(ContentManagerTest, ReleaseUnusedRemoveAndReleaseAllFreeWithoutLeaks) {
    addProcessor(new TextProcessor(kImage, CContent::kShared));
    addProcessor(new TextProcessor(kText, 0));
    for (const char* name : {"a.png", "b.png", "c.png", "d.txt"})
        writeFile(name, name);
    CRefPointer<CContent> held = manager->load(kImage, u"a.png", false);
    manager->load(kImage, u"b.png", false);
    CRefPointer<CContent> third = manager->load(kImage, u"c.png", false);
    CRefPointer<CContent> copy = manager->load(kText, u"d.txt", false);
    // Three shared images, plus the cached d.txt and the copy handed out for it.
    EXPECT_EQ(TextContent::alive, 5); // three images, the prototype and its copy

    // releaseUnused drops cached objects that no caller holds: b.png, whose result was discarded,
    // and the cached d.txt, whose copy the caller holds separately. alive falls from 5 to 3.
    manager->releaseUnused();
    const auto cached = [&](uint32_t type, const char16_t* name) {
        return manager->find(type, CContentKey(manager.get(), name)) != nullptr;
    };
    EXPECT_TRUE(cached(kImage, u"a.png"));
    EXPECT_FALSE(cached(kImage, u"b.png"));
    EXPECT_FALSE(cached(kText, u"d.txt"));
    EXPECT_EQ(TextContent::alive, 3);

    // remove takes a.png out of the cache but leaves the caller's reference, so its count falls to
    // 1.
    manager->remove(held.get());
    EXPECT_FALSE(cached(kImage, u"a.png"));
    EXPECT_EQ(held->getRefCount(), 1);
    held.reset();
    manager->remove(copy.get()); // its prototype is gone already
    // releaseAll drops c.png from the cache. The two objects still held, c.png and the d.txt copy,
    // stay alive.
    manager->releaseAll();
    EXPECT_FALSE(cached(kImage, u"c.png"));
    EXPECT_EQ(third->getRefCount(), 1);
    EXPECT_EQ(TextContent::alive, 2);
}

TEST_F(ContentManagerTest, SaveLeavesTheFileAloneWhenTheProcessorCannotWrite) {
    TextProcessor* processor = addProcessor(new TextProcessor(kText, CContent::kShared));
    writeFile("in.txt", "new");
    const CRefPointer<CContent> content = manager->load(kText, u"in.txt", false);
    // Each round first rewrites out.txt as "old", so the file's text shows whether this save wrote
    // it.
    for (const bool writes : {false, true}) {
        writeFile("out.txt", "old");
        processor->writes = writes;
        EXPECT_EQ(manager->save(kText, content.get(), folder.wide("out.txt"), 0), writes);
        std::ifstream in(folder.path() / "out.txt");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), writes ? "new" : "old");
    }
    // No processor answers kSound, so saving as that type fails.
    EXPECT_FALSE(manager->save(kSound, content.get(), folder.wide("out.txt"), 0));
}

TEST(ContentProcessorsManagerTest, KeepsTheFirstProcessorOfAType) {
    ContentProcessorFactories factories;
    factories.image = [](const ContentProcessorServices&) {
        return CRefPointer<IContentProcessor>(new TextProcessor(kImage, 0));
    };
    factories.sound = [](const ContentProcessorServices&) {
        // The sound factory also makes a processor that reports kImage.
        return CRefPointer<IContentProcessor>(new TextProcessor(kImage, 0));
    };
    CRefPointer<CContentProcessorsManager> manager(new CContentProcessorsManager({}, factories));
    IContentProcessor* first = manager->findProcessor(kImage);
    // A second kImage processor and a null one are both ignored. The first stays, and only the
    // manager holds it.
    manager->registerProcessor(CRefPointer<IContentProcessor>(new TextProcessor(kImage, 0)));
    manager->registerProcessor(nullptr);
    EXPECT_EQ(manager->findProcessor(kImage), first);
    EXPECT_EQ(first->getRefCount(), 1);
    // Nothing answers kSound, because the sound factory's processor reports kImage.
    EXPECT_EQ(manager->findProcessor(kSound), nullptr);
    // Pins the numeric value that contentType gives for a four-character tag.
    EXPECT_EQ(contentType("imag"), 0x67616D69u);
}

} // namespace
