#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "AllocationRecorder.h"

namespace {

// Escapes the compiler's view, so that no allocation is left out as unused.
void* volatile kept = nullptr;

constexpr size_t kMiB = 1024 * 1024;

// The decoders' allocation checks rest on it, in the sanitizer build and in a Release build.
TEST(AllocationRecorderTest, SeesTheLargestBlockAllocatedWhileItRuns) {
    EXPECT_GE(fixtures::largestAllocationDuring([] {
                  kept = std::malloc(8 * kMiB);
                  std::free(kept);
              }),
              int64_t(8 * kMiB));
    EXPECT_GE(fixtures::largestAllocationDuring([] {
                  char* block = new char[6 * kMiB];
                  kept = block;
                  delete[] block;
              }),
              int64_t(6 * kMiB));

    kept = std::malloc(16 * kMiB);
    void* const before = kept;
    const int64_t small = fixtures::largestAllocationDuring([] {
        void* block = std::calloc(1, 1024);
        kept = block;
        std::free(block);
    });
    std::free(before);
    EXPECT_GE(small, 1024);
    EXPECT_LT(small, int64_t(16 * kMiB)) << "a block from before it ran";
}

} // namespace
