/*
 * Tests the QCA archive reader against prepared archives: listing entries, opening them with or
 * without a password, rejecting damaged archives with one log line, failing only the entry whose
 * bytes cannot be read, reading an archive built by the packing script, and the factory's checks
 * on names and content. readFixture and contentsOf wrap the constructor and openEntryAt, so each
 * case reads as a plain list of expectations. ShrinkingFile lets a test build the reader over a
 * whole archive and then cut how much of it can be read.
 */
#include "engine/io/VirtualFilesReaderQca.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/io/MemoryBlockFile.h"
#include "engine/io/QcaReaderFactory.h"
#include "headless/io/TempFolder.h"
#include "io/ArchiveFixtures.h"

using namespace archive_fixtures;

namespace {

// A missing fixture is only flagged here, and the reader is still built, over a null file; as the
// end of EntryThatCannotBeReadOpensAsNullWithALogLine shows, such a reader lists no entries.
CRefPointer<IVirtualFilesReader> readFixture(const char* name, const char* password) {
    CRefPointer<IInputFile> file = openFixture(name);
    EXPECT_TRUE(file) << name;
    return CRefPointer<IVirtualFilesReader>(new CVirtualFilesReaderQca(file.get(), password));
}

// The "<null>" result keeps a failed open apart from an entry that opened and is empty, which
// compares equal to "".
std::string contentsOf(IVirtualFilesReader& reader, uint32_t index) {
    CRefPointer<IInputFile> file = reader.openEntryAt(index);
    return file ? readAll(*file) : "<null>";
}

// A file whose bytes past `readable` can no longer be read, as when it is cut while mounted.
class ShrinkingFile : public IInputFile {
public:
    explicit ShrinkingFile(std::string bytes) : m_bytes(std::move(bytes)) {}
    int32_t readBytes(void* buffer, int32_t count) override {
        // readable limits reads but leaves getLength unchanged, so the reader still sees the full
        // size. For example, with readable 500, position 16 and count 500, end is 500 and n is
        // 484: a short read.
        const int32_t end = std::min<int32_t>(readable, int32_t(m_bytes.size()));
        // The max with 0 stops n from going negative when a seek has left the position at or past
        // end.
        const int32_t n = std::max(0, std::min(count, end - m_position));
        std::memcpy(buffer, m_bytes.data() + m_position, size_t(n));
        m_position += n;
        return n;
    }
    bool seekTo(int32_t position, bool relative) override {
        // Seeks always succeed, even outside the bytes; readBytes then clamps, so a read from
        // there returns 0.
        m_position = relative ? m_position + position : position;
        return true;
    }
    int32_t getLength() const override { return int32_t(m_bytes.size()); }
    int32_t getPosition() const override { return m_position; }
    const CStringW& getName() const override { return m_name; }

    // Public so a test can lower it after the reader is built; INT32_MAX leaves every byte
    // readable.
    int32_t readable = INT32_MAX;

private:
    std::string m_bytes;
    int32_t m_position = 0;
    CStringW m_name = u"shrinking.qca";
};

} // namespace

// An empty and a null password both open the unprotected archive, and each protected archive opens
// only with its own password.
TEST(VirtualFilesReaderQcaTest, OpensEveryEntryWithItsPassword) {
    struct Case {
        const char* fixture;
        const char* password;
    };
    // With "four" the directory at 1001 starts at key position 1, with the 60-character
    // password at 25.
    const Case cases[] = {
        {"plain.qca", ""}, {"plain.qca", nullptr}, {"pw4.qca", "four"}, {"pw60.qca", kPassword60}};
    for (const Case& c : cases) {
        CRefPointer<IVirtualFilesReader> reader = readFixture(c.fixture, c.password);
        ASSERT_EQ(reader->entryCount(), 4u) << c.fixture;
        EXPECT_TRUE(reader->archiveKind() == u"qca");
        EXPECT_TRUE(reader->archivePath() == fixtureName(c.fixture));
        // Names are expected in archive order, and indexOfName must return that same position.
        const char16_t* names[] = {u"a.txt", u"empty", u"names/\u0080\u00E9\u00FF",
                                   u"scenes/main.qscn"};
        for (uint32_t i = 0; i < 4; ++i) {
            EXPECT_TRUE(reader->entryAt(i)->name == names[i]) << c.fixture << i;
            EXPECT_EQ(reader->indexOfName(names[i]), int32_t(i)) << c.fixture;
        }
        EXPECT_EQ(contentsOf(*reader, 0), kAlpha) << c.fixture;
        EXPECT_EQ(contentsOf(*reader, 1), "") << c.fixture;
        EXPECT_EQ(contentsOf(*reader, 2), "high") << c.fixture;
        EXPECT_EQ(contentsOf(*reader, 3), kMainScene) << c.fixture;
        CRefPointer<IInputFile> file = reader->openEntry(u"scenes/main.qscn");
        ASSERT_TRUE(file);
        EXPECT_TRUE(file->getName() == u"scenes/main.qscn");
        // Bytes widen without sign here, and lookups are exact.
        for (const char16_t* missing :
             {u"names/\uFF80\uFFE9\uFFFF", u"A.txt", u"scenes\\main.qscn"}) {
            EXPECT_EQ(reader->indexOfName(missing), -1);
            EXPECT_FALSE(reader->openEntry(missing));
        }
        // Index 4 equals entryCount, so it is out of range: openEntryAt returns null and entryAt
        // returns nullptr, with no failure.
        EXPECT_FALSE(reader->openEntryAt(4));
        EXPECT_EQ(reader->entryAt(4), nullptr);
    }
}

// Both "twin" entries stay listed and each opens its own data. indexOfName may return either one,
// so both 1 and 2 are accepted.
TEST(VirtualFilesReaderQcaTest, DuplicateNamesKeepTheirArchiveOrder) {
    CRefPointer<IVirtualFilesReader> reader = readFixture("duplicates.qca", "dup");
    ASSERT_EQ(reader->entryCount(), 3u);
    EXPECT_TRUE(reader->entryAt(0)->name == u"other");
    EXPECT_TRUE(reader->entryAt(1)->name == u"twin");
    EXPECT_TRUE(reader->entryAt(2)->name == u"twin");
    EXPECT_EQ(contentsOf(*reader, 1), "first");
    EXPECT_EQ(contentsOf(*reader, 2), "second");
    const int32_t found = reader->indexOfName(u"twin");
    EXPECT_TRUE(found == 1 || found == 2);
}

// Every case must give a reader with no entries and exactly one error line, which names the
// fixture's full path and ends in CRLF. A wrong password, in either direction, is reported the
// same way as damage.
TEST(VirtualFilesReaderQcaTest, DamagedArchiveOrWrongPasswordGivesNoEntries) {
    struct Case {
        const char* fixture;
        const char* password;
    };
    const Case cases[] = {
        {"truncated.qca", "four"}, {"wrong-magic.qca", ""}, {"below-header.qca", "pw"},
        {"pw60.qca", "four"},      {"pw4.qca", ""},         {"mixed.zip", nullptr},
    };
    for (const Case& c : cases) {
        // The capture covers only construction, because the error is written while the reader is
        // being built.
        testing::internal::CaptureStdout();
        CRefPointer<IVirtualFilesReader> reader = readFixture(c.fixture, c.password);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(reader->entryCount(), 0u) << c.fixture;
        EXPECT_EQ(reader->indexOfName(u"a.txt"), -1) << c.fixture;
        EXPECT_EQ(log, "ERR: Damaged packed archive or wrong password: " +
                           fixturePath(c.fixture).string() + "\r\n");
    }
}

// The intact entries stay reachable; only the one whose data lies past the end fails.
TEST(VirtualFilesReaderQcaTest, EntryPastTheEndIsListedAndFailsOnlyWhenOpened) {
    // The entry whose data lies past the end is still listed, which is why the count is 3.
    CRefPointer<IVirtualFilesReader> reader = readFixture("past-end.qca", "pw");
    ASSERT_EQ(reader->entryCount(), 3u);
    EXPECT_EQ(contentsOf(*reader, uint32_t(reader->indexOfName(u"good"))), "good data");
    EXPECT_EQ(contentsOf(*reader, uint32_t(reader->indexOfName(u"next"))), "more");
    ASSERT_NE(reader->indexOfName(u"past"), -1);
    // The capture starts after listing: the error for an unreadable entry is written only when
    // that entry is opened.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(reader->openEntry(u"past"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ERR: Packed archive entry could not be read: past\r\n");
}

TEST(VirtualFilesReaderQcaTest, EntryThatCannotBeReadOpensAsNullWithALogLine) {
    CRefPointer<IInputFile> disk = openFixture("plain.qca");
    std::string bytes = readAll(*disk);
    // The archive is copied into memory so that its readable end can be cut while the reader holds
    // it.
    CRefPointer<ShrinkingFile> file(new ShrinkingFile(bytes));
    CRefPointer<IVirtualFilesReader> reader(new CVirtualFilesReaderQca(file.get(), nullptr));
    // The directory is read while every byte is still readable, so all four entries are listed
    // before the cut.
    ASSERT_EQ(reader->entryCount(), 4u);
    file->readable = 500; // the data of scenes/main.qscn starts at 16 and ends at 516
    testing::internal::CaptureStdout();
    EXPECT_FALSE(reader->openEntryAt(3));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ERR: Packed archive entry could not be read: scenes/main.qscn\r\n");
    // A null file gives an empty reader rather than a failure.
    CRefPointer<IVirtualFilesReader> none(new CVirtualFilesReaderQca(nullptr, "x"));
    EXPECT_EQ(none->entryCount(), 0u);
}

TEST(VirtualFilesReaderQcaTest, FolderPackedByTheToolOpens) {
    // std::system returns nonzero when python3 cannot start, so the test skips instead of failing.
    if (std::system("python3 -c '' 2>/dev/null") != 0) {
        GTEST_SKIP() << "python3 is needed to run tools/make-qca.py";
    }
    TempFolder temp;
    const std::filesystem::path folder = temp.path() / "assets";
    // The nested folders check that the script stores sub-folder paths joined by '/', as
    // x/y/z.txt.
    std::filesystem::create_directories(folder / "x" / "y");
    std::ofstream(folder / "x" / "y" / "z.txt") << "deep";
    std::ofstream(folder / "b.bin", std::ios::binary) << counting(256);
    // An empty file must still become an entry, one that opens to "".
    std::ofstream(folder / "empty.dat");
    const std::filesystem::path tool =
        std::filesystem::path(VANTOR_SOURCE_DIR) / "tools" / "make-qca.py";
    const char* password = "Velmora-test-password-0123456789-abcdefghijklmnopqrstuvwxyzA";
    // Each path and the password are put in single quotes to keep them as single shell words.
    const std::string command = "python3 '" + tool.string() + "' --password '" + password + "' '" +
                                (temp.path() / "assets.qca").string() + "' '" + folder.string() +
                                "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    CRefPointer<IInputFile> file = createDiskInputFile(temp.wide("assets.qca"));
    ASSERT_TRUE(file);
    CRefPointer<IVirtualFilesReader> reader(new CVirtualFilesReaderQca(file.get(), password));
    // Three files give three entries; the folders x and y are not listed as entries of their own.
    ASSERT_EQ(reader->entryCount(), 3u);
    EXPECT_EQ(contentsOf(*reader, uint32_t(reader->indexOfName(u"b.bin"))), counting(256));
    EXPECT_EQ(contentsOf(*reader, uint32_t(reader->indexOfName(u"empty.dat"))), "");
    EXPECT_EQ(contentsOf(*reader, uint32_t(reader->indexOfName(u"x/y/z.txt"))), "deep");
}

TEST(VirtualFilesReaderQcaTest, FactoryRecognisesNamesAndContent) {
    CRefPointer<IVirtualFilesReaderFactory> factory(new CQcaReaderFactory(nullptr));
    struct Case {
        const char16_t* path;
        bool accepted;
    };
    // A name is accepted when it ends in ".qca" in any letter case. A bare "qca" lacks the dot,
    // and "a.qca/b" has the extension only in the middle.
    const Case names[] = {{u"assets.qca", true},
                          {u"ASSETS.QcA", true},
                          {u"qca", false},
                          {u"a.qcaz", false},
                          {u"a.qca/b", false}};
    for (const Case& c : names) {
        EXPECT_EQ(factory->acceptsName(c.path), c.accepted);
    }
    struct ContentCase {
        const char* fixture;
        bool accepted;
    };
    // truncated.qca passes the content check even though the reader gives it no entries, so
    // acceptsContent looks at less than a full read does.
    const ContentCase contents[] = {{"plain.qca", true},
                                    {"truncated.qca", true},
                                    {"wrong-magic.qca", false},
                                    {"mixed.zip", false}};
    for (const ContentCase& c : contents) {
        CRefPointer<IInputFile> file = openFixture(c.fixture);
        EXPECT_EQ(factory->acceptsContent(file.get()), c.accepted) << c.fixture;
        // Probing must leave the file position at 0, so that a reader made afterwards starts from
        // the beginning.
        EXPECT_EQ(file->getPosition(), 0);
    }
    // Eight bytes that begin with the letters QCA are still too short to be accepted.
    uint8_t shortFile[] = {'Q', 'C', 'A', 0, 16, 0, 0, 0};
    CRefPointer<IInputFile> cut(new CMemoryBlockFile(shortFile, sizeof shortFile, u"s", false));
    EXPECT_FALSE(factory->acceptsContent(cut.get()));
    // Unlike the constructor, the factory returns no reader at all for a null file.
    EXPECT_FALSE(factory->createFromFile(nullptr, "x"));
    CRefPointer<IInputFile> pw4 = openFixture("pw4.qca");
    // The file is left at position 500 first; four entries afterwards show that createFromFile
    // reads from the start whatever the current position.
    ASSERT_TRUE(pw4->seekTo(500, false));
    EXPECT_EQ(factory->createFromFile(pw4.get(), "four")->entryCount(), 4u);
}
