// The module that reads names and source lines from debug information, through
// backward-cpp's resolver over libdw. It is a module of its own, opened only when a crash
// report is read back at the next start: linked into the programs, libdw and its
// decompression libraries would be loaded at every start.
#include "common/CrashSymbols.h"

#include <cstdint>

#define BACKWARD_HAS_DW 1
#include <backward.hpp>

extern "C" __attribute__((visibility("default"))) void
SorvikResolveAddresses(const std::uint64_t* addresses, std::size_t count, TResolvedFrame* frames)
{
    backward::TraceResolver resolver;
    for (std::size_t i = 0; i < count; ++i)
    {
        if (addresses[i] == 0)
            continue;
        backward::ResolvedTrace trace(
            backward::Trace(reinterpret_cast<void*>(static_cast<std::uintptr_t>(addresses[i])), i));
        trace = resolver.resolve(trace);
        frames[i].function = trace.object_function;
        frames[i].file = trace.source.filename;
        frames[i].line = trace.source.line;
    }
}
