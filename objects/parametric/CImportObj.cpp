// The imported body node: its archive form, its approximation steps, its body taken over from
// the import window, and its drawing and surface records.
#include "objects/parametric/CImportObj.h"

#include "objects/parametric/IParametricDialogs.h"
#include "objects/parametric/RenderDrawing.h"

#include "grid/elements/CSolvElem.h"

#include "model/ActiveDocument.h"
#include "model/IModelDocument.h"
#include "model/ModelArchive.h"
#include "model/props/CModelProps.h"
#include "model/props/IParamProperty.h"
#include "model/shapes/CGeom_Arbitrary.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/NodeFlags.h"

#include <algorithm>
#include <cmath>

// Puts an imported triangle body into the model tree and answers questions about it from its
// CImportObjLayout. A body enters through SetBody, which hands it to the layout and regenerates;
// the layout's Build then asks this object for the steps through GetApproxGridSteps, because they
// depend on the object's place in the tree as well as on the body. Property changes go through
// OfferedProps to the layout's property set and rebuild the component when the set accepts them.
// Drawing, facets and edges use the triangles themselves, not the approximation boxes.
IMPLEMENT_SERIAL(CImportObj, CParametricObj, VERSIONABLE_SCHEMA | CImportObj::kSchema)

namespace
{
// Lower limit for an automatic step; it also serves as the answer when there is no layout.
constexpr double kSmallestStep = 1e-8;

/// The model root's extent seen along the object's own axes; zero when the object does not
/// lie below the active document's root.
TPoint3D ReferenceSize(const CNodeObj& object)
{
    IModelDocument* document = GetActiveSorvikDoc();
    CGroupObj* root = document ? document->GetModelRoot() : nullptr;
    if (!root)
        return {};
    std::vector<const CNodeObj*> chain;
    const CNodeObj* node = &object;
    while (node && node != root)
    {
        // Collects the object first and its outermost ancestor below the root last; the root
        // itself is left out, as its size is already in its own axes.
        chain.push_back(node);
        node = node->GetParent();
    }
    if (node != root)
        return {};
    TPoint3D r = root->GetSize();
    // Walked backwards, from the root down to the object, undoing one orientation per level.
    // Translations are ignored because an extent has no position.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    {
        TPoint3D local;
        (*it)->GetTransform().GetOrientation().ApplyInverse(r, local);
        r = local;
    }
    // A turn can make components negative: an extent of (10, 20, 30) seen after a quarter turn
    // about z may come out as (20, -10, 30), which becomes (20, 10, 30).
    return {std::fabs(r.x), std::fabs(r.y), std::fabs(r.z)};
}
} // namespace

CImportObj::CImportObj() : CParametricObj(new CImportObjLayout)
{
    ModifyFlags(0, NODE_SIZE_LOCKED);
}

CNodeObj* CImportObj::Clone() const
{
    auto* copy = new CImportObj(*this);
    copy->Regenerate();
    return copy;
}

void CImportObj::Serialize(CArchive& ar)
{
    SerializeParametricPart(ar, kSchema, 0);
    if (ar.IsStoring() || GetChildCount() == 0)
        return;
    const CImportObjLayout* layout = GetImportLayout();
    auto* child = dynamic_cast<CCompObj*>(GetChild(0));
    if (!layout || !child)
        return;
    // The layout recomputes its volume when it reads older archives, so the value loaded with the
    // component may differ from it; the layout's value wins.
    if (auto* geometry = dynamic_cast<CGeom_Arbitrary*>(child->GetGeometry()))
        geometry->SetVolume(layout->Volume);
}

CImportObjLayout* CImportObj::GetImportLayout() const
{
    return dynamic_cast<CImportObjLayout*>(GetLayout());
}

void CImportObj::SetBody(const TImportedBody* body, const TPoint3D& position, int lengthUnit,
                         bool board)
{
    CImportObjLayout* layout = GetImportLayout();
    if (!layout)
        return;
    if (body)
        layout->TakeBody(*body, position, lengthUnit, board);
    Regenerate();
}

void CImportObj::GetApproxGridSteps(TPoint3D& steps) const
{
    steps = TPoint3D{kSmallestStep, kSmallestStep, kSmallestStep};
    const CImportObjLayout* layout = GetImportLayout();
    if (!layout)
        return;
    const TPoint3D R = ReferenceSize(*this);
    const double f = layout->GetPropsCode() == CImportObjLayout::kPropsPorous ? 0.05 : 0.01;
    const bool empty = layout->BoundsMax.x < layout->BoundsMin.x;
    for (int k = 0; k < 3; ++k)
    {
        // A fixed step is passed on as stored, without the lower limit applied to automatic ones.
        if (!layout->AutoSteps[k])
        {
            steps[k] = layout->Steps[k];
            continue;
        }
        // For a body 200 long in a model 5000 long, 1 % gives 2 but the floor is 5, so the step is
        // 5; a porous body gets 5 %, which is 10. An empty body has inverted bounds, so its extent
        // is taken as 0 and the floor decides.
        const double E = empty ? 0.0 : layout->BoundsMax[k] - layout->BoundsMin[k];
        const double floor = R[k] * 0.001 > kSmallestStep ? R[k] * 0.001 : kSmallestStep;
        steps[k] = std::max(E * f, floor);
    }
}

TPoint3D CImportObj::GetSize() const
{
    const CImportObjLayout* layout = GetImportLayout();
    if (!layout || layout->BoundsMax.x < layout->BoundsMin.x)
        return {};
    return layout->BoundsMax - layout->BoundsMin;
}

int CImportObj::GetImageIndex() const
{
    const CImportObjLayout* layout = GetImportLayout();
    return layout && layout->GetPropsCode() == CImportObjLayout::kPropsPorous ? kPorousImageIndex
                                                                              : kImageIndex;
}

void CImportObj::ApplyFrom(CNodeObj* node)
{
    auto* source = dynamic_cast<CImportObj*>(node);
    CImportObjLayout* layout = GetImportLayout();
    const CImportObjLayout* from = source ? source->GetImportLayout() : nullptr;
    if (!layout || !from || from == layout)
        return;
    // The set is taken over by reference, unlike in the layout's copy constructor, which clones
    // it. Triangles, bounds and volume stay those of this body.
    layout->Props.Assign(from->Props.Get());
    layout->Color = from->Color;
    for (int k = 0; k < 3; ++k)
    {
        layout->Steps[k] = from->Steps[k];
        layout->AutoSteps[k] = from->AutoSteps[k];
    }
    Regenerate();
}

int CImportObj::EditProperties(IModelDocument* document, CWnd* parent)
{
    return EditImportProperties(document, parent) ? 1 : 0;
}

bool CImportObj::EditImportProperties(IModelDocument* document, CWnd* parent)
{
    return TRegistry<IParametricDialogs>::Get().RunDialog(*this, document, parent) != 0;
}

CDialog* CImportObj::CreatePropertiesDialog(IModelDocument* document, CWnd* parent)
{
    return TRegistry<IParametricDialogs>::Get().CreateDialog(*this, document, parent);
}

namespace
{
/// The body's property set, when the type is the one the body offers.
CModelProps* OfferedProps(const CImportObj& object, int type)
{
    // Null stands for an unsupported type or a missing layout or set, and the five parameter
    // methods turn it into false. The set is handed out modifiable because the two setters share
    // this helper.
    const CImportObjLayout* layout = object.GetImportLayout();
    return type == PARAM_FIRST_PROPS && layout ? layout->Props.Get() : nullptr;
}
} // namespace

bool CImportObj::IsParamSupported(int type) const
{
    const CModelProps* props = OfferedProps(*this, type);
    return props && props->IsParamSupported(type);
}

bool CImportObj::GetParamDependent(int type, CDependentPropImpl& value) const
{
    const CModelProps* props = OfferedProps(*this, type);
    return props && props->GetParamDependent(type, value);
}

bool CImportObj::GetParamValue(int type, double& value) const
{
    const CModelProps* props = OfferedProps(*this, type);
    return props && props->GetParamValue(type, value);
}

bool CImportObj::SetParamDependent(int type, const CDependentPropImpl& value)
{
    CModelProps* props = OfferedProps(*this, type);
    if (!props || !props->SetParamDependent(type, value))
        return false;
    // Reached when the set has taken the value; a refused one leaves the children alone. The
    // layout's Build makes a new component when the object has no child, so the old one is removed
    // first.
    RemoveGeneratedChildren();
    Regenerate();
    return true;
}

bool CImportObj::SetParamValue(int type, double value)
{
    CModelProps* props = OfferedProps(*this, type);
    if (!props || !props->SetParamValue(type, value))
        return false;
    RemoveGeneratedChildren();
    Regenerate();
    return true;
}

void CImportObj::Render3D(const TDrawEntry& /*entry*/, IBoxFacePainter* painter)
{
    DrawTriangles(*this, painter);
}

void CImportObj::Render3DEdges(const TDrawEntry& /*entry*/)
{
    DrawEdges(*this);
}

void CImportObj::Render2D(CDrawContext2D& context, const T2DViewPlacement& item,
                          const CTransform& /*viewTransform*/)
{
    Paint2D(*this, context, item);
}

int CImportObj::GetFacetCount() const
{
    const CImportObjLayout* layout = GetImportLayout();
    // Facet indices refer to positions in the layout's Triangles, so they hold until the body is
    // replaced.
    return layout ? static_cast<int>(layout->Triangles.size()) : 0;
}

bool CImportObj::GetFacet(int index, SurfaceFacet& facet) const
{
    const CImportObjLayout* layout = GetImportLayout();
    return layout && CopyMeshFacet(layout->Triangles, index, facet);
}

int CImportObj::GetEdgeCount() const
{
    const CImportObjLayout* layout = GetImportLayout();
    return layout ? static_cast<int>(layout->Edges.size()) : 0;
}

bool CImportObj::GetEdge(int index, SurfaceEdge& edge) const
{
    const CImportObjLayout* layout = GetImportLayout();
    return layout && CopyMeshEdge(layout->Edges, index, edge);
}
