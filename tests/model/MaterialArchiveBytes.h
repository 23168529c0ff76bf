// The archive bytes of the material and look tests: the shared archive byte vocabulary, with
// loads from a file at the materials library's path, which the archive's errors name.
#pragma once

#include "tests/platform/ArchiveBytes.h"

#include <cstdint>
#include <utility>

inline constexpr const char* kMaterialArchivePath = "/data/Materials.sml";

/// Runs `read` over an archive loading `bytes` from kMaterialArchivePath; returns the bytes it
/// left unread.
template <class Fn> std::uint64_t LoadMaterialBytes(const Bytes& bytes, Fn&& read)
{
    return LoadBytes(bytes, std::forward<Fn>(read), kMaterialArchivePath);
}
