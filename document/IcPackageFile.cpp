// IC package files: little-endian int32 counts and name lengths, float64 values in SI units.
#include "document/IcPackageFile.h"

#include "model/props/CProps_HSx.h"
#include "model/props/CProps_PLT.h"
#include "model/props/CProps_SBL.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"

#include "foundation/CTransform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
/// A box is thin when its smallest extent is below this.
constexpr double kThin = 1e-9;

/// The fewest bytes a record of `values` reals takes: its name length and its values.
constexpr size_t RecordBytes(size_t values)
{
    // The count covers the six box reals too, so a solid block with five thermal values passes 11
    // and takes at least 4 + 88 = 92 bytes.
    return 4 + 8 * values;
}

// Walks the bytes from front to back. Each read compares its need with m_left before it touches
// the data and returns false when the bytes run out. A failed ReadName or ReadCount may already
// have consumed its leading integer, so a caller has to give up the whole package after a false.
class CIcpCursor
{
public:
    CIcpCursor(const unsigned char* data, size_t size) : m_data(data), m_left(size) {}

    bool ReadInt(int32_t& value)
    {
        if (m_left < 4)
            return false;
        uint32_t bits = 0;
        // Built from the highest byte down, which gives the same result on a host of either byte
        // order: the bytes 2C 01 00 00 become 300.
        for (int i = 3; i >= 0; --i)
            bits = (bits << 8) | m_data[i];
        value = static_cast<int32_t>(bits);
        Skip(4);
        return true;
    }

    bool ReadReal(double& value)
    {
        if (m_left < 8)
            return false;
        uint64_t bits = 0;
        for (int i = 7; i >= 0; --i)
            bits = (bits << 8) | m_data[i];
        // Copying the bits avoids an aliasing violation and relies on double being the 64-bit IEEE
        // format.
        std::memcpy(&value, &bits, sizeof value);
        Skip(8);
        return true;
    }

    /// A name: its byte count, checked against the longest name and the bytes left, then the
    /// bytes, trimmed of white space with every double quote taken out.
    bool ReadName(CString& name)
    {
        int32_t length = 0;
        // The sign is tested before the cast, as a negative length would turn into a huge size_t
        // and the comparison with m_left would no longer mean what it says.
        if (!ReadInt(length) || length < 0 || length > kIcPackageMaxName ||
            static_cast<size_t>(length) > m_left)
            return false;
        std::string text(reinterpret_cast<const char*>(m_data), static_cast<size_t>(length));
        Skip(static_cast<size_t>(length));
        // Quotes go before the trim, so blanks just inside them are removed as well. The
        // conversion from c_str() ends the name at its first zero byte, while the cursor still
        // moves by the full stored length.
        text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
        name = CString(text.c_str());
        name.Trim();
        return true;
    }

    /// A record count that the bytes left can hold, each record at least `recordBytes` long.
    bool ReadCount(size_t recordBytes, size_t& count)
    {
        int32_t value = 0;
        // Dividing the bytes left, instead of multiplying the count, cannot overflow. With 600
        // bytes left and heat sources of at least 60 bytes, a count of 10 passes and 11 fails.
        if (!ReadInt(value) || value < 0 || static_cast<size_t>(value) > m_left / recordBytes)
            return false;
        count = static_cast<size_t>(value);
        return true;
    }

private:
    void Skip(size_t n)
    {
        m_data += n;
        m_left -= n;
    }

    const unsigned char* m_data;
    size_t m_left;
};

struct TIcpRecord
{
    CString name;
    double box[6] = {}; ///< x1, x2, y1, y2, z1, z2
    // The meaning depends on the section: three conductivities, density and heat capacity for a
    // solid block, the power for a heat source, thickness and one conductivity for a plate.
    double values[5] = {};
};

// `valueCount` must not exceed the five slots of `values`, and with the six box reals added it
// must match the number given to RecordBytes for the section.
bool ReadRecord(CIcpCursor& in, size_t valueCount, TIcpRecord& record)
{
    if (!in.ReadName(record.name))
        return false;
    for (double& v : record.box)
        if (!in.ReadReal(v))
            return false;
    for (size_t i = 0; i < valueCount; ++i)
        if (!in.ReadReal(record.values[i]))
            return false;
    return true;
}

/// The corner and size of a record's box; a corner given in reverse order is put right.
void GetPlace(const TIcpRecord& record, TPoint3D& corner, TPoint3D& size)
{
    for (int k = 0; k < 3; ++k)
    {
        // For x1 = 0.03 and x2 = 0.01 the corner is 0.01 and the size 0.02.
        corner[k] = std::min(record.box[2 * k], record.box[2 * k + 1]);
        size[k] = std::abs(record.box[2 * k + 1] - record.box[2 * k]);
    }
}

// The absolute value is needed because a box with one edge stored in reverse order would have a
// negative product and sort last.
double AbsVolume(const TIcpRecord& record)
{
    return std::abs((record.box[1] - record.box[0]) * (record.box[3] - record.box[2]) *
                    (record.box[5] - record.box[4]));
}

/// The first thin axis of a box (x, y, z in that order), or -1.
int ThinAxis(const TPoint3D& size)
{
    if (std::min({size.x, size.y, size.z}) >= kThin)
        return -1;
    for (int k = 0; k < 3; ++k)
        if (size[k] < kThin)
            return k;
    return -1;
}

/// A component at the record's place: a box, or for a thin box a rectangle laid in the plane of
/// its thin axis.
ObjRefHolder<CCompObj> MakePlaced(int propsCode, const TIcpRecord& record, bool planar)
{
    TPoint3D corner, size;
    GetPlace(record, corner, size);
    ObjRefHolder<CCompObj> component = CreateComponent(propsCode, planar ? GEOM_RECT : GEOM_BOX);
    if (!component)
        return {};
    TAxesOrientation turn;
    if (planar)
    {
        // The rectangle spans local x and y, so the thin extent has to end up along local z. The
        // extents are swapped to match the turn: a box of 0 by 0.02 by 0.05 becomes a rectangle of
        // 0.05 by 0.02. The thin extent is replaced by an exact zero.
        switch (ThinAxis(size))
        {
        case 0:
            size = {size.z, size.y, 0.0};
            turn = TAxesOrientation::QuarterTurn(1, 3);
            break;
        case 1:
            size = {size.x, size.z, 0.0};
            turn = TAxesOrientation::QuarterTurn(0, 1);
            break;
        default:
            size = {size.x, size.y, 0.0};
            break;
        }
    }
    component->SetName(record.name);
    component->SetSize(size);
    component->SetTransform(CTransform(corner, turn));
    return component;
}

bool AddSolidBlocks(CIcpCursor& in, CGroupObj& group)
{
    size_t count = 0;
    if (!in.ReadCount(RecordBytes(11), count))
        return false;
    std::vector<TIcpRecord> records(count);
    for (TIcpRecord& record : records)
        if (!ReadRecord(in, 5, record))
            return false;
    // The whole section is read before sorting, since the children are added in order of volume.
    // Blocks of equal volume keep their order in the file.
    std::stable_sort(records.begin(), records.end(),
                     [](const TIcpRecord& a, const TIcpRecord& b)
                     { return AbsVolume(a) > AbsVolume(b); });
    for (const TIcpRecord& record : records)
    {
        ObjRefHolder<CCompObj> block = MakePlaced(PROPS_SBL, record, false);
        // A component that could not be made and one with another property class both end the
        // import.
        auto* props = block ? dynamic_cast<CProps_SBL*>(block->GetProps()) : nullptr;
        if (!props)
            return false;
        props->SetConductivity(record.values[0], record.values[1], record.values[2]);
        props->GetDensity().SetIndependentValue(record.values[3]);
        props->GetHeatCapacity().SetIndependentValue(record.values[4]);
        group.AddChild(block.Get());
    }
    return true;
}

bool AddHeatSources(CIcpCursor& in, CGroupObj& group)
{
    size_t count = 0;
    if (!in.ReadCount(RecordBytes(7), count))
        return false;
    for (size_t i = 0; i < count; ++i)
    {
        TIcpRecord record;
        if (!ReadRecord(in, 1, record))
            return false;
        TPoint3D corner, size;
        GetPlace(record, corner, size);
        // One extent below kThin is enough to make the source a rectangle; otherwise it stays a
        // box with the volume kind of properties.
        const bool planar = ThinAxis(size) >= 0;
        ObjRefHolder<CCompObj> source = MakePlaced(planar ? PROPS_HS2 : PROPS_HS3, record, planar);
        auto* props = source ? dynamic_cast<CProps_HSx*>(source->GetProps()) : nullptr;
        if (!props)
            return false;
        props->SetPower(record.values[0]);
        group.AddChild(source.Get());
    }
    return true;
}

bool AddPlates(CIcpCursor& in, CGroupObj& group)
{
    size_t count = 0;
    if (!in.ReadCount(RecordBytes(8), count))
        return false;
    for (size_t i = 0; i < count; ++i)
    {
        TIcpRecord record;
        if (!ReadRecord(in, 2, record))
            return false;
        TPoint3D corner, size;
        GetPlace(record, corner, size);
        // The record has been read in full by now, so skipping a plate without a thin axis leaves
        // the cursor at the next record.
        if (ThinAxis(size) < 0)
            continue;
        ObjRefHolder<CCompObj> plate = MakePlaced(PROPS_PLT, record, true);
        auto* props = plate ? dynamic_cast<CProps_PLT*>(plate->GetProps()) : nullptr;
        if (!props)
            return false;
        // The thickness comes from the record's own value, because the box's thin extent is below
        // kThin and is dropped by MakePlaced.
        props->SetThickness(record.values[0]);
        props->SetConductivity(record.values[1], record.values[1], record.values[1]);
        group.AddChild(plate.Get());
    }
    return true;
}
} // namespace

ObjRefHolder<CGroupObj> ReadIcPackage(const unsigned char* data, size_t size,
                                      const CString& groupName)
{
    CIcpCursor in(data, size);
    ObjRefHolder<CGroupObj> group(new CGroupObj);
    group->SetName(groupName);
    // The calls follow the order of the sections in the file, and the first failure stops the rest
    // and drops the partly filled group. The shortest valid input is three zero counts, 12 bytes,
    // which gives an empty group. Bytes behind the plates are not looked at.
    if (!AddSolidBlocks(in, *group) || !AddHeatSources(in, *group) || !AddPlates(in, *group))
        return {};
    return group;
}

ObjRefHolder<CGroupObj> ReadIcPackageFile(const char* path, const CString& groupName)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return {};
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                           std::istreambuf_iterator<char>());
    if (file.bad())
        return {};
    return ReadIcPackage(bytes.data(), bytes.size(), groupName);
}
