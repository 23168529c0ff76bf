// The archive bytes of the property-value and property-set tests: the shared archive byte
// vocabulary in the namespace those tests use, tables of points as stored inside an object, and
// a store and a load that name the file "props.hcc" and (by default) insist on every byte read.
#pragma once

#include "tests/platform/ArchiveBytes.h"

#include <initializer_list>
#include <stdexcept>
#include <utility>

namespace props_bytes
{
using ::Byte;
using ::Bytes;
using ::Cat;
using ::Dbl;
using ::Int;
using ::NewClass;
using ::Null;
using ::OldClass;
using ::Text;
using ::Word;

inline constexpr const char* kPropsArchiveName = "props.hcc";

/// A table of points as stored inside an object: count, then argument and value pairs.
inline Bytes PointBytes(std::initializer_list<std::pair<double, double>> points)
{
    Bytes bytes = Int(static_cast<std::int32_t>(points.size()));
    for (const auto& [argument, value] : points)
        bytes = Cat({bytes, Dbl(argument), Dbl(value)});
    return bytes;
}

/// The bytes `write` stores through an archive.
template <class Fn> Bytes Store(Fn&& write)
{
    return StoreBytes(std::forward<Fn>(write));
}

/// Runs `read` on an archive over `bytes`, then checks that it took every byte.
template <class Fn> void Load(const Bytes& bytes, Fn&& read, bool expectAllRead = true)
{
    if (LoadBytes(bytes, std::forward<Fn>(read), kPropsArchiveName) != 0 && expectAllRead)
        throw std::runtime_error("bytes left over after reading");
}
} // namespace props_bytes
