// Helpers of the shape tests: shapes held by reference, placements, archive records of shapes
// (stored through WriteObject, read back through ReadObject) and the archive error a load
// raises.
#pragma once

#include "model/shapes/CCompGeom.h"

#include "MaterialArchiveBytes.h"
#include "ObjectArchiveBytes.h"

#include "foundation/CShapeMesh.h"
#include "foundation/CTransform.h"
#include "foundation/ObjRefHolder.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"

#include <string>

using GeomRef = ObjRefHolder<CCompGeom>;

/// A new shape of `code` holding one reference, resized to `size`.
inline GeomRef MakeGeom(int code, const TPoint3D& size)
{
    GeomRef geom(CreateCompGeom(code));
    if (geom)
        geom->SetSize(size);
    return geom;
}

/// A placement from its orientation and translation.
inline CTransform Placement(const TAxesOrientation& orientation, const TPoint3D& translation)
{
    return CTransform(translation, orientation);
}

/// The shifted identity placement.
inline CTransform Shift(const TPoint3D& translation)
{
    return Placement(TAxesOrientation(), translation);
}

/// The archive record of one shape, as a component stores it.
inline Bytes StoreGeom(const CCompGeom& geom)
{
    return StoreBytes([&](CArchive& ar) { ar.WriteObject(&geom); });
}

/// The shape read back from a record (null for the null tag).
inline GeomRef LoadGeom(const Bytes& bytes)
{
    GeomRef geom;
    LoadMaterialBytes(
        bytes, [&](CArchive& ar)
        { geom.Assign(static_cast<CCompGeom*>(ar.ReadObject(RUNTIME_CLASS(CCompGeom)))); });
    return geom;
}

/// The start of a shape record: the kind's new-class tag with `schema`, then, when
/// `baseTag` is set, the tag of the shape base met for the first time.
inline CByteBuilder GeomRecord(const std::string& className, std::uint16_t schema, bool baseTag)
{
    CByteBuilder bytes;
    bytes.NewClass(className, schema);
    if (baseTag)
        bytes.NewClass("CCompGeom", 1);
    return bytes;
}
