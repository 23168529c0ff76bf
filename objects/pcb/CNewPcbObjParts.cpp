// The parts a PCB object mounts: the two-resistor package, resistor-model blocks, cylinders,
// contact resistances and heat sinks, and the flip of a mounted part to the board's other face.
// The package and heat-sink kinds live in libraries above this one, so they are made by class
// name.
#include "objects/pcb/CNewPcbObj.h"

#include "objects/pcb/CNewPcbBoardGrp.h"

#include "document/CSorvikDoc.h"

#include "model/IModelDocument.h"
#include "model/UniqueName.h"
#include "model/parametric/CObjLayout.h"
#include "model/parametric/CParametricObj.h"
#include "model/props/CModelProps.h"
#include "model/props/CProps_SBL.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CNodeNameChecker.h"
#include "model/tree/NodeTree.h"

#include "model/ActiveDocument.h"

#include "foundation/CommandIds.h"
#include "foundation/TBox3D.h"

#include "platform/CStringTable.h"

#include <cmath>
#include <iterator>

namespace
{
// Each part is made free of the tree, sized, and placed from the board or from the component below
// it. It becomes a child only once that has worked, so a refused request leaves the object's
// children unchanged. Parts set on a component share one last step, which picks the parent,
// settles the name and may build a group. The flip works on a part already in the tree and changes
// only its transform.
constexpr int kPackageLayoutTwoResistor = 0;

/// What AddPcbComponent makes for each kind.
struct TPcbPart
{
    int propsCode;
    int geometryCode;
    TPoint3D size;
    unsigned int nameId;
    const char* name;
    // Number format for the name of a part placed on the board. A part set on a component gets
    // "-%d" from MountOnComponent, whatever its kind.
    const char* boardFormat;
};

// The row index is the kind AddPcbComponent receives, so the order of the rows must not change.
constexpr TPcbPart kPcbParts[] = {
    {PROPS_RES, GEOM_BOX, {0.04, 0.04, 0.003}, 1385, "U1", "%d"},
    {PROPS_SBL, GEOM_CYLINDER, {0.02, 0.02, 0.01}, 1386, "Cylinder", "-%d"},
    {PROPS_CTR, GEOM_RECT, {0.04, 0.04, 0.0}, 1420, "Resistance", "-%d"},
};

CString UniqueChildName(const CGroupObj* group, const CString& name, const char* format)
{
    const CNodeNameChecker checker(group, nullptr);
    CString unique;
    (void)MakeUniqueName(checker, name, unique, format, 0);
    return unique;
}

/// A new object of the named parametric class; empty when the program has no such class.
ObjRefHolder<CParametricObj> MakeParametric(const char* className)
{
    const CRuntimeClass* cls = CRuntimeClass::FromName(className);
    // The class is known only by its name, so this check is what makes the static_cast below
    // valid.
    if (!cls || !cls->IsDerivedFrom(RUNTIME_CLASS(CParametricObj)))
        return {};
    return ObjRefHolder<CParametricObj>(static_cast<CParametricObj*>(cls->CreateObject()));
}
} // namespace

bool CNewPcbObj::MountOnComponent(IModelDocument* document, CNodeObj* part, CNodeObj* anchor)
{
    CGroupObj* const parent = anchor ? anchor->GetParent() : nullptr;
    // The anchor may sit right in this object or in a group further down; the first case needs its
    // own test because this object is then the parent itself.
    if (!parent || (parent != this && !parent->IsDescendantOf(this)))
        return false;
    // The name is settled against the anchor's present siblings before the part joins them, so the
    // part cannot clash with itself.
    part->SetName(UniqueChildName(parent, part->GetName(), "-%d"));
    parent->AddChild(part);
    // A deeper anchor already has a group for the part to join. When the document is no
    // CSorvikDoc, the part simply stays beside its anchor and the call still succeeds.
    if (parent == this)
        if (auto* doc = dynamic_cast<CSorvikDoc*>(document))
            (void)doc->AssembleNodes({anchor, part}, false, anchor->GetName(), true);
    return true;
}

CNodeObj* CNewPcbObj::AddResistorPackage(IModelDocument* document)
{
    const ObjRefHolder<CParametricObj> package = MakeParametric("CChipObj");
    if (!package)
        return nullptr;
    package->SetLayoutKind(kPackageLayoutTwoResistor);
    package->SetName(UniqueChildName(this, LoadResStringOr(1385, "U1"), "%d"));
    package->SetDefaults(document);
    package->Regenerate();

    CTransform placement;
    if (m_pBoardGroup)
    {
        placement = m_pBoardGroup->GetTransform();
        // The board block is child 0 of the board group. Multiplying the two transforms gives the
        // block's placement as seen from this object, which is the frame the package needs as its
        // child.
        if (m_pBoardGroup->GetChildCount() > 0)
            placement.SetProduct(m_pBoardGroup->GetTransform(),
                                 m_pBoardGroup->GetChild(0)->GetTransform());
    }
    placement.Translate({0.0, 0.0, GetBoardThickness()});
    package->SetTransform(placement);
    AddChild(package.Get());
    return package.Get();
}

CNodeObj* CNewPcbObj::AddPcbComponent(IModelDocument* document, int kind, CNodeObj* onComponent)
{
    if (kind < 0 || kind >= static_cast<int>(std::size(kPcbParts)))
        return nullptr;
    const TPcbPart& row = kPcbParts[kind];
    const ObjRefHolder<CCompObj> part = CreateComponent(row.propsCode, row.geometryCode);
    if (!part)
        return nullptr;
    // The kind is tested as well, because other kinds could also carry CProps_SBL properties and
    // must keep their own material.
    if (auto* block = dynamic_cast<CProps_SBL*>(part->GetProps()); block && kind == 1)
        block->SetPcbCylinderMaterial();
    if (document && part->GetProps())
        part->GetProps()->ApplyDocumentSettings(document);
    part->SetSize(row.size);
    part->SetName(LoadResStringOr(row.nameId, row.name));

    if (onComponent)
    {
        const TPoint3D size = onComponent->GetSize();
        // Only the footprint is taken over and the thickness is set to 0, replacing the table
        // size. On a 0.03 x 0.02 x 0.005 component the part becomes 0.03 x 0.02 x 0, raised by
        // 0.005.
        part->SetSize({size.x, size.y, 0.0});
        CTransform placement = onComponent->GetTransform();
        placement.Translate({0.0, 0.0, size.z});
        part->SetTransform(placement);
        return MountOnComponent(document, part.Get(), onComponent) ? part.Get() : nullptr;
    }
    part->SetName(UniqueChildName(this, part->GetName(), row.boardFormat));
    CTransform placement = m_pBoardGroup ? m_pBoardGroup->GetTransform() : CTransform();
    placement.Translate({0.0, 0.0, GetBoardThickness()});
    part->SetTransform(placement);
    AddChild(part.Get());
    return part.Get();
}

CNodeObj* CNewPcbObj::AddHeatSink(IModelDocument* document, CNodeObj* component, int command)
{
    if (!component)
        return nullptr;
    ObjRefHolder<CParametricObj> sink;
    const auto id = static_cast<UINT>(command);
    if (id == ID_INSERT_POBJ_HEAT_SINK_PLATE || id == ID_INSERT_POBJ_HEAT_SINK_PIN)
    {
        sink = MakeParametric("CHeatSinkPinsObj");
        if (sink)
            sink->SetPinFins(id == ID_INSERT_POBJ_HEAT_SINK_PIN);
    }
    else if (id == ID_INSERT_POBJ_HEAT_SINK_RADIAL)
        sink = MakeParametric("CRadialHeatSinkObj");
    // Also catches an unknown command, for which no sink was made.
    if (!sink || !sink->GetLayout())
        return nullptr;

    const TPoint3D size = component->GetSize();
    // Width and depth are swapped because the sink is turned a quarter about z below; a 0.03 x
    // 0.02 component asks for a 0.02 x 0.03 sink.
    sink->GetLayout()->SetDefaultsWithSize(document, size.y, size.x, size.z);
    sink->Regenerate();
    CTransform placement = component->GetTransform();
    placement.RotateQuarterTurns(2, 1);
    // The shift runs along the turned axes. The quarter turn leaves the sink beside the component,
    // from -size.x to 0 in the component's x, and moving by -size.x along the new y brings it back
    // over 0 to size.x.
    placement.Translate({0.0, -size.x, size.z});
    sink->SetTransform(placement);
    sink->SetName(LoadResStringOr(1384, "Heat Sink"));
    return MountOnComponent(document, sink.Get(), component) ? sink.Get() : nullptr;
}

bool CNewPcbObj::FlipComponentSide(IModelDocument* document, bool testOnly, CNodeObj* component)
{
    CGroupObj* const root = document ? document->GetModelRoot() : nullptr;
    if (!component || !component->IsDescendantOf(this) || !m_pBoardGroup || !root)
        return false;
    // The general minimum is the starting value, which the document may replace with its own.
    double epsilon = GetMinObjectSize();
    (void)document->GetMinObjectSize(epsilon);

    CTransform tb;
    CTransform tc;
    // Both transforms are taken relative to the model root, so axes and boxes can be compared even
    // when board and component lie in different groups.
    if (!GetRelativeTransform(tb, m_pBoardGroup, root) ||
        !GetRelativeTransform(tc, component, root))
        return false;
    const int kb = tb.GetLocalAxis(2);
    const int kc = tc.GetLocalAxis(2);
    // Board and component must have their thickness along the same global axis; a tilted or
    // sideways part is refused.
    if (kb < 0 || kb != kc)
        return false;
    const int sb = tb.GetOrientation().entry[kb].sign;
    const int sc = tc.GetOrientation().entry[kc].sign;

    TBox3D bb;
    TBox3D bc;
    m_pBoardGroup->GetBoundingBox(bb, tb);
    component->GetBoundingBox(bc, tc);
    // The two axes in the board's plane: thickness along axis 2 gives 0 and 1, along axis 0 gives
    // 1 and 2.
    const int a1 = (kb + 1) % 3;
    const int a2 = (kb + 2) % 3;
    // The component must lie wholly within the board's box on both axes. Touching the edge is
    // allowed, and no tolerance is applied.
    for (const int a : {a1, a2})
        if (!(bb.min[a] <= bc.min[a] && bb.min[a] <= bc.max[a] && bc.min[a] <= bb.max[a] &&
              bc.max[a] <= bb.max[a]))
            return false;
    if (sb == 0 || sc == 0)
        return false;
    // A part whose thickness axis points up the global axis stands on the board's upper face,
    // one pointing down hangs from its lower face, whichever way the board itself is turned.
    const double gap = sc > 0 ? bc.min[kb] - bb.max[kb] : bc.max[kb] - bb.min[kb];
    // The gap counts only in a test. A real flip does not look at it, so a caller that requires
    // contact asks with `testOnly` first.
    if (testOnly)
        return std::fabs(gap) <= epsilon;

    CTransform placement = component->GetTransform();
    // With a 0.002 board and a part 0.02 deep, the origin moves by 0.02 in y and down 0.002. The
    // half turn about x then reverses y and z, so the part covers the same footprint and hangs
    // from the lower face. A second flip restores the first placement.
    placement.Translate({0.0, component->GetSize().y, -GetBoardThickness()});
    placement.RotateQuarterTurns(0, 2);
    component->SetTransform(placement);
    return true;
}
