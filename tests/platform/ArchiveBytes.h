// The archive byte vocabulary of every test: hand-built values in the archive's form
// (little-endian numbers, strings with their length prefix, class and object tags), a fluent
// builder over the same pieces, storing through an archive into memory and loading from it, and
// the one helper that names the cause of a read that fails. Helpers for the forms of one
// concept (property sets, materials, units) build on these.
#pragma once

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"
#include "platform/CMemFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

/// The name under which the archives of the tests report their file.
inline constexpr const char* kTestArchiveName = "test.bin";

inline Bytes Byte(std::uint8_t value)
{
    return {value};
}

inline Bytes Word(std::uint16_t value)
{
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
}

inline Bytes Int(std::int32_t value)
{
    Bytes bytes(4);
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
    return bytes;
}

inline Bytes Dbl(double value)
{
    static_assert(sizeof(std::uint64_t) == sizeof(double));
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, 8);
    Bytes bytes(8);
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    return bytes;
}

inline Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

/// A string as the archive writes one of fewer than 255 bytes: one length byte, then the bytes.
inline Bytes Text(const char* text)
{
    const std::size_t length = std::strlen(text);
    Bytes bytes(1 + length);
    bytes[0] = static_cast<std::uint8_t>(length);
    if (length)
        std::memcpy(bytes.data() + 1, text, length);
    return bytes;
}

/// The tag of a class met for the first time: 0xFFFF, the schema, the name's length, the name.
inline Bytes NewClass(const std::string& name, std::uint16_t schema)
{
    return Cat({Word(0xFFFF), Word(schema), Word(static_cast<std::uint16_t>(name.size())),
                Bytes(name.begin(), name.end())});
}

/// The tag of a class already met, by its index in the archive's map.
inline Bytes OldClass(std::uint16_t index)
{
    return Word(static_cast<std::uint16_t>(0x8000 | index));
}

/// The null object.
inline Bytes Null()
{
    return Word(0);
}

/// Builds the bytes an archive holds, value by value, from the pieces above.
class CByteBuilder
{
public:
    CByteBuilder& Int(std::int32_t value) { return Append(::Int(value)); }
    CByteBuilder& Word(std::uint16_t value) { return Append(::Word(value)); }
    CByteBuilder& Double(double value) { return Append(Dbl(value)); }
    CByteBuilder& Doubles(std::initializer_list<double> values)
    {
        for (const double value : values)
            Double(value);
        return *this;
    }
    /// A string of fewer than 255 bytes: its length byte and its bytes as given.
    CByteBuilder& String(const std::string& bytes)
    {
        m_bytes.push_back(static_cast<std::uint8_t>(bytes.size()));
        return Raw(bytes.data(), bytes.size());
    }
    CByteBuilder& NewClass(const std::string& name, std::uint16_t schema)
    {
        return Append(::NewClass(name, schema));
    }
    /// The tag of a class met before, by its map index.
    CByteBuilder& ClassRef(std::uint16_t index) { return Append(OldClass(index)); }
    CByteBuilder& Raw(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        m_bytes.insert(m_bytes.end(), bytes, bytes + size);
        return *this;
    }
    CByteBuilder& Append(const Bytes& bytes) { return Raw(bytes.data(), bytes.size()); }
    const Bytes& Get() const { return m_bytes; }

private:
    Bytes m_bytes;
};

/// The bytes that `write` stores through an archive.
template <class Fn> Bytes StoreBytes(Fn&& write)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar.m_strFileName = kTestArchiveName;
    write(ar);
    ar.Close();
    const std::uint8_t* data = file.GetBufferPtr();
    return data ? Bytes(data, data + file.GetLength()) : Bytes();
}

/// Runs `read` on an archive loading `bytes` from a file at `path` (the archive reports
/// kTestArchiveName when none is given). Returns the number of bytes it left unread.
template <class Fn>
std::uint64_t LoadBytes(const Bytes& bytes, Fn&& read, const char* path = nullptr)
{
    Bytes copy = bytes;
    CMemFile file(copy.data(), static_cast<unsigned int>(copy.size()));
    if (path)
        file.SetFilePath(path);
    CArchive ar(&file, CArchive::load);
    if (!path)
        ar.m_strFileName = kTestArchiveName;
    read(ar);
    return ar.GetRemainingLength();
}

/// The cause of the archive exception that `action` raises; CArchiveException::none when it
/// raises none. With `fileName`, the exception must name that file.
template <class Fn> int ArchiveFailure(Fn&& action, const char* fileName = nullptr)
{
    try
    {
        action();
    }
    catch (const CArchiveException& e)
    {
        if (fileName)
        {
            EXPECT_EQ(e.m_strFileName, fileName);
        }
        return e.m_cause;
    }
    return CArchiveException::none;
}
