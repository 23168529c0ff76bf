// The converter library as the tests load it: by its path, its entries by name.
#pragma once

#include "external/tarrow/TarrowEntries.h"

#include "platform/CSharedLibrary.h"

#include <gtest/gtest.h>

namespace tarrowtest
{
/// The library built beside the tests, opened once for the whole program.
CSharedLibrary& Library();

/// The entry of that name, failing the test when it is missing.
template <class TFunction> TFunction Entry(const char* name)
{
    TFunction function = nullptr;
    EXPECT_TRUE(Library().Resolve(function, name)) << name << ": " << Library().GetError();
    return function;
}

/// Results 0, 2 and 3 of the STEP conversion are failures.
inline bool IsFailure(int result)
{
    return result == 0 || result == 2 || result == 3;
}
} // namespace tarrowtest
