// The blower node: its archive form, its copy that regenerates, the power parameter over its
// fan set and the drawing of its scroll mesh.
#include "objects/parametric/CBlowerObj.h"

#include "objects/parametric/CBlowerObjLayout.h"
#include "objects/parametric/FanParts.h"
#include "objects/parametric/IParametricDialogs.h"
#include "objects/parametric/RenderDrawing.h"

#include "model/props/CProps_FAN.h"
#include "model/tree/NodeFlags.h"

#include "platform/CArchive.h"

// Ties a blower's layout to the model tree: the layout holds the dimensions, the fan set and the
// scroll mesh, and the node passes calls on to it. Drawing, facet and edge queries read the
// layout's mesh, while the design-study calls go through a small power parameter made over the
// layout's fan set. The generated parts are renewed by Regenerate, which copying and ApplyFrom
// both call. Layout lookups can give null, so the queries test for it and fall back to zero
// counts, false or the ordinary image.
IMPLEMENT_SERIAL(CBlowerObj, CParametricObj, VERSIONABLE_SCHEMA | CBlowerObj::kSchema)

CBlowerObj::CBlowerObj() : CParametricObj(new CBlowerObjLayout)
{
    // The first argument of ModifyFlags is the flags to set, the second the flags to clear.
    ModifyFlags(0, NODE_SIZE_LOCKED);
}

CNodeObj* CBlowerObj::Clone() const
{
    auto* copy = new CBlowerObj(*this);
    // Copying the layout clones its fan set, so the parts have to be made again from the copy's
    // own layout.
    copy->Regenerate();
    return copy;
}

void CBlowerObj::Serialize(CArchive& ar)
{
    SerializeParametricPart(ar, kSchema, 0);
}

CBlowerObjLayout* CBlowerObj::GetBlowerLayout() const
{
    return dynamic_cast<CBlowerObjLayout*>(GetLayout());
}

CProps_FAN* CBlowerObj::GetFanProps() const
{
    const CBlowerObjLayout* layout = GetBlowerLayout();
    return layout ? layout->GetFanProps() : nullptr;
}

TPoint3D CBlowerObj::GetSize() const
{
    // Names CNodeObj's version outright, passing over any that CParametricObj supplies.
    return CNodeObj::GetSize();
}

int CBlowerObj::GetImageIndex() const
{
    const CProps_FAN* fan = GetFanProps();
    // Without a fan set the blower shows the ordinary image, not the failed one.
    return fan && fan->Values().m_bFailed ? kFailedImageIndex : kImageIndex;
}

int CBlowerObj::EditProperties(IModelDocument* document, CWnd* parent)
{
    return EditPropertiesModal(document, parent, 0) ? 1 : 0;
}

bool CBlowerObj::EditPropertiesModal(IModelDocument* document, CWnd* parent, int /*page*/)
{
    // The page is not used: the dialog opens the same way whatever page the caller asks for.
    return TRegistry<IParametricDialogs>::Get().RunDialog(*this, document, parent) != 0;
}

CDialog* CBlowerObj::CreatePropertiesDialog(IModelDocument* document, CWnd* parent)
{
    return TRegistry<IParametricDialogs>::Get().CreateDialog(*this, document, parent);
}

void CBlowerObj::ApplyFrom(CNodeObj* node)
{
    // Which values a multi-object edit should carry over is not settled: the blower only
    // rebuilds itself.
    const auto* source = dynamic_cast<CBlowerObj*>(node);
    // The cast gives null for a null node and for other kinds, and both blowers must have a blower
    // layout. No value is copied from the source.
    if (source && source->GetBlowerLayout() && GetBlowerLayout())
        Regenerate();
}

bool CBlowerObj::IsParamSupported(int type) const
{
    return PowerParam().IsSupported(type);
}

bool CBlowerObj::GetParamValue(int type, double& value) const
{
    return PowerParam().GetValue(type, value);
}

bool CBlowerObj::GetParamDependent(int type, CDependentPropImpl& value) const
{
    return PowerParam().GetDependent(type, value);
}

bool CBlowerObj::SetParamValue(int type, double value)
{
    return PowerParam().SetValue(type, value);
}

bool CBlowerObj::SetParamDependent(int type, const CDependentPropImpl& value)
{
    return PowerParam().SetDependent(type, value);
}

// Made afresh for each call, so it follows the layout's current fan set, which may be null. The
// const_cast lets the const queries and the setters share this one helper.
TFanPowerParam CBlowerObj::PowerParam() const
{
    // Only the power: the blower offers neither its position nor its state to the studies.
    return {const_cast<CBlowerObj&>(*this), GetFanProps(), false};
}

void CBlowerObj::Render3D(const TDrawEntry& /*entry*/, IBoxFacePainter* painter)
{
    DrawTriangles(*this, painter);
}

void CBlowerObj::Render3DEdges(const TDrawEntry& /*entry*/)
{
    DrawEdges(*this);
}

void CBlowerObj::Render2D(CDrawContext2D& context, const T2DViewPlacement& item,
                          const CTransform& /*viewTransform*/)
{
    Paint2D(*this, context, item);
}

int CBlowerObj::GetFacetCount() const
{
    const CBlowerObjLayout* layout = GetBlowerLayout();
    // The count comes from the same vector that GetFacet reads, so valid indices run from 0 to the
    // count less one.
    return layout ? static_cast<int>(layout->Triangles.size()) : 0;
}

bool CBlowerObj::GetFacet(int index, SurfaceFacet& facet) const
{
    const CBlowerObjLayout* layout = GetBlowerLayout();
    // The layout is tested first, so the mesh is not touched when there is none, and the caller
    // gets false.
    return layout && CopyMeshFacet(layout->Triangles, index, facet);
}

int CBlowerObj::GetEdgeCount() const
{
    const CBlowerObjLayout* layout = GetBlowerLayout();
    return layout ? static_cast<int>(layout->Edges.size()) : 0;
}

bool CBlowerObj::GetEdge(int index, SurfaceEdge& edge) const
{
    const CBlowerObjLayout* layout = GetBlowerLayout();
    return layout && CopyMeshEdge(layout->Edges, index, edge);
}
