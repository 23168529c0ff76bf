// The number of blocks the program has from operator new and not yet given back, counted by
// the test program's own replacement of the global allocation functions, so that a test can
// tell that a failed read leaves nothing allocated behind.
#pragma once

#include <cstdint>

/// Blocks allocated through operator new (any form) and not yet deleted.
std::int64_t LiveAllocations();
