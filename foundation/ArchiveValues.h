// Archive forms of the small geometry values and of bytes, as every Serialize of the model
// writes them: little-endian doubles, points as their coordinates, boxes as minimum then
// maximum corner; one value read as an expression, and the check of a stored count. Writing to
// a loading archive or reading from a storing one throws the archive's exception.
#pragma once

#include "platform/CArchive.h"

#include <cstdint>

class TBox2D;
class TBox3D;
struct TPoint2D;
struct TPoint3D;

/// One value of `T` as the archive stores it (little-endian, sizeof(T) bytes), for a field read
/// in an expression or passed over. A file that ends before the value throws endOfFile; a count
/// goes through ReadStoredCount instead, so that it is checked before anything is made for it.
template <class T> T ReadValue(CArchive& ar)
{
    T value{};
    ar >> value;
    return value;
}

/// Two doubles x, y.
void WritePoint2D(CArchive& ar, const TPoint2D& p);
void ReadPoint2D(CArchive& ar, TPoint2D& p);
/// Three doubles x, y, z.
void WritePoint3D(CArchive& ar, const TPoint3D& p);
void ReadPoint3D(CArchive& ar, TPoint3D& p);
/// The minimum corner, then the maximum corner (4 doubles); an empty box keeps its ±DBL_MAX.
void WriteBox2D(CArchive& ar, const TBox2D& box);
void ReadBox2D(CArchive& ar, TBox2D& box);
/// The minimum corner, then the maximum corner (6 doubles).
void WriteBox3D(CArchive& ar, const TBox3D& box);
void ReadBox3D(CArchive& ar, TBox3D& box);
/// One byte: the low 8 bits of the value.
void WriteIntAsByte(CArchive& ar, int value);
/// One byte, sign-extended (-128..127).
void ReadByteAsInt(CArchive& ar, int& value);

/// Refuses a count read from the archive before anything is made for it: a negative count
/// throws CArchiveException::genericException, one whose items of at least `minItemSize` bytes
/// the data left cannot hold throws endOfFile.
void CheckStoredCount(CArchive& ar, std::int32_t count, std::uint64_t minItemSize);
/// Reads a 32-bit count and checks it as CheckStoredCount does.
std::int32_t ReadStoredCount(CArchive& ar, std::uint64_t minItemSize);
