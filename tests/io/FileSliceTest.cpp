/*
 * Checks file slices, read-only windows onto part of another input file. A slice clamps its window
 * to the source's length and keeps its own position. It reads the source by position through
 * readBytesAt, so neither the source's position nor that of other slices moves. The usual source
 * is a 200-byte memory block whose byte i holds i, so each byte read tells its offset. One test
 * repeats the checks over disk, virtual-file and slice sources.
 */
#include "engine/io/FileSlice.h"

#include <climits>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/io/DiskInputFile.h"
#include "engine/io/MemoryBlockFile.h"
#include "engine/io/VirtualFile.h"
#include "headless/io/TempFolder.h"
#include "io/FileSteps.h"

namespace {

// A 200-byte source whose byte i holds the value i.
CRefPointer<IInputFile> makeSource() {
    uint8_t* data = new uint8_t[200];
    for (int i = 0; i < 200; ++i) {
        data[i] = uint8_t(i);
    }
    return CRefPointer<IInputFile>(new CMemoryBlockFile(data, 200, u"archive", true));
}

TEST(FileSliceTest, ClampsSeeksAndReadsToItsWindow) {
    CRefPointer<IInputFile> source = makeSource();
    CRefPointer<IInputFile> slice = createFileSlice(u"entry", source.get(), 100, 50);
    // Unlike on disk files, slice seeks clamp and still succeed: -5 lands on 0, 80 on the window's
    // end at 50, and a relative -60 from 50 on 0. Relative INT32_MAX and INT32_MIN stop at 50 and
    // 0 without overflowing. A read of 20 at 45 gets the 5 bytes left.
    const Step steps[] = {
        {Op::Seek, -5, 1, 0},          {Op::Seek, 80, 1, 50},
        {Op::Seek, 45, 1, 45},         {Op::Read, 20, 5, 50},
        {Op::Read, 1, 0, 50},          {Op::SeekRelative, -60, 1, 0},
        {Op::Read, 0, 0, 0},           {Op::Read, -1, 0, 0},
        {Op::Read, INT32_MAX, 50, 50}, {Op::SeekRelative, INT32_MAX, 1, 50},
        {Op::Seek, 10, 1, 10},         {Op::SeekRelative, INT32_MIN, 1, 0},
    };
    EXPECT_EQ(runSteps(*slice, steps), -1);
    EXPECT_EQ(slice->getLength(), 50);
    EXPECT_TRUE(slice->getName() == u"entry");
}

TEST(FileSliceTest, ReadsTheSourceBytesAtItsOffset) {
    CRefPointer<IInputFile> source = makeSource();
    CRefPointer<IInputFile> first = createFileSlice(u"a", source.get(), 100, 50);
    CRefPointer<IInputFile> second = createFileSlice(u"b", source.get(), 10, 5);
    uint8_t bytes[8] = {};
    ASSERT_TRUE(first->seekTo(45, false));
    ASSERT_EQ(first->readBytes(bytes, 8), 5);
    EXPECT_EQ(bytes[0], 145);
    EXPECT_EQ(bytes[4], 149);
    // Interleaved readers of one source do not disturb each other.
    ASSERT_EQ(second->readBytes(bytes, 2), 2);
    EXPECT_EQ(bytes[1], 11);
    ASSERT_TRUE(first->seekTo(0, false));
    ASSERT_EQ(first->readBytes(bytes, 1), 1);
    ASSERT_EQ(second->readBytes(bytes + 1, 1), 1);
    // first went back to 0, so it reads source byte 100. second carries on from its own slice
    // offset 2, which is source byte 12.
    EXPECT_EQ(bytes[0], 100);
    EXPECT_EQ(bytes[1], 12);
}

// Slices read their source by position, so that readers of one source on several threads
// never meet at its position: each kind of source answers such reads without moving it.
TEST(FileSliceTest, ReadsByPositionLeaveEverySourcesPosition) {
    TempFolder folder;
    std::string bytes;
    for (int i = 0; i < 200; ++i) {
        bytes += char(i);
    }
    std::ofstream(folder.path() / "source.bin", std::ios::binary) << bytes;
    CRefPointer<CVirtualFile> virtualFile(new CVirtualFile(u"virtual", 64));
    virtualFile->writeBytes(bytes.data(), 200);
    const CRefPointer<IInputFile> sources[] = {
        makeSource(), createDiskInputFile(folder.wide("source.bin")), virtualFile,
        createFileSlice(u"whole", makeSource().get(), 0, 200)};
    for (const CRefPointer<IInputFile>& source : sources) {
        ASSERT_TRUE(source);
        const std::string name = utf16ToUtf8(source->getName().c_str()).c_str();
        ASSERT_TRUE(source->seekTo(7, false)) << name;
        uint8_t got[8] = {};
        // Reading 8 at offset 196 of 200 bytes returns the 4 left, 196 to 199, and keeps the
        // position of 7 set by seekTo.
        EXPECT_EQ(source->readBytesAt(196, got, 8), 4) << name;
        EXPECT_EQ(got[0], 196) << name;
        EXPECT_EQ(got[3], 199) << name;
        EXPECT_EQ(source->readBytesAt(200, got, 8), 0) << name;
        EXPECT_EQ(source->getPosition(), 7) << name;
        ASSERT_EQ(source->readBytes(got, 1), 1) << name;
        EXPECT_EQ(got[0], 7) << name;
        const CRefPointer<IInputFile> slice = createFileSlice(u"s", source.get(), 100, 50);
        ASSERT_TRUE(slice->seekTo(45, false));
        EXPECT_EQ(slice->readBytes(got, 8), 5) << name;
        EXPECT_EQ(got[0], 145) << name;
        // The slice's read of source bytes from 145 leaves the source at 8, where the one-byte
        // read put it.
        EXPECT_EQ(source->getPosition(), 8) << name;
    }
}

TEST(FileSliceTest, WindowFromUntrustedHeadersIsClampedToTheSource) {
    struct Case {
        int32_t offset;
        int32_t size;
        int32_t length;
        int firstByte; // -1: nothing to read
    };
    // Windows are cut to the 200-byte source. 190 plus 50 leaves 10. An offset past the end or a
    // negative size leaves nothing. A negative offset starts at 0 and keeps size 10. 100 plus
    // INT32_MAX gives 100 without overflowing.
    const Case cases[] = {
        {100, 50, 50, 100},
        {190, 50, 10, 190},
        {250, 10, 0, -1},
        {-5, 10, 10, 0},
        {100, -1, 0, -1},
        {100, INT32_MAX, 100, 100},
        {INT32_MAX, INT32_MAX, 0, -1},
        {INT32_MIN, INT32_MIN, 0, -1},
        {0, 200, 200, 0},
    };
    CRefPointer<IInputFile> source = makeSource();
    for (const Case& c : cases) {
        CRefPointer<IInputFile> slice = createFileSlice(u"s", source.get(), c.offset, c.size);
        uint8_t byte = 0;
        const int32_t got = slice->readBytes(&byte, 1);
        EXPECT_EQ(slice->getLength(), c.length) << c.offset << "+" << c.size;
        EXPECT_EQ(got, c.firstByte < 0 ? 0 : 1) << c.offset << "+" << c.size;
        if (c.firstByte >= 0) {
            EXPECT_EQ(byte, c.firstByte) << c.offset << "+" << c.size;
        }
    }
}

TEST(FileSliceTest, HoldsItsOwnReferenceToTheSource) {
    CRefPointer<IInputFile> source = makeSource();
    IInputFile* raw = source.get();
    CRefPointer<IInputFile> slice = createFileSlice(u"entry", raw, 0, 10);
    // One reference is held by source and one by the slice.
    EXPECT_EQ(raw->getRefCount(), 2);
    source.reset();
    uint8_t byte = 1;
    ASSERT_EQ(slice->readBytes(&byte, 1), 1);
    EXPECT_EQ(byte, 0);
}

TEST(FileSliceTest, WithoutASourceIsEmpty) {
    CRefPointer<IInputFile> slice = createFileSlice(u"none", nullptr, 10, 10);
    uint8_t byte = 0;
    EXPECT_EQ(slice->getLength(), 0);
    EXPECT_EQ(slice->readBytes(&byte, 1), 0);
    // A seek in an empty slice reports success, but the position stays clamped to 0.
    EXPECT_TRUE(slice->seekTo(5, false));
    EXPECT_EQ(slice->getPosition(), 0);
}

} // namespace
