// PropsArchiveFields: the plain fields of property-set archive forms: 32-bit integers held in
// ints, and runs of doubles written or read in one call, so that a Serialize reads like its
// field table.
#pragma once

#include "foundation/ArchiveValues.h"

#include "platform/CArchive.h"

#include <cstdint>
#include <initializer_list>

inline void WriteInt32(CArchive& ar, int value)
{
    ar << static_cast<std::int32_t>(value);
}

inline void ReadInt32(CArchive& ar, int& value)
{
    value = ReadValue<std::int32_t>(ar);
}

inline void WriteInt32s(CArchive& ar, std::initializer_list<int> values)
{
    for (const int value : values)
        WriteInt32(ar, value);
}

inline void ReadInt32s(CArchive& ar, std::initializer_list<int*> values)
{
    for (int* value : values)
        ReadInt32(ar, *value);
}

inline void WriteDoubles(CArchive& ar, std::initializer_list<double> values)
{
    for (const double value : values)
        ar << value;
}

inline void ReadDoubles(CArchive& ar, std::initializer_list<double*> values)
{
    for (double* value : values)
        ar >> *value;
}
