/*
 * Tests the profile manager, which keeps system and player defaults, a common set, a global set
 * and named player profiles, and saves them as UTF-16 XML files in the user and common data
 * folders. Each test builds fresh managers over one FaultyFileSystem pointed at a temporary folder
 * and fills the defaults the way the application does. It then loads, edits, saves or damages
 * files, and checks bytes on disk, counts, values and captured standard output. The
 * fault-injecting file system can make opening, writing or renaming fail, or look at both files
 * just before the rename that replaces a saved file.
 */
#include "engine/io/ProfileManager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/TextOf.h"
#include "engine/core/PropertyData.h"
#include "engine/core/Utf.h"
#include "engine/io/VirtualFileSystem.h"
#include "headless/io/ScopedEnvironment.h"
#include "headless/io/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// A missing file gives an empty string: the stream fails, so the iterator range is empty.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    // Opened in binary mode without append, so the file is truncated and the bytes land unchanged,
    // with no newline translation.
    std::ofstream(path, std::ios::binary) << bytes;
}

// The file's bytes: the byte-order mark and the text as UTF-16 little-endian.
std::string utf16File(const std::u16string& text) {
    // Each UTF-16 unit gives two bytes after the mark, so text of n units makes a file of 2 + 2n
    // bytes.
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : text) {
        // Low byte first: u'A' (0x0041) gives 0x41 then 0x00, and u'ö' (0x00F6) gives 0xF6 then
        // 0x00.
        bytes += char(unit & 0xFF);
        bytes += char(unit >> 8);
    }
    return bytes;
}

// Writes half of what it is given, as a full disk does.
class HalfWritingFile : public IOutputFile {
public:
    // Holds a reference to the real file and passes every call through, changing only the byte
    // count of writes.
    explicit HalfWritingFile(CRefPointer<IOutputFile> file) : m_file(std::move(file)) {}
    int32_t writeBytes(const void* buffer, int32_t count) override {
        // Asked for 100 bytes it writes 50 and returns what the inner file reports, so the caller
        // sees fewer bytes written than it asked for. A count of 1 writes nothing.
        return m_file->writeBytes(buffer, count / 2);
    }
    // Seeking, position and name pass straight through, so a short write is the only thing that
    // differs from a real file.
    bool seekTo(int32_t position, bool relative) override {
        return m_file->seekTo(position, relative);
    }
    int32_t getPosition() const override { return m_file->getPosition(); }
    const CStringW& getName() const override { return m_file->getName(); }

private:
    CRefPointer<IOutputFile> m_file;
};

// The disk file system with faults injected into writing and renaming.
class FaultyFileSystem : public CVirtualFileSystem {
public:
    // None behaves like the disk. OpenFails returns no file. ShortWrite wraps the opened file in
    // HalfWritingFile. RenameFails reports failure without renaming.
    enum Fault { None, OpenFails, ShortWrite, RenameFails };

    CRefPointer<IOutputFile> openOutputFile(const CStringW& name, bool append) override {
        if (fault == OpenFails)
            return nullptr;
        // The base open runs first, so ShortWrite wraps only a file that really opened.
        CRefPointer<IOutputFile> file = CVirtualFileSystem::openOutputFile(name, append);
        if (fault == ShortWrite && file)
            return CRefPointer<IOutputFile>(new HalfWritingFile(file));
        return file;
    }
    bool renameFile(const CStringW& from, const CStringW& to) override {
        // The hook runs before the fault is checked and before the base rename, so it sees both
        // files as they are just before the swap, even when the rename will fail.
        if (beforeRename)
            beforeRename(from, to);
        // With RenameFails the base rename is never called, so the new file keeps its temporary
        // name. The save tests then expect the manager to have removed it.
        return fault != RenameFails && CVirtualFileSystem::renameFile(from, to);
    }

    // Public and set by tests between calls; it affects every manager built on this file system.
    Fault fault = None;
    std::function<void(const CStringW&, const CStringW&)> beforeRename;
};

// What the application puts into the default sets before it loads.
void fillDefaults(CProfileManager& manager) {
    // The three system defaults are what the common set holds after a load with no files (count 3
    // below).
    CProfileParameters& system = *manager.getSystemDefaults();
    system.setBool("VSync", true);
    system.setInt("AntiAlias", 0);
    system.setInt("VideoDriver", 2);
    // The order of these calls is the order the parameters take in a new profile and in the saved
    // file, as the byte-for-byte test expects.
    CProfileParameters& player = *manager.getPlayerDefaults();
    player.setInt("MaxUnlockedLevelIndex", 0);
    player.setInt("LevelIndex", 1);
    player.setInt("LastCompletedLevelIndex", -1);
    for (const char* name : {"S1_LevelIndex", "S2_LevelIndex", "S3_LevelIndex", "S4_LevelIndex"})
        player.setInt(name, -1);
    player.setBool("SoundOn", true);
    player.setBool("MusicOn", true);
    // Floats are written with six decimals, so 50.0f appears as "50.000000" in the file.
    player.setFloat("SoundVolume", 50.0f);
    player.setFloat("MusicVolume", 50.0f);
    player.setBool("WindowsCursor", false);
    player.setBool("FullScreen", true);
    player.setBool("DragViaClick", true);
    player.setBool("ShowTutorialOn", true);
    player.setInt("PlayerDifficulty", 0);
}

// Every test gets its own temporary folder with user and common subfolders, so files never carry
// over between tests.
class ProfileManagerTest : public ::testing::Test {
protected:
    ProfileManagerTest() {
        // Both folders exist before they are set, so saves land directly in them.
        fs::create_directories(folder.path() / "user");
        fs::create_directories(folder.path() / "common");
        files->setUserDataFolder(folder.wide("user"));
        files->setCommonDataFolder(folder.wide("common"));
    }

    // The manager is not loaded here; each test picks load, loadUserProfiles or loadCommonProfile
    // itself.
    CRefPointer<CProfileManager> makeManager() {
        CRefPointer<CProfileManager> manager(new CProfileManager(files));
        fillDefaults(*manager);
        return manager;
    }

    fs::path userFile() const { return folder.path() / "user" / "profile.dat"; }

    TempFolder folder;
    // Shared by every manager a test makes, so a fault set on it also hits managers made later.
    CRefPointer<FaultyFileSystem> files{new FaultyFileSystem};
};

TEST_F(ProfileManagerTest, WithoutFilesLoadingGivesTheDefaults) {
    const CRefPointer<CProfileManager> manager = makeManager();
    // With no files, load still succeeds, while each single loader reports that it read nothing.
    EXPECT_TRUE(manager->load());
    EXPECT_FALSE(manager->loadUserProfiles());
    EXPECT_FALSE(manager->loadCommonProfile());
    EXPECT_EQ(manager->getProfileCount(), 0);
    EXPECT_EQ(manager->getActiveProfile(), nullptr);
    const CProfileParameters& common = *manager->getCommonProfile();
    EXPECT_EQ(common.getCount(), 3);
    EXPECT_TRUE(common.getBool("VSync"));
    EXPECT_EQ(common.getInt("VideoDriver"), 2);
}

// Without load the common set starts empty, so the file holds only the one value set here. The
// active profile is marked Active="true", and the profile carries every player default in
// fillDefaults order.
TEST_F(ProfileManagerTest, WritesTheUserFileByteForByte) {
    const CRefPointer<CProfileManager> manager = makeManager();
    manager->getCommonProfile()->setInt("VideoDriver", 2);
    ASSERT_TRUE(manager->addProfile(u"Anna"));
    ASSERT_TRUE(manager->setActiveProfile(0));
    ASSERT_TRUE(manager->saveUserProfiles());

    // Lines end in CR LF and nest with tabs; utf16File adds the byte-order mark and encodes the
    // text.
    const std::u16string expected =
        u"<?xml version=\"1.0\"?>\r\n"
        u"<Profiles>\r\n"
        u"\t<CommonProfile>\r\n"
        u"\t\t<Parameters>\r\n"
        u"\t\t\t<int Name=\"VideoDriver\" Value=\"2\" />\r\n"
        u"\t\t</Parameters>\r\n"
        u"\t</CommonProfile>\r\n"
        u"\t<Profile Name=\"Anna\" Active=\"true\">\r\n"
        u"\t\t<Parameters>\r\n"
        u"\t\t\t<int Name=\"MaxUnlockedLevelIndex\" Value=\"0\" />\r\n"
        u"\t\t\t<int Name=\"LevelIndex\" Value=\"1\" />\r\n"
        u"\t\t\t<int Name=\"LastCompletedLevelIndex\" Value=\"-1\" />\r\n"
        u"\t\t\t<int Name=\"S1_LevelIndex\" Value=\"-1\" />\r\n"
        u"\t\t\t<int Name=\"S2_LevelIndex\" Value=\"-1\" />\r\n"
        u"\t\t\t<int Name=\"S3_LevelIndex\" Value=\"-1\" />\r\n"
        u"\t\t\t<int Name=\"S4_LevelIndex\" Value=\"-1\" />\r\n"
        u"\t\t\t<bool Name=\"SoundOn\" Value=\"true\" />\r\n"
        u"\t\t\t<bool Name=\"MusicOn\" Value=\"true\" />\r\n"
        u"\t\t\t<float Name=\"SoundVolume\" Value=\"50.000000\" />\r\n"
        u"\t\t\t<float Name=\"MusicVolume\" Value=\"50.000000\" />\r\n"
        u"\t\t\t<bool Name=\"WindowsCursor\" Value=\"false\" />\r\n"
        u"\t\t\t<bool Name=\"FullScreen\" Value=\"true\" />\r\n"
        u"\t\t\t<bool Name=\"DragViaClick\" Value=\"true\" />\r\n"
        u"\t\t\t<bool Name=\"ShowTutorialOn\" Value=\"true\" />\r\n"
        u"\t\t\t<int Name=\"PlayerDifficulty\" Value=\"0\" />\r\n"
        u"\t\t</Parameters>\r\n"
        u"\t</Profile>\r\n"
        u"</Profiles>\r\n";
    EXPECT_EQ(readBytes(userFile()), utf16File(expected));
    // A successful save leaves no temporary file behind.
    EXPECT_FALSE(fs::exists(folder.path() / "user" / "profile.dat.tmp"));
}

TEST_F(ProfileManagerTest, SavedSetsLoadBackTheSame) {
    const CRefPointer<CProfileManager> saved = makeManager();
    saved->load();
    saved->addProfile(u"Anna");
    // The non-ASCII name checks that names survive encoding to UTF-16 and back through utf8.
    saved->addProfile(u"Bört");
    saved->setActiveProfile(1);
    saved->getProfile(1)->setFloat("SoundVolume", 33.25f);
    saved->getProfile(1)->setInt("LevelIndex", 7);
    saved->getProfile(0)->setBool("MusicOn", false);
    saved->getCommonProfile()->setInt("VideoDriver", 3);
    // The global set goes to the common file with saveCommonProfile; the common set here goes to
    // the user file.
    saved->getGlobalProfile()->setInt("Installs", 4);
    ASSERT_TRUE(saved->saveUserProfiles());
    ASSERT_TRUE(saved->saveCommonProfile());
    const std::string userBytes = readBytes(userFile());

    const CRefPointer<CProfileManager> loaded = makeManager();
    // A default added before loading appears in profiles read from a file that lacks it (checked
    // with NewSetting below).
    loaded->getPlayerDefaults()->setInt("NewSetting", 9);
    EXPECT_TRUE(loaded->load());
    ASSERT_EQ(loaded->getProfileCount(), 2);
    EXPECT_EQ(utf8(loaded->getProfile(1)->getName()), "Bört");
    EXPECT_EQ(loaded->getActiveProfile(), loaded->getProfile(1));
    EXPECT_EQ(loaded->getProfile(1)->getFloat("SoundVolume"), 33.25f);
    EXPECT_EQ(loaded->getProfile(1)->getInt("LevelIndex"), 7);
    EXPECT_FALSE(loaded->getProfile(0)->getBool("MusicOn"));
    EXPECT_EQ(loaded->getProfile(0)->getInt("NewSetting"), 9);
    EXPECT_EQ(loaded->getCommonProfile()->getInt("VideoDriver"), 3);
    EXPECT_EQ(loaded->getGlobalProfile()->getInt("Installs"), 4);

    // Taking NewSetting out of the defaults and out of both profiles returns the sets to what was
    // first saved, so the rewrite is expected to equal userBytes byte for byte.
    loaded->getPlayerDefaults()->clear();
    loaded->getProfile(0)->set("NewSetting", nullptr);
    loaded->getProfile(1)->set("NewSetting", nullptr);
    ASSERT_TRUE(loaded->saveUserProfiles());
    EXPECT_EQ(readBytes(userFile()), userBytes);
}

// What a crash during a foreign write, a disk error or a stray editor may leave behind.
TEST_F(ProfileManagerTest, DamagedUserFileLoadsWhatItCanAndTheNextSaveIsWhole) {
    const CRefPointer<CProfileManager> saved = makeManager();
    saved->load();
    saved->addProfile(u"Anna");
    saved->addProfile(u"Bob");
    saved->setActiveProfile(1);
    saved->getProfile(1)->setInt("LevelIndex", 7);
    ASSERT_TRUE(saved->saveUserProfiles());
    const std::string whole = readBytes(userFile());
    // substr(2) drops the byte-order mark so the encoded tag can be found inside the body; rfind
    // gives the offset of the last closing tag.
    const size_t closing = whole.rfind(utf16File(u"</Profiles>").substr(2));
    ASSERT_NE(closing, std::string::npos);

    std::vector<std::string> damaged;
    // The cuts: 0 is an empty file, 1 half of the mark, 3 and 41 split a two-byte unit, then a
    // third, a half, just before the closing tag and partway into it.
    for (const size_t cut : {size_t(0), size_t(1), size_t(3), size_t(41), whole.size() / 3,
                             whole.size() / 2, closing, closing + 7})
        damaged.push_back(whole.substr(0, cut));
    // A fixed seed makes the 600 garbage bytes the same on every run.
    std::mt19937 random(15);
    std::string garbage(600, '\0');
    for (char& byte : garbage)
        byte = char(random());
    damaged.push_back(garbage);
    // Garbage after a valid mark gets past encoding detection and reaches the parser.
    damaged.push_back("\xFF\xFE" + garbage);

    for (size_t i = 0; i < damaged.size(); ++i) {
        writeBytes(userFile(), damaged[i]);
        const CRefPointer<CProfileManager> manager = makeManager();
        // Every damaged form is reported as a failed load, yet load still succeeds, and the common
        // set and each profile read keep all their defaults.
        EXPECT_FALSE(manager->loadUserProfiles()) << i;
        EXPECT_TRUE(manager->load()) << i;
        for (const char* name : {"VSync", "AntiAlias", "VideoDriver"})
            EXPECT_NE(manager->getCommonProfile()->indexOf(name), -1) << i << name;
        const CProfileParameters& defaults = *manager->getPlayerDefaults();
        for (int32_t p = 0; p < manager->getProfileCount(); ++p) {
            for (int32_t d = 0; d < defaults.getCount(); ++d)
                EXPECT_NE(manager->getProfile(p)->indexOf(defaults.getNameAt(d)), -1) << i;
        }

        // Saving after any damage must give a file that reloads whole, with the same profile
        // count.
        ASSERT_TRUE(manager->saveUserProfiles()) << i;
        const CRefPointer<CProfileManager> reloaded = makeManager();
        EXPECT_TRUE(reloaded->loadUserProfiles()) << i;
        EXPECT_EQ(reloaded->getProfileCount(), manager->getProfileCount()) << i;
    }
}

// A damaged file holds what the player may still want back: it moves aside before the next save
// can overwrite it, under the first free name, with one warning naming both files. What could
// be read from it is written in its place at once, or it would be gone at the next start.
TEST_F(ProfileManagerTest, ADamagedFileIsKeptBesideAndWhatWasReadIsWrittenAnew) {
    const fs::path commonFile = folder.path() / "common" / "profile.dat";
    const fs::path user = folder.path() / "user";
    // A profile opened but never closed: one profile can still be read from it.
    const std::string cut = utf16File(u"<Profiles><Profile Name=\"Anna\"><Parameters>");
    struct Case {
        std::string userBytes;
        std::string commonBytes;
        const char* userKept;
        int32_t profilesRead;
    };
    // The first case damages both files. In the second, ".damaged" is already taken in the user
    // folder, so the empty user file goes to ".damaged.2", and the cut common file also goes to
    // ".damaged.2" in its folder.
    const Case cases[] = {
        {cut, "\x13\x37 not XML", "profile.dat.damaged", 1},
        {"", utf16File(u"<Profiles><GlobalProfile>"), "profile.dat.damaged.2", 0},
    };
    for (const Case& c : cases) {
        writeBytes(userFile(), c.userBytes);
        writeBytes(commonFile, c.commonBytes);
        const CRefPointer<CProfileManager> manager = makeManager();
        testing::internal::CaptureStdout();
        EXPECT_TRUE(manager->load());
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(readBytes(user / c.userKept), c.userBytes) << c.userKept;
        const CRefPointer<CProfileManager> reloaded = makeManager();
        // load() rewrote both files from what it read, so a fresh manager reads them without
        // damage.
        EXPECT_TRUE(reloaded->loadUserProfiles()) << c.userKept;
        EXPECT_TRUE(reloaded->loadCommonProfile()) << c.userKept;
        EXPECT_EQ(reloaded->getProfileCount(), c.profilesRead) << c.userKept;
        const std::string userLine = "WRN: Profile file " + userFile().string() +
                                     " is damaged: kept as " + (user / c.userKept).string() +
                                     "; what could be read is written anew\r\n";
        EXPECT_NE(log.find(userLine), std::string::npos) << log;
        EXPECT_NE(log.find("WRN: Profile file " + commonFile.string() + " is damaged"),
                  std::string::npos)
            << log;
        // Exactly one warning line per damaged file, no more.
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
    }
    // The second case did not overwrite the copy kept by the first.
    EXPECT_EQ(readBytes(user / "profile.dat.damaged"), cut) << "an older copy stays";
    EXPECT_EQ(readBytes(folder.path() / "common" / "profile.dat.damaged.2"),
              utf16File(u"<Profiles><GlobalProfile>"));

    // Once the files are whole, neither loading nor saving keeps another copy or prints anything.
    const CRefPointer<CProfileManager> manager = makeManager();
    manager->load();
    ASSERT_TRUE(manager->saveUserProfiles());
    testing::internal::CaptureStdout();
    EXPECT_TRUE(makeManager()->loadUserProfiles()) << "the new file is whole";
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(fs::exists(user / "profile.dat.damaged.3"));
}

TEST_F(ProfileManagerTest, NamesAreUniqueAndOnlyExactlyTrueIsActive) {
    // Written as plain 8-bit text without a byte-order mark. There is a duplicate name, an Active
    // value that differs only in case, and an empty name.
    writeBytes(userFile(), "<Profiles>"
                           "<Profile Name=\"Anna\" Active=\"True\"><Parameters>"
                           "<int Name=\"LevelIndex\" Value=\"5\"/></Parameters></Profile>"
                           "<Profile Name=\"Anna\" Active=\"true\"><Parameters>"
                           "<int Name=\"LevelIndex\" Value=\"6\"/></Parameters></Profile>"
                           "<Profile Name=\"\"><Parameters/></Profile>"
                           "</Profiles>");
    const CRefPointer<CProfileManager> manager = makeManager();
    manager->load();
    // Only the first "Anna" is kept. The empty name is dropped. "True" is not "true", and the
    // second Anna's Active="true" goes with that profile, so none is active.
    ASSERT_EQ(manager->getProfileCount(), 1);
    EXPECT_EQ(manager->getProfile(0)->getInt("LevelIndex"), 5);
    EXPECT_EQ(manager->getActiveProfile(), nullptr);
    // Names are case-sensitive: adding the same name fails, and a differently cased lookup finds
    // nothing.
    EXPECT_FALSE(manager->addProfile(u"Anna"));
    EXPECT_EQ(manager->findProfile(u"anna"), nullptr);
}

// Each profile read is checked against all before it, so a file of many is slow to read.
TEST_F(ProfileManagerTest, ProfilesPastTheLimitAreLeftOut) {
    std::string file = "<Profiles>";
    // Five profiles past the limit; the first one left out is the one marked active.
    for (int i = 0; i < CProfileManager::kMaxProfilesRead + 5; ++i)
        file += "<Profile Name=\"P" + std::to_string(i) + "\"" +
                (i == CProfileManager::kMaxProfilesRead ? " Active=\"true\"" : "") +
                "><Parameters></Parameters></Profile>";
    writeBytes(userFile(), file + "</Profiles>");
    const CRefPointer<CProfileManager> manager = makeManager();
    testing::internal::CaptureStdout();
    EXPECT_TRUE(manager->loadUserProfiles());
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(manager->getProfileCount(), CProfileManager::kMaxProfilesRead);
    // P1000 and the "1000" in the warning assume the limit is 1000; the warning also gives the
    // count left out.
    EXPECT_EQ(manager->findProfile(u"P1000"), nullptr);
    EXPECT_EQ(manager->getActiveProfile(), nullptr);
    EXPECT_NE(log.find("WRN: Profiles past the first 1000 are left out: 5"), std::string::npos)
        << log;
}

// A damaged type left the name without a value, which hid the default until the next save
// dropped it: the player's volume was 0 for one run and the default after.
TEST_F(ProfileManagerTest, AValueOfAnUnknownTypeGivesWayToTheDefault) {
    // "flaot" is not a known type. The value is dropped and the default 50 takes its place, while
    // LevelIndex reads normally.
    writeBytes(userFile(), "<Profiles><Profile Name=\"Anna\"><Parameters>"
                           "<flaot Name=\"SoundVolume\" Value=\"12\"/>"
                           "<int Name=\"LevelIndex\" Value=\"4\"/>"
                           "</Parameters></Profile></Profiles>");
    const CRefPointer<CProfileManager> manager = makeManager();
    ASSERT_TRUE(manager->loadUserProfiles());
    const CProfileParameters& anna = *manager->getProfile(0);
    EXPECT_EQ(anna.getFloat("SoundVolume"), 50.0f);
    EXPECT_EQ(anna.indexOf("SoundVolume"), 0) << "in the place the file gave it";
    EXPECT_EQ(anna.getInt("LevelIndex"), 4);
}

// A hand-edited file may write an empty set as a single tag: the sets after it keep their own
// values, and neither file counts as damaged.
TEST_F(ProfileManagerTest, AnEmptyParametersTagTakesNothingAfterIt) {
    // Empty sets are written both as <Parameters/> and as <Parameters />. Anna must get the
    // default LevelIndex 1, not Bob's 4.
    writeBytes(userFile(), "<Profiles><CommonProfile><Parameters/></CommonProfile>"
                           "<Profile Name=\"Anna\"><Parameters /></Profile>"
                           "<Profile Name=\"Bob\" Active=\"true\"><Parameters>"
                           "<int Name=\"LevelIndex\" Value=\"4\"/>"
                           "</Parameters></Profile></Profiles>");
    writeBytes(folder.path() / "common" / "profile.dat",
               "<Profiles><GlobalProfile><Parameters/></GlobalProfile></Profiles>");
    const CRefPointer<CProfileManager> manager = makeManager();
    EXPECT_TRUE(manager->loadUserProfiles());
    EXPECT_TRUE(manager->loadCommonProfile());
    ASSERT_EQ(manager->getProfileCount(), 2);
    EXPECT_EQ(manager->getProfile(0)->getInt("LevelIndex"), 1);
    EXPECT_EQ(utf8(manager->getActiveProfile()->getName()), "Bob");
    EXPECT_EQ(manager->getActiveProfile()->getInt("LevelIndex"), 4);
    // An empty set read from the file stays empty: the common and global sets have no entries.
    EXPECT_EQ(manager->getCommonProfile()->getCount(), 0);
    EXPECT_EQ(manager->getGlobalProfile()->getCount(), 0);
}

TEST_F(ProfileManagerTest, EveryProfileOwnsItsValues) {
    const CRefPointer<CProfileManager> manager = makeManager();
    manager->addProfile(u"A");
    manager->addProfile(u"B");
    // Changes only profile 0's own value object; profile 1 and the player defaults keep 1.
    manager->getProfile(0)->get("LevelIndex")->fromString("5");
    EXPECT_EQ(manager->getProfile(0)->getInt("LevelIndex"), 5);
    EXPECT_EQ(manager->getProfile(1)->getInt("LevelIndex"), 1);
    EXPECT_EQ(manager->getPlayerDefaults()->getInt("LevelIndex"), 1);
}

TEST_F(ProfileManagerTest, ReportedChangesRewriteTheFileThatHoldsTheSet) {
    const CRefPointer<CProfileManager> manager = makeManager();
    // The defaults belong to no file: notifying them returns false and writes nothing.
    EXPECT_FALSE(manager->getPlayerDefaults()->notifyChanged());
    EXPECT_FALSE(fs::exists(userFile()));
    manager->addProfile(u"A");
    manager->addProfile(u"B");
    manager->setActiveProfile(0);
    manager->removeProfile(1);
    EXPECT_EQ(manager->getActiveProfile(), nullptr);
    // A profile's change rewrites the user file, and the global set's change rewrites the common
    // file.
    EXPECT_TRUE(manager->getProfile(0)->notifyChanged());
    EXPECT_TRUE(fs::exists(userFile()));
    EXPECT_TRUE(manager->getGlobalProfile()->notifyChanged());
    EXPECT_TRUE(fs::exists(folder.path() / "common" / "profile.dat"));
}

TEST_F(ProfileManagerTest, SetsHeldPastTheirManagerSaveNothing) {
    CRefPointer<CProfileManager> manager = makeManager();
    manager->addProfile(u"Kept");
    manager->addProfile(u"Removed");
    // share adds references, so the sets outlive the removal and the manager.
    const CRefPointer<CProfileParameters> sets[] = {
        CRefPointer<CProfileParameters>::share(manager->getProfile(0)),
        CRefPointer<CProfileParameters>::share(manager->getProfile(1)),
        CRefPointer<CProfileParameters>::share(manager->getCommonProfile()),
        CRefPointer<CProfileParameters>::share(manager->getGlobalProfile()),
    };
    manager->removeProfile(1);
    EXPECT_FALSE(sets[1]->notifyChanged()) << "a removed profile belongs to no file";
    // Dropping the manager while the sets are still held: notifying any of them afterwards writes
    // nothing.
    manager.reset();
    for (const CRefPointer<CProfileParameters>& set : sets)
        EXPECT_FALSE(set->notifyChanged()) << utf8(set->getName());
    EXPECT_FALSE(fs::exists(userFile()));
}

TEST_F(ProfileManagerTest, AFailedSaveKeepsTheOldFileAndSaysWhy) {
    const CRefPointer<CProfileManager> manager = makeManager();
    manager->addProfile(u"Anna");
    ASSERT_TRUE(manager->saveUserProfiles());
    const std::string old = readBytes(userFile());
    manager->addProfile(u"Bob");
    // One fault for each step of a save: open, write, rename. After each one the old file must
    // stay as it was, with no temporary file left.
    for (const auto fault : {FaultyFileSystem::OpenFails, FaultyFileSystem::ShortWrite,
                             FaultyFileSystem::RenameFails}) {
        files->fault = fault;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(manager->saveUserProfiles()) << fault;
        EXPECT_NE(testing::internal::GetCapturedStdout().find("Could not save profiles to"),
                  std::string::npos)
            << fault;
        EXPECT_EQ(readBytes(userFile()), old) << fault;
        EXPECT_FALSE(fs::exists(folder.path() / "user" / "profile.dat.tmp")) << fault;
    }
    files->fault = FaultyFileSystem::None;
    // A plain file where the user folder should be makes the save fail with no injected fault.
    writeBytes(folder.path() / "not-a-folder", "x");
    files->setUserDataFolder(folder.wide("not-a-folder"));
    EXPECT_FALSE(manager->saveUserProfiles());
}

// A file in the way of the data folder was reported as "the data folder is unknown". The cause
// is the system's, named by the check at the start and by every save with the folder that could
// not be made, and kept for the player's warning.
TEST_F(ProfileManagerTest, ASaveThatCannotBeMadeNamesItsCause) {
    writeBytes(folder.path() / "plain-file", "x");
    // With the user folder unset, the folder comes from XDG_DATA_HOME plus the two names set
    // below, so a plain file there blocks creating it.
    ScopedEnvironment data("XDG_DATA_HOME", (folder.path() / "plain-file").c_str());
    files->setDataFolderNames(u"QuorvaneTessmark", u"Velmora");
    struct Case {
        CStringW setFolder;
        std::string line;
    };
    const Case cases[] = {
        {CStringW(),
         (folder.path() / "plain-file" / "QuorvaneTessmark" / "Velmora" / "profile.dat").string() +
             ": the data folder cannot be made: Not a directory"},
        {folder.wide("plain-file"), (folder.path() / "plain-file" / "profile.dat").string() +
                                        ": the new file cannot be created: Not a directory"},
    };
    for (const Case& c : cases) {
        files->setUserDataFolder(c.setFolder);
        const CRefPointer<CProfileManager> manager = makeManager();
        EXPECT_TRUE(manager->getSaveFailure().isEmpty());
        testing::internal::CaptureStdout();
        EXPECT_FALSE(manager->checkSaving()) << c.line;
        EXPECT_FALSE(manager->saveUserProfiles()) << c.line;
        const std::string line = "ERR: Could not save profiles to " + c.line + "\r\n";
        // The same error line twice: once from checkSaving and once from the save.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), line + line);
        // The cause is the system's message alone, without the path.
        EXPECT_EQ(utf8(manager->getSaveFailure()), "Not a directory") << c.line;
    }
    files->setUserDataFolder(folder.wide("user"));
    const CRefPointer<CProfileManager> manager = makeManager();
    EXPECT_TRUE(manager->checkSaving());
    EXPECT_TRUE(manager->getSaveFailure().isEmpty());
    // A successful check creates nothing in the folder.
    EXPECT_TRUE(fs::is_empty(folder.path() / "user")) << "the check leaves nothing behind";
}

// The save runs in a child process, which drops root's privileges first: root writes into any
// folder.
TEST_F(ProfileManagerTest, ASaveIntoAReadOnlyFolderKeepsTheOldFile) {
    const CRefPointer<CProfileManager> manager = makeManager();
    manager->addProfile(u"Anna");
    ASSERT_TRUE(manager->saveUserProfiles());
    const std::string old = readBytes(userFile());
    const fs::path user = folder.path() / "user";
    const auto readable = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                          fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    // The parent stays writable by its owner; the user folder and the file lose write access for
    // the saving process.
    fs::permissions(folder.path(), readable | fs::perms::owner_write);
    fs::permissions(user, readable);
    fs::permissions(userFile(), fs::perms::owner_read | fs::perms::group_read |
                                    fs::perms::others_read | fs::perms::owner_write);
    // The child has its own copy of the manager, so the profile it adds and its save attempt do
    // not touch the parent's state.
    const pid_t child = fork();
    if (child == 0) {
        const uid_t nobody = 65534;
        if (getuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0))
            _exit(2);
        manager->addProfile(u"Bob");
        const bool saved = manager->saveUserProfiles();
        // Exit 0 only when the save failed with "Permission denied"; 1 for any other outcome; 2
        // when the privileges could not be dropped.
        _exit(saved || !(manager->getSaveFailure() == u"Permission denied") ? 1 : 0);
    }
    int status = -1;
    waitpid(child, &status, 0);
    // Write access is given back before any check, so the temporary folder can still be removed.
    fs::permissions(user, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(readBytes(userFile()), old);
    EXPECT_FALSE(fs::exists(user / "profile.dat.tmp"));
}

// Whenever the process might stop, one of the two files is whole: the old one until the
// rename, the new one after it.
TEST_F(ProfileManagerTest, ACrashAroundTheRenameLeavesAWholeFile) {
    const CRefPointer<CProfileManager> manager = makeManager();
    manager->addProfile(u"Anna");
    ASSERT_TRUE(manager->saveUserProfiles());
    const std::string old = readBytes(userFile());
    manager->addProfile(u"Bob");
    std::string atRenameOld;
    std::string atRenameNew;
    // from is the new file about to replace to, the old one; both are read at that moment.
    files->beforeRename = [&](const CStringW& from, const CStringW& to) {
        atRenameNew = readBytes(fs::path(utf8(from)));
        atRenameOld = readBytes(fs::path(utf8(to)));
    };
    ASSERT_TRUE(manager->saveUserProfiles());
    // Up to the rename the old file is unchanged, and the new file is already complete and equal
    // to what ends up on disk.
    EXPECT_EQ(atRenameOld, old);
    EXPECT_EQ(atRenameNew, readBytes(userFile()));

    const CRefPointer<CProfileManager> reloaded = makeManager();
    reloaded->load();
    // The file left after the rename loads both profiles.
    EXPECT_EQ(reloaded->getProfileCount(), 2);
}

} // namespace
