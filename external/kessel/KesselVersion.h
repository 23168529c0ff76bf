// The Kessel library's one export: the version it was built with, in the programs' packed form
// (major << 24 | minor << 16 | build). The library file is "Kessel.so" in the programs' folder.
#pragma once

#include <cstdint>

extern "C"
{
    /// The packed version of the library.
    __attribute__((visibility("default"))) std::uint32_t KesselVersion();
}
