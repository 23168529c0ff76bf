// Helpers of the library tests: whole files as bytes, and the pieces of a hand-built library
// file header.
#pragma once

#include "tests/platform/ArchiveBytes.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

inline Bytes ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

/// Raw characters without a length prefix or terminator.
inline Bytes Chars(const char* text)
{
    return Bytes(text, text + std::strlen(text));
}

/// The 12-byte version field: the text, then zero bytes.
inline Bytes VersionField(const char* text)
{
    Bytes field(12, 0);
    const std::size_t length = std::min<std::size_t>(std::strlen(text), 10);
    std::memcpy(field.data(), text, length);
    field[length] = 0x1A;
    return field;
}

/// Whether `needle` occurs in `haystack`.
inline bool Contains(const Bytes& haystack, const Bytes& needle)
{
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) !=
           haystack.end();
}
