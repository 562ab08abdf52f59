#include "tests/video/image/AllocationRecorder.h"

#include <atomic>
#include <cstddef>

namespace {

std::atomic<bool> recording{false};
std::atomic<size_t> largest{0};

void record(size_t size) {
    if (!recording.load())
        return;
    size_t seen = largest.load();
    while (size > seen && !largest.compare_exchange_weak(seen, size)) {
    }
}

} // namespace

#if defined(__SANITIZE_ADDRESS__)

// From the sanitizer's allocator interface, whose header only comes with clang.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*,
                                                                            size_t),
                                                         void (*freeHook)(const volatile void*));

namespace {

void recordMalloc(const volatile void*, size_t size) {
    record(size);
}
void ignoreFree(const volatile void*) {}

// The sanitizer's allocator serves every block and reports each to these from the start on.
__attribute__((constructor)) void installHooks() {
    __sanitizer_install_malloc_and_free_hooks(recordMalloc, ignoreFree);
}

} // namespace

#else

// Without the sanitizer this program's own malloc, calloc and realloc note each size and hand
// the call to the C library's; its free takes their blocks as its own. Aligned blocks go unseen:
// the decoders ask for none.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);

void* malloc(size_t size) noexcept {
    record(size);
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) noexcept {
    record(count * size);
    return __libc_calloc(count, size);
}
void* realloc(void* block, size_t size) noexcept {
    record(size);
    return __libc_realloc(block, size);
}
}

#endif

int64_t fixtures::largestAllocationDuring(const std::function<void()>& fn) {
    largest.store(0);
    recording.store(true);
    fn();
    recording.store(false);
    return int64_t(largest.load());
}
