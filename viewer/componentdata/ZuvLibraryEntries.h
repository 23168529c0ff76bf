// The entries of the component-data library as the viewer calls them after loading it: each
// pointer has exactly the type of the function the library exports, since a call through a
// pointer of another type (even one naming another class CZuvData) is undefined.
#pragma once

#include <cstddef>
#include <cstdint>

// The library's data class; only pointers to it pass, and it must be the global one that the
// library's entries name.
class CZuvData;

/// The library's entries, null until bound.
struct TZuvEntries
{
    int (*open)(const void*, std::size_t, CZuvData**) = nullptr;
    void (*release)(CZuvData*) = nullptr;
    int (*canUnloadNow)() = nullptr;
    const void* (*root)(const CZuvData*) = nullptr;
    int (*kind)(const void*) = nullptr;
    const char* (*name)(const void*) = nullptr;
    const char* (*label)(const void*) = nullptr;
    std::int32_t (*typeCode)(const void*) = nullptr;
    std::int32_t (*state)(const void*) = nullptr;
    int (*mark)(const void*) = nullptr;
    int (*maxTemperature)(const void*, double*) = nullptr;
    std::int32_t (*groupCount)(const void*) = nullptr;
    const void* (*groupChild)(const void*, std::int32_t) = nullptr;
    std::int32_t (*linkId)(const void*) = nullptr;
    int (*power)(const void*, double*) = nullptr;
    void (*look)(const void*, std::uint32_t*, std::int32_t*, std::int32_t*) = nullptr;
    const char* (*textureName)(const void*) = nullptr;
    int (*faced)(const void*) = nullptr;
    int (*face)(const void*, int, int, std::int32_t*, std::uint32_t*, std::int32_t*) = nullptr;
    const char* (*faceTextureName)(const void*, int, int) = nullptr;
    void (*rotation)(const void*, double*) = nullptr;
};
