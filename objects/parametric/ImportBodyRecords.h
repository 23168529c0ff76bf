// The archive records of an imported body's triangles (124 bytes: the kind, then per axis the
// normal's and the four points' coordinates) and outline edges (49 bytes: the hidden flag,
// then both ends), and the names of the import types.
#pragma once

#include "objects/parametric/ImportApproximation.h"

#include "platform/CString.h"

#include <cstdint>

class CArchive;

inline constexpr std::uint64_t kImportTriangleBytes = 124;
inline constexpr std::uint64_t kImportEdgeBytes = 49;

CArchive& ReadImportTriangle(CArchive& ar, TImportTriangle& triangle);
CArchive& WriteImportTriangle(CArchive& ar, const TImportTriangle& triangle);
/// Any non-zero flag byte reads as hidden; a hidden edge is written with 1.
CArchive& ReadImportEdge(CArchive& ar, TImportEdge& edge);
CArchive& WriteImportEdge(CArchive& ar, const TImportEdge& edge);

/// The name of import type 0-15; empty for any other index.
CString GetImportTypeName(int index);
/// The name of an imported body's kind (its import type), as the body's layout stores it.
inline CString LoadImportKindName(int kind)
{
    return GetImportTypeName(kind);
}
