// Submodel boundary data: the "SBDB" form, its checks, and the file the solver input gets.
#include "model/tree/CSmBoundaryData.h"

#include "model/ModelArchive.h"

#include "platform/CArchive.h"
#include "platform/CFile.h"
#include "platform/CFileReplacement.h"

#include <exception>
#include <string>

// Keeps the boundary region as three coordinate lists and a byte block, and moves them through one
// Serialize that serves both the model archive and the separate block file. A change to the
// storing branch therefore changes both. Each count read passes through ReadCount, and loading
// fills local lists that replace the members only at the end.
IMPLEMENT_SERIAL(CSmBoundaryData, CObjBase, VERSIONABLE_SCHEMA | kSmBoundaryDataSchema)

namespace
{
constexpr std::uint32_t kMagic = 0x42444253; // "SBDB" read as a little-endian 32-bit value
constexpr std::uint32_t kVersion = 2;

/// A stored count, checked against the rest of the data before anything is reserved for it.
int ReadCount(CArchive& ar, std::uint64_t itemSize, int minimum)
{
    std::int32_t count = 0;
    ar >> count;
    // The negative test comes first, so the cast sees no negative count, and 64 bits hold the
    // product. A count of 1000 floats needs 4000 bytes and is refused with 3999 left.
    if (count < minimum || static_cast<std::uint64_t>(count) * itemSize > ar.GetRemainingLength())
        ar.ThrowException(CArchiveException::badSchema);
    return count;
}

void WriteFloats(CArchive& ar, const Array<float>& values)
{
    ar << static_cast<std::int32_t>(values.GetCount());
    for (const float value : values)
        ar << value;
}

void ReadFloats(CArchive& ar, Array<float>& values)
{
    const int count = ReadCount(ar, sizeof(float), 1);
    Array<float> read;
    read.Reserve(count);
    for (int i = 0; i < count; ++i)
    {
        float value = 0.0f;
        ar >> value;
        read.Add(value);
    }
    values = std::move(read);
}
} // namespace

void CSmBoundaryData::GetBox(TBox3D& box) const
{
    box.SetEmpty();
    // All axes are checked before any is written, so the box is either complete or empty.
    for (const Array<float>& axis : m_coordinates)
    {
        if (axis.IsEmpty())
            return;
    }
    for (int axis = 0; axis < 3; ++axis)
    {
        const Array<float>& values = m_coordinates[axis];
        // First and last are taken without a search, which relies on ascending order: 0.1, 0.15,
        // 0.3 gives the range from 0.1 to 0.3.
        box.min[axis] = values[0];
        box.max[axis] = values[values.GetCount() - 1];
    }
}

bool CSmBoundaryData::WriteBlockFile(const char* path) const
{
    if (!path)
        return true;
    // Serialize is not const because it also loads; the storing branch used here only reads the
    // members.
    return StoreArchiveReplacing(
        path, [this](CArchive& ar) { const_cast<CSmBoundaryData*>(this)->Serialize(ar); });
}

void CSmBoundaryData::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        // Checked before the first byte goes out, so a refused object writes nothing.
        for (const Array<float>& axis : m_coordinates)
        {
            if (axis.IsEmpty())
                ar.ThrowException(CArchiveException::genericException);
        }
        ar << kMagic << kVersion;
        for (const Array<float>& axis : m_coordinates)
            WriteFloats(ar, axis);
        ar << static_cast<std::int32_t>(m_data.GetCount());
        for (const std::uint8_t byte : m_data)
            ar << byte;
        return;
    }

    CheckArchiveSchema(ar, kSmBoundaryDataSchema);
    std::uint32_t magic = 0;
    std::uint32_t version = 0;
    ar >> magic >> version;
    // Versions 0 and 1 pass as well and are read with the same layout as version 2.
    if (magic != kMagic || version > kVersion)
        ar.ThrowException(CArchiveException::badSchema);
    // Read into new lists first: a damaged file leaves the object as it was.
    Array<float> coordinates[3];
    for (Array<float>& axis : coordinates)
        ReadFloats(ar, axis);
    Array<std::uint8_t> data;
    ReadByteArray(ar, data);
    for (int axis = 0; axis < 3; ++axis)
        m_coordinates[axis] = std::move(coordinates[axis]);
    m_data = std::move(data);
}

void ReadByteArray(CArchive& ar, Array<std::uint8_t>& bytes)
{
    const int count = ReadCount(ar, 1, 0);
    // The bytes are appended, so the room reserved includes those already in the array.
    bytes.Reserve(bytes.GetCount() + count);
    for (int i = 0; i < count; ++i)
    {
        std::uint8_t byte = 0;
        ar >> byte;
        bytes.Add(byte);
    }
}
