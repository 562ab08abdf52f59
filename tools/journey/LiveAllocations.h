#pragma once

#include <cstdint>

// The program's live objects, as the blocks that operator new handed out and operator delete
// has not yet taken back. Counted in any program that links this file's operators, which the
// journey's do.
int64_t liveAllocations();
