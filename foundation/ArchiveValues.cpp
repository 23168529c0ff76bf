// Archive forms of points, boxes and bytes, and the check of stored counts.
#include "foundation/ArchiveValues.h"

#include "foundation/TBox2D.h"
#include "foundation/TBox3D.h"
#include "foundation/TPoint2D.h"
#include "foundation/TPoint3D.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"

// Moves points, boxes, single bytes and counts between memory and an archive. Boxes are built from
// the point functions, so both follow one coordinate order, and each reader must take values in
// exactly the order its writer put them. A count is tested as soon as it is read, before the
// caller gets it.
void WritePoint2D(CArchive& ar, const TPoint2D& p)
{
    ar << p.x << p.y;
}

// Readers fill a copy first, so a file that ends early leaves the target as it was.

void ReadPoint2D(CArchive& ar, TPoint2D& p)
{
    TPoint2D read;
    ar >> read.x >> read.y;
    p = read;
}

void WritePoint3D(CArchive& ar, const TPoint3D& p)
{
    ar << p.x << p.y << p.z;
}

void ReadPoint3D(CArchive& ar, TPoint3D& p)
{
    TPoint3D read;
    ar >> read.x >> read.y >> read.z;
    p = read;
}

void WriteBox2D(CArchive& ar, const TBox2D& box)
{
    WritePoint2D(ar, box.min);
    WritePoint2D(ar, box.max);
}

void ReadBox2D(CArchive& ar, TBox2D& box)
{
    TBox2D read;
    ReadPoint2D(ar, read.min);
    ReadPoint2D(ar, read.max);
    // Assigned only once both corners are in, so a failure in the second never leaves a box with
    // mixed corners.
    box = read;
}

void WriteBox3D(CArchive& ar, const TBox3D& box)
{
    WritePoint3D(ar, box.min);
    WritePoint3D(ar, box.max);
}

void ReadBox3D(CArchive& ar, TBox3D& box)
{
    TBox3D read;
    ReadPoint3D(ar, read.min);
    ReadPoint3D(ar, read.max);
    box = read;
}

void WriteIntAsByte(CArchive& ar, int value)
{
    // Higher bits are lost: 300 is stored as 44, and -1 as 255, which ReadByteAsInt turns back
    // into -1.
    ar << static_cast<unsigned char>(value & 0xFF);
}

void ReadByteAsInt(CArchive& ar, int& value)
{
    signed char byte = 0;
    ar >> byte;
    value = byte;
}

void CheckStoredCount(CArchive& ar, std::int32_t count, std::uint64_t minItemSize)
{
    // Must come before the cast below, which would turn -1 into a huge unsigned count.
    if (count < 0)
        ar.ThrowException(CArchiveException::genericException);
    ar.CheckRemaining(static_cast<std::uint64_t>(count), minItemSize);
}

std::int32_t ReadStoredCount(CArchive& ar, std::uint64_t minItemSize)
{
    std::int32_t count = 0;
    ar >> count;
    CheckStoredCount(ar, count, minItemSize);
    return count;
}
