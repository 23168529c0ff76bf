// DefCounterTraits: the counting policy of intrusively counted objects. A plain 32-bit count
// changed by ordinary increments and decrements: counted objects live on one thread at a time
// (the user-interface thread), so no atomic operations are paid for.
#pragma once

#include <cstdint>

struct DefCounterTraits
{
    using CountType = int32_t;

    /// Adds one to the count and returns the new count.
    static CountType Increment(CountType& count) { return ++count; }
    /// Takes one from the count and returns the new count.
    static CountType Decrement(CountType& count) { return --count; }
};
