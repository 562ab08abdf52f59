#pragma once

#include <cstdint>
#include <functional>

namespace fixtures {

// The largest block allocated by malloc, calloc, realloc or new while fn runs, in the sanitizer
// build and in one without it alike.
int64_t largestAllocationDuring(const std::function<void()>& fn);

} // namespace fixtures
