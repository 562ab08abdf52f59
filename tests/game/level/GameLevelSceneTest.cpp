/*
 * Tests of the game level scene: the node factory's registration of the level, character and
 * location classes, how the configuration setters hold their records, the warnings for a level
 * file missing its parts, and the loading and saving of the walk grid from a setting's folder.
 * FolderFileSystem and LevelOnDisk let the save tests read and write real files below a temporary
 * folder, with the content base path pointed into that folder for the life of a LevelOnDisk and
 * put back after. kSmallGrid is the one small valid grid that the load and save cases share.
 */
#include "game/level/GameLevelScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/EngineServiceFactories.h"
#include "engine/core/EngineServices.h"
#include "engine/core/EngineSubsystemFactories.h"
#include "engine/core/Utf.h"
#include "engine/io/ContentManager.h"
#include "engine/io/VirtualFileSystem.h"
#include "engine/scene/NodeFactory.h"
#include "engine/scene/SceneRegistration.h"
#include "game/app/GameClassRegistration.h"
#include "game/config/ContentBasePath.h"
#include "headless/io/TempFolder.h"
#include "tests/game/level/LevelFixtures.h"
#include "tests/game/level/WalkGridFixtures.h"

namespace {

// The disk below one folder: every relative name is taken relative to it, as the game's names
// are relative to its working folder; full names, such as those below the folder the program
// started in, are the disk's.
class FolderFileSystem : public CVirtualFileSystem {
public:
    // Keeps a reference to the folder, so the folder must outlive the file system; LevelOnDisk
    // declares its folder before its files for that reason.
    explicit FolderFileSystem(const TempFolder& root) : m_root(root) {}

    // The second flag is not used: the name is mapped through below and false is passed on.
    bool fileExists(const CStringW& name, bool) override {
        return CVirtualFileSystem::fileExists(below(name), false);
    }
    bool removeFile(const CStringW& name) override {
        return CVirtualFileSystem::removeFile(below(name));
    }
    bool renameFile(const CStringW& from, const CStringW& to) override {
        return CVirtualFileSystem::renameFile(below(from), below(to));
    }
    CRefPointer<IInputFile> openInputFile(const CStringW& name) override {
        return CVirtualFileSystem::openInputFile(below(name));
    }
    CRefPointer<IOutputFile> openOutputFile(const CStringW& name, bool append) override {
        return CVirtualFileSystem::openOutputFile(below(name), append);
    }

private:
    CStringW below(const CStringW& name) const {
        // A name starting with a slash is full and used as it is; any other, such as "Level.qscn",
        // becomes that name below the temporary folder. An empty name has no slash and so maps to
        // the folder itself.
        if (name.c_str()[0] == u'/')
            return name;
        // The name is turned from UTF-16 into UTF-8 because the folder builds its wide path from a
        // narrow name.
        return m_root.wide(utf16ToUtf8(name.c_str()).c_str());
    }

    const TempFolder& m_root;
};

// A level whose content manager reads and writes below a folder of the test's own.
class LevelOnDisk {
public:
    // The program started in the folder.
    LevelOnDisk() : m_startFolder(contentBasePath()) {
        // The level's content key names Level.qscn and goes through this disk's content manager.
        level = CRefPointer<GGameLevelScene>(
            new GGameLevelScene(CContentKey(manager.get(), u"Level.qscn"), nullptr, nullptr));
        // From here on the content base path is the temporary folder with a trailing slash, so
        // paths the level builds from it fall below the folder; the destructor puts the start
        // folder back for later tests.
        contentBasePath() = folder.wide() + u"/";
    }
    ~LevelOnDisk() { contentBasePath() = m_startFolder; }
    // Copying is deleted, since each copy would put the base path back and share one folder.
    LevelOnDisk(const LevelOnDisk&) = delete;
    LevelOnDisk& operator=(const LevelOnDisk&) = delete;

    std::filesystem::path path(const char* name) const { return folder.path() / name; }
    void write(const char* name, const std::string& bytes) const {
        // Missing parent folders are made first, so a name such as
        // "assets/levels/setting2/wgrid.bin" can be written into the empty temporary folder.
        std::filesystem::create_directories(path(name).parent_path());
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    std::string read(const char* name) const {
        // A file that cannot be opened streams nothing, so read gives an empty string.
        std::ifstream in(path(name), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // Declared first, so it is made before and destroyed after the file system that refers to it.
    TempFolder folder;
    CRefPointer<FolderFileSystem> files{new FolderFileSystem(folder)};
    CRefPointer<CContentProcessorsManager> processors{
        new CContentProcessorsManager({}, ContentProcessorFactories())};
    CRefPointer<CContentManager> manager{
        new CContentManager({}, CRefPointer<IVirtualFileSystem>::share(files.get()), processors)};
    CRefPointer<GGameLevelScene> level;

private:
    CStringW m_startFolder;
};

// A configuration with only its setting index set; the save tests show the index choosing the
// folder, e.g. 2 gives assets/levels/setting2/wgrid.bin.
CRefPointer<GLevelConfig> levelInSetting(int32_t setting) {
    CRefPointer<GLevelConfig> config(new GLevelConfig);
    config->settingIndex = setting;
    return config;
}

// A grid of cell size 16, 8 columns and 6 rows with one region, "Pad", which is what the load test
// reads back; its other fields are not checked here.
const std::string kSmallGrid =
    WalkGridBytes().u32(16).u32(8).u32(6).u32(1).u32(77).u32(1).name("Pad").u32(1).u32(5).bytes();

// The process's services, with the scene library's node factory, for the time of a test.
class LevelClassRegistrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process's services are destroyed first, so the scene library is registered into a
        // fresh instance.
        CEngineServices::destroyInstance();
        registerSceneLibrary();
    }
    void TearDown() override {
        // The default factories are put back and the services dropped, so game classes registered
        // by a test do not reach later tests.
        engineSubsystemFactories() = EngineSubsystemFactories();
        engineServiceFactories() = EngineServiceFactories();
        contentProcessorFactories() = ContentProcessorFactories();
        CEngineServices::destroyInstance();
    }
};

TEST_F(LevelClassRegistrationTest, TheLevelCharactersAndLocationsAreGameClassesOfTheirKinds) {
    registerGameClasses();
    const CNodeFactory& factory = *CEngineServices::instance()->getNodeFactory();
    struct Case {
        const char16_t* type;
        uint32_t id;
        std::vector<uint32_t> kinds;
        uint32_t notKind;
    };
    // Each case gives the class's type id, the kinds it must count as and one kind it must not;
    // the ids are compared as they stand.
    const Case cases[] = {
        {u"GGameLevelScene", 1141, {1141, 6, 5, 0}, 1100},
        {u"GCharacterNode", 1147, {1147, 1146, 5, 0}, 6},
        {u"GLocationNode", 1151, {1151, 1146, 5, 0}, 1147},
    };
    for (const Case& c : cases) {
        const CRefPointer<BaseNode> node = factory.createNode(c.type, CContentKey());
        ASSERT_TRUE(node);
        EXPECT_EQ(node->getTypeId(), c.id);
        EXPECT_EQ(node->getTypeName(), CStringW(c.type));
        for (uint32_t kind : c.kinds)
            EXPECT_TRUE(node->isKindOf(kind)) << kind;
        EXPECT_FALSE(node->isKindOf(c.notKind));
    }
    // GObjectNode is not a class the factory creates, so it gives an empty pointer.
    EXPECT_FALSE(factory.createNode(u"GObjectNode", CContentKey()));
}

TEST(GameLevelSceneTest, TheConfigurationSettersHoldTheirRecords) {
    const CRefPointer<GGameLevelScene> level(new GGameLevelScene(CContentKey(), nullptr, nullptr));
    const CRefPointer<GLevelConfig> first = levelInSetting(1);
    const CRefPointer<GLevelConfig> second = levelInSetting(2);
    const CRefPointer<ObjectConfigurations> objects(new ObjectConfigurations);
    level->setLevelConfig(first.get());
    level->setObjectConfigurations(objects.get());
    // Each setter takes its own reference: both counts go from 1 to 2, and replacing or clearing
    // the record brings the old one back to 1.
    EXPECT_EQ(first->getRefCount(), 2);
    EXPECT_EQ(objects->getRefCount(), 2);
    level->setLevelConfig(second.get());
    EXPECT_EQ(first->getRefCount(), 1);
    EXPECT_EQ(level->getLevelConfig(), second.get());
    level->setObjectConfigurations(nullptr);
    EXPECT_EQ(objects->getRefCount(), 1);
    EXPECT_EQ(level->getObjectConfigurations(), nullptr);
}

// Each part the file lacks is named once, however many copies of the level are made, and
// the level plays without it.
TEST(GameLevelSceneTest, ALevelWithoutItsPartsSaysSoOnceAndPlaysWithoutThem) {
    SceneFiles scenes = levelSceneFiles();
    scenes.files->add(u"Bare.qscn", "<SceneNode Type=\"GGameLevelScene\"/>");
    // Capture starts before the loads, since the warnings are printed while the file is loaded.
    testing::internal::CaptureStdout();
    const CRefPointer<BaseNode> first = scenes.load(u"Bare.qscn");
    const CRefPointer<BaseNode> second = scenes.load(u"Bare.qscn");
    const std::string log = testing::internal::GetCapturedStdout();
    for (const char* part : {"CharactersNode", "LocationsNode", "AppearLocations"}) {
        const std::string line =
            std::string("WRN: The level Bare.qscn has no \"") + part + "\" and plays without it";
        const size_t found = log.find(line);
        EXPECT_NE(found, std::string::npos) << log;
        // Searching again from one past the first match finds any second copy of the line.
        EXPECT_EQ(log.find(line, found + 1), std::string::npos) << "once: " << log;
    }
    auto& level = static_cast<GGameLevelScene&>(*second);
    const CRefPointer<CScheduler> clock(new CScheduler);
    // The level runs on a clock of the test's own: it is reset, set to played and ticked once by
    // 20.
    giveClock(level, *clock);
    level.reset(false);
    level.setMode(LevelMode::Played);
    clock->update(20);
    EXPECT_TRUE(level.isClosed()) << "a level without time closes in its first tick";
    EXPECT_TRUE(level.isRestarted());
    // The scheduler is taken from the level before the scope ends, since clock is destroyed before
    // second.
    level.setScheduler(nullptr);
}

TEST(GameLevelSceneTest, TheGridIsReadFromTheLevelSettingsFolder) {
    SceneFiles scenes = levelSceneFiles();
    scenes.files->add(u"Level.qscn", "<SceneNode Type=\"GGameLevelScene\"/>");
    scenes.files->add(u"levels/setting1/wgrid.bin", kSmallGrid);
    // Only the first 10 bytes of the grid, so this file ends early and is refused.
    scenes.files->add(u"levels/setting2/wgrid.bin", kSmallGrid.substr(0, 10));
    const CRefPointer<GGameLevelScene> level = CRefPointer<GGameLevelScene>::share(
        static_cast<GGameLevelScene*>(scenes.load(u"Level.qscn").get()));
    ASSERT_TRUE(level);
    const WalkGrid& grid = level->getWalkGrid();
    EXPECT_EQ(grid.getCellSize(), 0) << "no grid before one is loaded";

    ASSERT_TRUE(level->loadWalkGrid(u"levels/setting1/"));
    EXPECT_EQ(grid.getCellSize(), 16);
    EXPECT_EQ(grid.getColumns(), 8);
    EXPECT_EQ(grid.getRows(), 6);
    EXPECT_EQ(grid.getRegions().size(), 1u);

    struct Case {
        const char16_t* folder;
        const char* log;
    };
    // A folder with no grid is refused without a log line, a cut file with a warning.
    const Case cases[] = {
        {u"levels/setting9/", ""},
        {u"levels/setting2/", "WRN: Walk grid levels/setting2/wgrid.bin refused: the file ends"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        EXPECT_FALSE(level->loadWalkGrid(c.folder));
        const std::string log = testing::internal::GetCapturedStdout();
        if (*c.log == 0)
            EXPECT_EQ(log, "");
        else
            EXPECT_NE(log.find(c.log), std::string::npos) << log;
        // After each failed load the grid is 20 by 52 by 39 with no regions, not the grid loaded
        // from setting 1.
        EXPECT_EQ(grid.getCellSize(), 20);
        EXPECT_EQ(grid.getColumns(), 52);
        EXPECT_EQ(grid.getRows(), 39);
        EXPECT_EQ(grid.getRegions().size(), 0u);
    }
}

TEST(GameLevelSceneTest, SavingReplacesTheSettingsGridWhole) {
    LevelOnDisk disk;
    disk.write("assets/levels/setting2/wgrid.bin", kSmallGrid);
    disk.level->setLevelConfig(levelInSetting(2).get());
    ASSERT_TRUE(disk.level->loadWalkGrid(u"assets/levels/setting2/"));
    // Adds a second region, "Bar", holding 9, so the saved file differs from the one read.
    disk.level->getWalkGrid().getRegion(CNameId(CString("Bar"))).append(9);
    ASSERT_TRUE(disk.level->saveWalkGrid());

    const std::string saved = disk.read("assets/levels/setting2/wgrid.bin");
    // The saved file is 12 bytes longer than kSmallGrid and keeps its first 20 bytes.
    EXPECT_EQ(saved.size(), kSmallGrid.size() + 1 + 3 + 4 + 4);
    EXPECT_EQ(saved.substr(0, 20), kSmallGrid.substr(0, 20)) << "sizes and extra entries";
    int files = 0;
    // The folder held only wgrid.bin before the save, so any other entry counted here would be a
    // file the save left behind.
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(disk.path("assets/levels/setting2")))
        ++files;
    EXPECT_EQ(files, 1) << "no temporary file is left";

    // Reading the saved file back gives two regions, "Pad" and "Bar".
    ASSERT_TRUE(disk.level->loadWalkGrid(u"assets/levels/setting2/"));
    EXPECT_EQ(disk.level->getWalkGrid().getRegions().size(), 2u);
}

TEST(GameLevelSceneTest, AGridThatCannotBeWrittenIsReportedAndTheOldFileStays) {
    LevelOnDisk disk;
    disk.write("assets/levels/setting1/wgrid.bin", kSmallGrid);
    struct Case {
        int32_t setting; // -1: no level configuration
        const char* log;
    };
    // Setting 3 has no folder on disk, so the new file cannot be made there; with no configuration
    // the level has no setting to write to.
    const Case cases[] = {
        {3, "/assets/levels/setting3/wgrid.bin: the new file cannot be created"},
        {-1, "ERR: Could not save the walk grid to wgrid.bin: the level has no configuration"},
    };
    for (const Case& c : cases) {
        // The temporary record is handed over while still alive; the level's own reference, as the
        // setter test shows, keeps it after this line.
        disk.level->setLevelConfig(c.setting < 0 ? nullptr : levelInSetting(c.setting).get());
        testing::internal::CaptureStdout();
        EXPECT_FALSE(disk.level->saveWalkGrid());
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_NE(log.find(c.log), std::string::npos) << log;
    }
    // Neither failure made a folder for setting 3, and the file of setting 1 still holds its
    // bytes.
    EXPECT_FALSE(std::filesystem::exists(disk.path("assets/levels/setting3")));
    EXPECT_EQ(disk.read("assets/levels/setting1/wgrid.bin"), kSmallGrid);
}

} // namespace
