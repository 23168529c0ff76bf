#include "exchange/model/ImportToModel.h"

#include "exchange/model/CStlImportData.h"
#include "exchange/model/StlExport.h"

#include "objects/parametric/CImportObj.h"
#include "objects/parametric/CLedObj.h"
#include "objects/pcb/CNewPcbBoardGrp.h"
#include "objects/pcb/CNewPcbObj.h"

#include "document/CSorvikDoc.h"

#include "model/looks/CVisualProps.h"
#include "model/props/CModelProps.h"
#include "model/props/IScalarProp.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/NodeFlags.h"

#include "foundation/CTransform.h"
#include "foundation/CUnitsTable.h"
#include "foundation/TObjRef.h"
#include "foundation/UpdateHints.h"

#include <cmath>
#include <cstdint>
#include <set>

namespace
{
// The detailed board: its look its own, kept whole and not taken apart.
constexpr std::uint32_t kImportedBoardFlags = 0x41D80;
constexpr int kPropsCooler = 20;
constexpr int kPropsResistor = 21;

/// Drops the object an earlier import of the body made.
void ReleaseEarlierObject(CStlObject& body, CSorvikDoc* document)
{
    CNodeObj* old = body.GetModelObject();
    if (!old)
        return;
    // Held here until the end, so that it goes only once it is out of the model.
    ObjRefHolder<CNodeObj> keep(old);
    body.SetModelObject(nullptr);
    if (!old->GetParent())
        return;
    if (document)
    {
        document->RemoveNode(old, true);
        document->NotifyUpdate(nullptr, kHintTreeChanged, nullptr);
    }
    else
    {
        old->GetParent()->RemoveChild(old);
    }
}

/// The cylinder's axis: the one with strictly fewer distinct coordinates (six decimals) than
/// both others, x before y; z otherwise.
int FindCylinderAxis(const CStlObject& body)
{
    std::set<double> values[3];
    for (const StlTriangle& t : body.m_triangles)
        for (const double* p : {t.p1, t.p2, t.p3})
            for (int k = 0; k < 3; ++k)
                values[k].insert(std::round(p[k] * 1e6) / 1e6);
    const std::size_t n[3] = {values[0].size(), values[1].size(), values[2].size()};
    if (n[0] < n[1] && n[0] < n[2])
        return 0;
    if (n[1] < n[2] && n[1] < n[0])
        return 1;
    return 2;
}

/// The axis of the smallest extent, x before y before z on ties.
int ThinAxis(const TPoint3D& s)
{
    int axis = 0;
    if (s.y < s[axis])
        axis = 1;
    if (s.z < s[axis])
        axis = 2;
    return axis;
}
} // namespace

bool IsStlImportTypeOffered(int type)
{
    return type >= 0 && type < kStlImportTypeCount;
}

ObjRefHolder<CImportObj> MakeImportedBodyObject(const CStlImportData& data,
                                                const CStlObject& body,
                                                const std::function<double(double)>& toSI,
                                                const TPoint3D& position, bool board)
{
    TImportedBody taken;
    taken.triangles.reserve(static_cast<std::size_t>(body.m_triangles.GetCount()));
    for (const StlTriangle& t : body.m_triangles)
    {
        TImportTriangle triangle;
        const double* corners[3] = {t.p1, t.p2, t.p3};
        for (int c = 0; c < 3; ++c)
            triangle.points[c] =
                TPoint3D{toSI(corners[c][0]), toSI(corners[c][1]), toSI(corners[c][2])};
        triangle.normal = TPoint3D{t.normal[0], t.normal[1], t.normal[2]};
        taken.triangles.push_back(triangle);
    }
    for (int k = 0; k < 3; ++k)
    {
        taken.steps[k] = body.m_steps[k];
        taken.autoSteps[k] = body.m_autoStep[k];
    }
    taken.kind = body.m_importType;
    taken.color = static_cast<int>(body.m_color);
    taken.props = body.GetTypeProps(body.m_importType);
    ObjRefHolder<CImportObj> object(new CImportObj);
    object->SetName(data.m_title);
    CTransform placement;
    placement.SetTranslation(position);
    object->SetTransform(placement);
    object->SetBody(&taken, position, data.m_unitIndex, board);
    return object;
}

namespace
{
/// A detailed body: an imported body object holding the triangles in metres, relative to the
/// minimum corner of the whole import, placed at that corner.
bool CreateImportedBody(const CStlImportData& data, CGroupObj* parent, CStlObject& body,
                        const CUnitsTable& units, const TPoint3D& position)
{
    ObjRefHolder<CImportObj> object = MakeImportedBodyObject(
        data, body,
        [&](double v) { return units.FromUnit(kStlLengthQuantity, data.m_unitIndex, v, false); },
        position);
    object->ModifyFlags(NODE_CUSTOM_LOOK, 0);
    parent->AddChild(object.Get());
    body.SetModelObject(object.Get());
    return true;
}

/// A detailed board: a PCB object whose board group holds the imported body as its board,
/// turned so that the board lies in the PCB's x-y plane, placed at the import's corner.
bool CreateImportedPcb(const CStlImportData& data, CGroupObj* parent, CStlObject& body,
                       const CUnitsTable& units, const TPoint3D& position)
{
    const auto toSI = [&](double v)
    { return units.FromUnit(kStlLengthQuantity, data.m_unitIndex, v, false); };
    ObjRefHolder<CImportObj> board = MakeImportedBodyObject(data, body, toSI, position, true);
    board->ModifyFlags(kImportedBoardFlags, 0);
    // The board lies at the PCB's origin; the PCB carries the place.
    board->SetTransform(CTransform());
    ObjRefHolder<CNewPcbObj> pcb(new CNewPcbObj);
    pcb->SetName("PCB");
    CNewPcbBoardGrp* group = pcb->GetBoardGroup();
    if (!group)
        return false;
    group->RemoveAllChildren();
    group->AddChild(board.Get());
    const TPoint3D extent{toSI(body.m_max[0]) - toSI(body.m_min[0]),
                          toSI(body.m_max[1]) - toSI(body.m_min[1]),
                          toSI(body.m_max[2]) - toSI(body.m_min[2])};
    CTransform placement;
    const int thin = extent.GetMinorAxis();
    if (thin == 0)
        placement.ApplyTurnYZ();
    else if (thin == 1)
        placement.ApplyTurnXY();
    placement.SetTranslation(position);
    pcb->SetTransform(placement);
    pcb->UpdateBoardProperties();
    parent->AddChild(pcb.Get());
    body.SetModelObject(pcb.Get());
    return true;
}
/// An LED with its own parameters, as large as the body, placed at the import's corner. A
/// body with no volume (a flat one) leaves the LED at its own size rather than give it none.
bool CreateImportedLed(const CStlImportData& data, CGroupObj* parent, CStlObject& body,
                       const TPoint3D& extents, const TPoint3D& position)
{
    ObjRefHolder<CLedObj> led(new CLedObj);
    led->SetName(data.m_title);
    if (led->IsSizeValid(extents))
        led->SetSize(extents);
    CTransform placement;
    placement.SetTranslation(position);
    led->SetTransform(placement);
    parent->AddChild(led.Get());
    body.SetModelObject(led.Get());
    return true;
}
} // namespace

bool CreateObjectsFromImport(const CStlImportData& data, CGroupObj* parent, CStlObject& body,
                             const CUnitsTable& units, CSorvikDoc* document)
{
    const int type = body.m_importType;
    if (!parent || !IsStlImportTypeOffered(type))
        return false;
    ReleaseEarlierObject(body, document);

    auto toSI = [&](double v) {
        return units.FromUnit(kStlLengthQuantity, data.m_unitIndex, v, false);
    };
    const TPoint3D position{toSI(data.m_min[0]), toSI(data.m_min[1]), toSI(data.m_min[2])};
    const TPoint3D high{toSI(body.m_max[0]), toSI(body.m_max[1]), toSI(body.m_max[2])};
    const TPoint3D low{toSI(body.m_min[0]), toSI(body.m_min[1]), toSI(body.m_min[2])};
    const TPoint3D s = high - low;

    if (type == kStlDetailedSolid || type == kStlDetailedPcm)
        return CreateImportedBody(data, parent, body, units, position);
    if (type == kStlDetailedPcb)
        return CreateImportedPcb(data, parent, body, units, position);
    if (type == kStlLed)
        return CreateImportedLed(data, parent, body, s, position);

    const StlImportTypeInfo& info = kStlImportTypes[type];
    ObjRefHolder<CCompObj> component = CreateComponent(info.propsCode, info.geometryCode);
    if (!component)
        return false;
    component->SetName(data.m_title);
    CTransform placement;
    TPoint3D size = s;
    CModelProps* bodyProps = body.GetTypeProps(type);
    if (IsPlanarKind(info.propsCode))
    {
        const int thin = ThinAxis(s);
        if (bodyProps)
        {
            TObjRef<IScalarProp> thickness;
            if (bodyProps->GetThicknessProp(thickness) && thickness)
                thickness->Set(s[thin]);
        }
        if (thin == 0)
        {
            size = {s.z, s.y, 0.0};
            placement.RotateQuarterTurns(1, 3);
        }
        else if (thin == 1)
        {
            size = {s.x, s.z, 0.0};
            placement.RotateQuarterTurns(0, 1);
        }
        else
        {
            size = {s.x, s.y, 0.0};
        }
    }
    else
    {
        // The axis that becomes local z (a cylinder's, a resistor's thin one) or local y (a
        // cooler's thin one).
        int axis = -1;
        bool alongY = false;
        if (info.geometryCode == GEOM_CYLINDER)
            axis = FindCylinderAxis(body);
        else if (info.propsCode == kPropsResistor)
            axis = s.GetMinorAxis();
        else if (info.propsCode == kPropsCooler)
        {
            axis = s.GetMinorAxis();
            alongY = true;
        }
        if (!alongY && axis == 0)
        {
            size = {s.y, s.z, s.x};
            placement.ApplyTurnYZ();
        }
        else if (!alongY && axis == 1)
        {
            size = {s.z, s.x, s.y};
            placement.ApplyTurnXY();
        }
        else if (alongY && axis == 0)
        {
            size = {s.z, s.x, s.y};
            placement.ApplyTurnXY();
        }
        else if (alongY && axis == 2)
        {
            size = {s.y, s.z, s.x};
            placement.ApplyTurnYZ();
        }
    }
    component->GetGeometry()->SetSize(size);
    if (bodyProps && component->GetProps())
        component->GetProps()->CopyFrom(*bodyProps);
    if (CVisualProps* look = component->GetVisualProps())
        look->SetColor(body.m_color);
    if (info.propsCode != kPropsCooler && info.propsCode != kPropsResistor)
        component->ModifyFlags(NODE_CUSTOM_LOOK, 0);
    placement.SetTranslation(position);
    component->SetTransform(placement);
    parent->AddChild(component.Get());
    body.SetModelObject(component.Get());
    return true;
}
