/*
 * Counts live heap blocks by replacing the global operator new and delete: each block handed out
 * adds one to a shared atomic tally, each non-null block freed takes one away, and liveAllocations
 * reads that tally. The nothrow forms and the sized delete go through the same count.
 */
#include "tools/journey/LiveAllocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<int64_t> g_live{0};

} // namespace

int64_t liveAllocations() {
    return g_live.load(std::memory_order_relaxed);
}

void* operator new(std::size_t size) {
    // A request for zero bytes still takes one byte, so the caller gets a distinct block that is
    // counted and freed like any other.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr)
        throw std::bad_alloc();
    // Relaxed order is enough here: the tally is only read as a number and orders no other memory.
    g_live.fetch_add(1, std::memory_order_relaxed);
    return block;
}

void operator delete(void* block) noexcept {
    if (block == nullptr)
        return;
    g_live.fetch_sub(1, std::memory_order_relaxed);
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    operator delete(block);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block != nullptr)
        g_live.fetch_add(1, std::memory_order_relaxed);
    return block;
}

void operator delete(void* block, const std::nothrow_t&) noexcept {
    operator delete(block);
}
