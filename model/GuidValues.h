// The archive form of node identifiers and the making of fresh ones. Identifiers stay with a
// node across saves and copies; fresh ones are only handed out when nodes enter the objects
// library.
#pragma once

#include "foundation/GUID.h"

class CArchive;

/// Data1 as 32 bits, Data2 and Data3 as 16 bits, then the 8 bytes of Data4 (16 bytes in all,
/// little-endian).
void WriteGuid(CArchive& ar, const GUID& guid);
void ReadGuid(CArchive& ar, GUID& guid);

/// A new random identifier (version 4, variant 1): never the zero identifier.
GUID CreateNewGuid();
