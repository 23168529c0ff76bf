// Helpers of the material tests: hand-built archive bytes (class tags, little-endian values,
// 8-bit strings with their one-byte length) and running a store or a load over a memory file.
#pragma once

#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

/// Builds the bytes an archive holds, value by value.
class CByteBuilder
{
public:
    CByteBuilder& Int(std::int32_t value) { return Raw(&value, sizeof value); }
    CByteBuilder& Word(std::uint16_t value) { return Raw(&value, sizeof value); }
    CByteBuilder& Double(double value) { return Raw(&value, sizeof value); }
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
    /// The tag of a class met for the first time: 0xFFFF, schema, name length, name.
    CByteBuilder& NewClass(const std::string& name, std::uint16_t schema)
    {
        Word(0xFFFF).Word(schema).Word(static_cast<std::uint16_t>(name.size()));
        return Raw(name.data(), name.size());
    }
    /// The tag of a class met before, by its map index.
    CByteBuilder& ClassRef(std::uint16_t index) { return Word(0x8000 | index); }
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

inline constexpr const char* kMaterialArchivePath = "/data/Materials.sml";

/// The bytes that `write` stores.
inline Bytes StoreBytes(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    write(ar);
    ar.Close();
    const std::uint8_t* data = file.GetBufferPtr();
    return data ? Bytes(data, data + file.GetLength()) : Bytes();
}

/// Runs `read` over an archive loading `bytes`; returns the bytes it left unread.
inline std::uint64_t LoadBytes(const Bytes& bytes, const std::function<void(CArchive&)>& read)
{
    Bytes copy = bytes;
    CMemFile file(copy.data(), static_cast<unsigned int>(copy.size()));
    file.SetFilePath(kMaterialArchivePath);
    CArchive ar(&file, CArchive::load);
    read(ar);
    return ar.GetRemainingLength();
}
