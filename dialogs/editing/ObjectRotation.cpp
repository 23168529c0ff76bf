// Turns a box block or an imported body about one of its own axes.
#include "dialogs/editing/ObjectRotation.h"

#include "document/CSorvikDoc.h"
#include "objects/parametric/CImportObj.h"

#include "model/looks/CVisualProps.h"
#include "model/props/CModelProps.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"

#include "foundation/ObjRefHolder.h"
#include "foundation/UpdateHints.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
/// The look flags a turned object keeps from the object it replaces.
constexpr std::uint32_t kRotationLookFlags = NODE_WIREFRAME | NODE_CUSTOM_LOOK;
/// A vertex this close to a plane of the turned body's box lies on it.
constexpr double kRotationFaceTolerance = 1e-6;
/// The length unit recorded with a turned body: its triangles are already in metres.
constexpr int kRotatedBodyUnit = 2;

/// The twelve triangles of a box of `size` with a corner at the origin, outward normals.
std::vector<TImportTriangle> RotationBoxTriangles(const TPoint3D& size)
{
    const double x = size.x;
    const double y = size.y;
    const double z = size.z;
    const TPoint3D corners[8] = {{0, 0, 0}, {x, 0, 0}, {x, y, 0}, {0, y, 0},
                                 {0, 0, z}, {x, 0, z}, {x, y, z}, {0, y, z}};
    struct TFace
    {
        int a, b, c;
        TPoint3D normal;
    };
    const TFace faces[12] = {
        {0, 4, 7, {-1, 0, 0}}, {0, 7, 3, {-1, 0, 0}}, {1, 2, 6, {1, 0, 0}}, {1, 6, 5, {1, 0, 0}},
        {1, 5, 4, {0, -1, 0}}, {1, 4, 0, {0, -1, 0}}, {3, 7, 6, {0, 1, 0}}, {3, 6, 2, {0, 1, 0}},
        {1, 0, 3, {0, 0, -1}}, {1, 3, 2, {0, 0, -1}}, {5, 6, 7, {0, 0, 1}}, {5, 7, 4, {0, 0, 1}},
    };
    std::vector<TImportTriangle> triangles;
    triangles.reserve(12);
    for (const TFace& face : faces)
    {
        TImportTriangle t;
        t.points[0] = corners[face.a];
        t.points[1] = corners[face.b];
        t.points[2] = corners[face.c];
        t.normal = face.normal;
        triangles.push_back(t);
    }
    return triangles;
}

/// `p` turned right-handed about `axis` by the angle of cosine `c` and sine `s`.
TPoint3D RotationTurnPoint(const TPoint3D& p, int axis, double c, double s)
{
    switch (axis)
    {
    case 0:
        return {p.x, c * p.y - s * p.z, s * p.y + c * p.z};
    case 1:
        return {c * p.x + s * p.z, p.y, -s * p.x + c * p.z};
    default:
        return {c * p.x - s * p.y, s * p.x + c * p.y, p.z};
    }
}

/// Whether every triangle lies on one of the six planes of the box [lo, hi].
bool RotationBodyIsBox(const std::vector<TImportTriangle>& triangles, const TPoint3D& lo,
                       const TPoint3D& hi)
{
    const auto onPlane = [](const TImportTriangle& t, int axis, double value)
    {
        for (int c = 0; c < 3; ++c)
            if (std::fabs(t.points[c][axis] - value) > kRotationFaceTolerance)
                return false;
        return true;
    };
    for (const TImportTriangle& t : triangles)
    {
        bool onFace = false;
        for (int axis = 0; axis < 3 && !onFace; ++axis)
            onFace = onPlane(t, axis, lo[axis]) || onPlane(t, axis, hi[axis]);
        if (!onFace)
            return false;
    }
    return true;
}

/// The colour a component shows; grey without a look.
COLORREF RotationColorOf(const CCompObj& component)
{
    const CVisualProps* look = component.GetVisualProps();
    return look ? look->GetColor() : static_cast<COLORREF>(0x808080);
}
} // namespace

CNodeObj* RotateObject(CSorvikDoc& doc, CNodeObj* node, int axis, double angle)
{
    if (!node || axis < 0 || axis > 2 || !(std::fabs(angle) >= kSmallestRotation))
        return nullptr;
    CGroupObj* const parent = node->GetParent();
    CCompObj* const source = node->AsCompObj();
    auto* const imported = dynamic_cast<CImportObj*>(node);
    CImportObjLayout* const layout = imported ? imported->GetImportLayout() : nullptr;
    const bool block = source && GeomCodeOf(source) == GEOM_BOX && source->GetProps();
    if (!parent || (!block && !layout))
        return nullptr;

    // The body to turn, in the object's own axes, with what it carries along.
    TImportedBody body;
    if (block)
    {
        body.triangles = RotationBoxTriangles(source->GetSize());
        body.color = static_cast<int>(RotationColorOf(*source));
        body.props = source->GetProps();
    }
    else
    {
        body.triangles = layout->Triangles;
        body.color = layout->Color;
        body.kind = layout->Kind;
        body.props = layout->Props.Get();
        for (int k = 0; k < 3; ++k)
        {
            body.steps[k] = layout->Steps[k];
            body.autoSteps[k] = layout->AutoSteps[k];
        }
    }
    // The result shows as the object did (wireframe, own colour or its kind's colour); an
    // imported body's look lives on its generated part.
    const CNodeObj* const shown =
        imported && imported->GetChildCount() > 0 ? imported->GetChild(0) : node;
    const std::uint32_t lookFlags = shown->GetFlags() & kRotationLookFlags;

    const double c = std::cos(angle);
    const double s = std::sin(angle);
    TPoint3D lo{DBL_MAX, DBL_MAX, DBL_MAX};
    TPoint3D hi{-DBL_MAX, -DBL_MAX, -DBL_MAX};
    for (TImportTriangle& t : body.triangles)
    {
        for (int corner = 0; corner < 3; ++corner)
        {
            t.points[corner] = RotationTurnPoint(t.points[corner], axis, c, s);
            for (int k = 0; k < 3; ++k)
            {
                lo[k] = std::min(lo[k], t.points[corner][k]);
                hi[k] = std::max(hi[k], t.points[corner][k]);
            }
        }
        t.normal = RotationTurnPoint(t.normal, axis, c, s);
    }
    if (body.triangles.empty())
        return nullptr;

    doc.BeginUndoableEdit();
    const int index = parent->IndexOfChild(node);
    ObjRefHolder<CNodeObj> result;
    if (!RotationBodyIsBox(body.triangles, lo, hi))
    {
        if (imported)
        {
            result.Assign(imported);
        }
        else
        {
            ObjRefHolder<CImportObj> made(new CImportObj);
            made->SetName(node->GetName());
            made->SetTransform(node->GetTransform());
            InsertChild(parent, index + 1, made.Get(), true);
            result.Assign(made.Get());
        }
        auto* const target = static_cast<CImportObj*>(result.Get());
        target->SetBody(&body, TPoint3D(), kRotatedBodyUnit, false);
    }
    else
    {
        // Axis-aligned again: a plain box of the turned extent at the object's origin.
        const ObjRefHolder<CModelProps> props(body.props->Clone());
        ObjRefHolder<CCompObj> box = CreateComponentWithProps(props.Get(), GEOM_BOX, false);
        if (!box)
        {
            doc.EndUndoableEdit(0);
            return nullptr;
        }
        box->SetName(node->GetName());
        box->SetTransform(node->GetTransform());
        box->SetSize(hi - lo);
        if (CVisualProps* look = box->GetVisualProps())
            look->SetColor(static_cast<COLORREF>(body.color));
        InsertChild(parent, index + 1, box.Get(), true);
        result.Assign(box.Get());
    }
    ModifyFlagsTree(result.Get(), lookFlags, kRotationLookFlags & ~lookFlags);
    if (result.Get() != node)
        (void)doc.RemoveNode(node, true);
    doc.EndUndoableEdit(1);
    (void)doc.SetCurrentObject(result.Get(), true, true, true);
    doc.SetModifiedFlag(TRUE);
    doc.NotifyUpdate(nullptr, kHintTreeChanged, nullptr);
    return result.Get();
}
