// The document history: its defaults and stored form, the placement walk of new and pasted
// objects and what is recorded after an edit.
#include "document/CDocHistory.h"

#include "document/CSorvikDoc.h"
#include "document/DocumentParts.h"

#include "model/UniqueName.h"
#include "model/parametric/CParametricObj.h"
#include "model/props/CModelProps.h"
#include "model/props/CProps_FANx.h"
#include "model/props/IDependentProp.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CContainerObj.h"
#include "model/tree/CESideObj.h"
#include "model/tree/CEnclosureObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CNodeNameChecker.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeTree.h"

#include "foundation/ArchiveSchema.h"
#include "foundation/ArchiveValues.h"
#include "foundation/TObjRef.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"
#include "platform/CStringTable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_set>

IMPLEMENT_SERIAL(CDocHistory, CObject, 2 | VERSIONABLE_SCHEMA)

namespace
{
constexpr unsigned int kHistorySchema = 2;
/// The base class of data-centre equipment, the room's objects.
constexpr const char* kEquipmentClass = "CCoolMdl";
constexpr unsigned int kDefaultNameId = 1065;
constexpr const char* kDefaultName = "Comp-1";
constexpr unsigned int kPcbNameId = 1415;
constexpr const char* kPcbName = "PCB-1";
constexpr unsigned int kWrongKindId = 497;
constexpr const char* kWrongKind =
    "Unable to add a component of the specified type to the current object";
/// The suffix that makes a taken name unique.
constexpr const char* kNameNumberFormat = "-%d";

// Sizes of the kinds that do not take the remembered size (m).
constexpr double kInch = 0.0254;
const TPoint3D kTwoResistorSize{0.04, 0.04, 0.003};
const TPoint3D kHeatPipeSize{0.01, 0.01, 0.1};
const TPoint3D kColdPlateSize{6.0 * kInch, 3.5 * kInch, 0.0127};

/// The point moved into the box per axis (unchanged for an empty box).
TPoint3D ClampIntoBox(const TPoint3D& p, const TBox3D& box)
{
    if (box.IsEmpty())
        return p;
    return {std::clamp(p.x, box.min.x, std::max(box.min.x, box.max.x)),
            std::clamp(p.y, box.min.y, std::max(box.min.y, box.max.y)),
            std::clamp(p.z, box.min.z, std::max(box.min.z, box.max.z))};
}

/// The group's own box, in its own frame.
TBox3D OwnBox(const CGroupObj& group)
{
    TBox3D box;
    group.GetBoundingBox(box, CTransform());
    return box;
}

/// The names of every node of a tree but one are taken. A name free in its own group alone
/// gave an object on a wall and one inside the same name, which a results table then listed
/// twice.
class CTreeNameChecker : public INameChecker
{
public:
    CTreeNameChecker(const CNodeObj& root, const CNodeObj& node) : m_root(root), m_node(node) {}

    bool IsValid(const char* name) const override { return IsValidNodeName(name); }
    bool IsUnique(const char* name) const override
    {
        // Gathered at the first question: a search for a free name asks one number after
        // another, and the tree does not change meanwhile.
        if (!m_gathered)
        {
            Gather(m_root);
            m_gathered = true;
        }
        return m_taken.count(name ? name : "") == 0;
    }

private:
    void Gather(const CNodeObj& node) const
    {
        if (&node != &m_node)
            m_taken.insert(node.GetName().str());
        if (const CGroupObj* group = node.AsGroupObj())
            for (int i = 0; i < group->GetChildCount(); ++i)
                if (const CNodeObj* child = group->GetChild(i); child && child != &m_node)
                    Gather(*child);
    }

    const CNodeObj& m_root;
    const CNodeObj& m_node;
    mutable std::unordered_set<std::string> m_taken;
    mutable bool m_gathered = false;
};

/// `name` made unique among the nodes of the whole tree the node was placed in (the node
/// itself and what it holds left out).
CString UniqueInTree(const CNodeObj& node, const CString& name)
{
    const CNodeObj* root = &node;
    while (root->GetParent())
        root = root->GetParent();
    const CTreeNameChecker checker(*root, node);
    CString unique;
    (void)MakeUniqueName(checker, name, unique, kNameNumberFormat, 0);
    return unique;
}

} // namespace

CDocHistory::CDocHistory()
{
    Reset(TPoint3D{1.0, 1.0, 1.0});
}

CDocHistory::~CDocHistory() = default;

void CDocHistory::Init(CSorvikDoc* document)
{
    m_pDoc = document;
    ReleaseAllProps();
}

void CDocHistory::Reset(const TPoint3D& enclosureSize)
{
    const TPoint3D tenth{enclosureSize.x / 10.0, enclosureSize.y / 10.0, enclosureSize.z / 10.0};
    m_sideSize = tenth;
    m_interiorSize = tenth;
    m_componentsSize = tenth;
    m_nSide = 0;
    m_sideTransform = CTransform();
    m_interiorTransform = CTransform();
    m_componentsTransform = CTransform();
    m_bLastWasRoomObject = false;
    ReleaseAllProps();
    m_strName = LoadResStringOr(kDefaultNameId, kDefaultName);
}

CModelProps* CDocHistory::GetProps(int code) const
{
    if (code < 0 || code >= kPropsSlotCount)
        return nullptr;
    return m_defaultProps[static_cast<std::size_t>(code)].Get();
}

void CDocHistory::SetProps(int code, CModelProps* props)
{
    if (code >= 0 && code < kPropsSlotCount)
        m_defaultProps[static_cast<std::size_t>(code)].Assign(props);
}

void CDocHistory::ReleaseAllProps()
{
    for (auto& slot : m_defaultProps)
        slot.Clear();
}

void CDocHistory::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << static_cast<std::int32_t>(m_nSide);
        WriteTransform(ar, m_sideTransform);
        WritePoint3D(ar, m_sideSize);
        WriteTransform(ar, m_interiorTransform);
        WritePoint3D(ar, m_interiorSize);
        WriteTransform(ar, m_componentsTransform);
        WritePoint3D(ar, m_componentsSize);
        ar.WriteCString(m_strName);
        ar << static_cast<std::int32_t>(kPropsSlotCount);
        for (const auto& slot : m_defaultProps)
            ar.WriteObject(slot.Get());
        ar << static_cast<std::uint8_t>(m_bLastWasRoomObject ? 1 : 0);
        return;
    }

    const unsigned int schema = CheckArchiveSchema(ar, kHistorySchema);
    if (auto* document = dynamic_cast<CSorvikDoc*>(ar.m_pDocument))
        m_pDoc = document;
    std::int32_t side = 0;
    ar >> side;
    // The side indexes the enclosure's six sides later on.
    if (side < 0 || side > 5)
        ar.ThrowException(CArchiveException::genericException);
    m_nSide = side;
    ReadTransform(ar, m_sideTransform);
    ReadPoint3D(ar, m_sideSize);
    ReadTransform(ar, m_interiorTransform);
    ReadPoint3D(ar, m_interiorSize);
    ReadTransform(ar, m_componentsTransform);
    ReadPoint3D(ar, m_componentsSize);
    ar.ReadCString(m_strName);
    std::int32_t count = kSchema0SlotCount;
    if (schema >= 1)
        ar >> count;
    // One slot per kind this program knows: a larger count is no history of ours.
    if (count < 0 || count > kPropsSlotCount)
        ar.ThrowException(CArchiveException::genericException);
    // Each slot is at least a two-byte null tag.
    ar.CheckRemaining(static_cast<std::uint64_t>(count), 2);
    ReleaseAllProps();
    for (std::int32_t i = 0; i < count; ++i)
    {
        ObjRefHolder<CModelProps> props(
            static_cast<CModelProps*>(ar.ReadObject(RUNTIME_CLASS(CModelProps))));
        // A set stored in another kind's slot would give new objects of that kind the wrong
        // physics: the slot stays empty instead.
        if (!props || props->GetTypeCode() != i)
            continue;
        // The oldest histories kept a fan's direction in another form.
        if (schema == 0)
            if (auto* fan = dynamic_cast<CProps_FANx*>(props.Get()))
                fan->Values().m_flowDirection = TPoint3D{0.0, 0.0, 1.0};
        m_defaultProps[static_cast<std::size_t>(i)] = props;
    }
    std::uint8_t roomFlag = 0;
    if (schema >= 2)
        ar >> roomFlag;
    m_bLastWasRoomObject = roomFlag != 0;
}

// ---- Placement ----------------------------------------------------------------------------

bool CDocHistory::BelongsOnSide(const CNodeObj& node) const
{
    const CPackageObj* package = m_pDoc ? m_pDoc->GetPackageRoot() : nullptr;
    const CEnclosureObj* enclosure = package ? package->GetEnclosure() : nullptr;
    return enclosure && ContainsKindClass(&node, false) == ContainsKindClass(enclosure, false);
}

bool CDocHistory::PlaceByContext(CNodeObj& node, bool keepTransform, CGroupObj* target)
{
    if (!m_pDoc)
        return false;
    if (m_pDoc->GetMode() == kModeComponents)
        return PlaceInComponents(node, keepTransform);
    if (BelongsOnSide(node))
        return PlaceOnSide(node, keepTransform);
    return PlaceInInterior(node, keepTransform, target);
}

bool CDocHistory::PlaceOnSide(CNodeObj& node, bool keepTransform)
{
    CPackageObj* package = m_pDoc->GetPackageRoot();
    CEnclosureObj* enclosure = package ? package->GetEnclosure() : nullptr;
    CESideObj* side = enclosure ? enclosure->GetSide(m_nSide) : nullptr;
    if (!side)
        return false;
    CTransform placement = keepTransform ? node.GetTransform() : m_sideTransform;
    placement.SetTranslation(ClampIntoBox(placement.GetTranslation(), OwnBox(*side)));
    node.SetTransform(placement);
    side->AddChild(&node);
    return true;
}

bool CDocHistory::PlaceInInterior(CNodeObj& node, bool keepTransform, CGroupObj* target)
{
    CPackageObj* package = m_pDoc->GetPackageRoot();
    CInteriorObj* interior = package ? package->GetInterior() : nullptr;
    if (!interior)
        return false;
    CTransform placement = keepTransform ? node.GetTransform() : m_interiorTransform;
    if (!keepTransform && node.AsNewPcbObj())
    {
        // A new board lies in the model's x-z plane: (x, y, z) to (x, z, -y), then to
        // (-z, y, x), applied after the placement's own axes.
        TAxesOrientation toXZ;
        toXZ.entry[0] = {0, 1};
        toXZ.entry[1] = {2, 1};
        toXZ.entry[2] = {1, -1};
        TAxesOrientation aboutY;
        aboutY.entry[0] = {2, -1};
        aboutY.entry[1] = {1, 1};
        aboutY.entry[2] = {0, 1};
        placement.SetOrientation(TAxesOrientation::Compose(
            aboutY, TAxesOrientation::Compose(toXZ, placement.GetOrientation())));
    }
    PlaceInRoom(node, keepTransform, placement);
    if (target && ContainsKindClass(target, false) == ContainsKindClass(interior, false))
    {
        node.SetTransform(placement);
        target->AddChild(&node);
    }
    else
    {
        placement.SetTranslation(ClampIntoBox(placement.GetTranslation(), OwnBox(*package)));
        // The placement is the model root's; the interior may lie elsewhere in it.
        CTransform toInterior;
        if (GetRelativeTransform(toInterior, interior, package))
        {
            toInterior.Invert();
            placement.PreMultiply(toInterior);
        }
        node.SetTransform(placement);
        interior->AddChild(&node);
    }
    AdvancePosition(node);
    return true;
}

bool CDocHistory::PlaceInComponents(CNodeObj& node, bool keepTransform)
{
    CContainerObj* root = m_pDoc->GetComponentsRoot();
    if (!root)
        return false;
    // The shown top-level object takes new objects when it is an open group of the user's; the
    // components root itself, a component, a closed assembly or a parametric object leaves
    // them to the components root, at its origin.
    CNodeObj* shown = m_pDoc->GetShownRoot();
    CGroupObj* target = shown ? shown->AsGroupObj() : nullptr;
    if (!target || target == root || target->HasFlags(NODE_COLLAPSED) || target->AsParametricObj())
    {
        m_componentsTransform.SetIdentity();
        node.SetTransform(CTransform());
        root->AddChild(&node);
        return true;
    }
    if (ContainsKindClass(&node, false) != ContainsKindClass(target, false))
    {
        m_pDoc->ShowResMessage(kWrongKindId, kWrongKind);
        return false;
    }
    CTransform placement = keepTransform ? node.GetTransform() : m_componentsTransform;
    placement.SetTranslation(ClampIntoBox(placement.GetTranslation(), OwnBox(*target)));
    node.SetTransform(placement);
    target->AddChild(&node);
    return true;
}

void CDocHistory::AdvancePosition(const CNodeObj& node)
{
    const CPackageObj* package = m_pDoc ? m_pDoc->GetPackageRoot() : nullptr;
    if (!package)
        return;
    TBox3D box = OwnBox(*package);
    if (box.IsEmpty())
        return;
    // A margin of 1 % of the model's extent at each end keeps objects off the walls.
    const TPoint3D margin = box.GetSize() * 0.01;
    box.min = box.min + margin;
    box.max = box.max - margin;

    TPoint3D d;
    node.GetTransform().GetOrientation().Apply(node.GetSize(), d);
    const double step[3] = {std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)};
    TPoint3D p = m_interiorTransform.GetTranslation();
    double* at[3] = {&p.x, &p.y, &p.z};
    const double high[3] = {box.max.x, box.max.y, box.max.z};
    const double low[3] = {box.min.x, box.min.y, box.min.z};
    // Forwards along x, then y, then z while the next object still fits below the maximum;
    // else backwards in the same order; else where it was.
    bool moved = false;
    for (int axis = 0; axis < 3 && !moved; ++axis)
        if (high[axis] > *at[axis] + 2.0 * step[axis])
        {
            *at[axis] += step[axis];
            moved = true;
        }
    for (int axis = 0; axis < 3 && !moved; ++axis)
        if (low[axis] < *at[axis] - 2.0 * step[axis])
        {
            *at[axis] -= step[axis];
            moved = true;
        }
    m_interiorTransform.SetTranslation(p);
}

bool CDocHistory::GetRoomLevel(const CNodeObj& node, double& y) const
{
    const IRoomSettingsPart* room = m_pDoc ? m_pDoc->GetRoomPart() : nullptr;
    const CPackageObj* package = m_pDoc ? m_pDoc->GetPackageRoot() : nullptr;
    return room && package && room->GetEquipmentLevel(node, package->GetSize().y, y);
}

void CDocHistory::PlaceInRoom(const CNodeObj& node, bool keepTransform, CTransform& placement) const
{
    if (!IsNodeOfClass(&node, kEquipmentClass))
        return;
    // Equipment stands on the floor, lies in the ceiling or hangs from it, by its kind; a
    // tile also snaps to the room's tile raster.
    TPoint3D at = placement.GetTranslation();
    double level = 0.0;
    if (GetRoomLevel(node, level))
        at.y = level;
    const IRoomSettingsPart* room = m_pDoc->GetRoomPart();
    const double tile = room ? room->GetTileSize() : 0.0;
    if (tile > 0.0 && IsNodeOfClass(&node, "CTile"))
    {
        at.x = std::round(at.x / tile) * tile;
        at.z = std::round(at.z / tile) * tile;
    }
    placement.SetTranslation(at);
    // A row of turned units goes on turned; the first unit after other objects stands
    // square to the room.
    if (!keepTransform && !m_bLastWasRoomObject)
        placement.SetOrientation(TAxesOrientation());
}

bool CDocHistory::PlaceNewObject(CNodeObj& node, bool keepTransform, CGroupObj* target)
{
    if (!PlaceByContext(node, keepTransform, target))
        return false;
    const CString base = node.AsNewPcbObj() ? LoadResStringOr(kPcbNameId, kPcbName) : m_strName;
    node.SetName(UniqueInTree(node, base));
    return true;
}

void CDocHistory::ApplyDefaultProps(CNodeObj& node)
{
    CCompObj* component = node.AsCompObj();
    const int code = PropsCodeOf(&node);
    if (!component || code < 0 || code >= kPropsSlotCount)
        return;
    auto& slot = m_defaultProps[static_cast<std::size_t>(code)];
    if (!slot)
    {
        slot.Assign(CreateModelProps(code));
        if (!slot)
            return;
        slot->SetDefaults(m_pDoc);
    }
    const ObjRefHolder<CModelProps> copy(slot->Clone());
    copy->ApplyDocumentSettings(m_pDoc);
    component->SetProps(copy.Get());
}

int CDocHistory::InsertNewComponent(CNodeObj* node)
{
    if (!node || !m_pDoc)
        return 0;
    const ObjRefHolder<CNodeObj> keep(node);
    (void)RemoveFromParent(node);
    if (m_pDoc->GetMode() == kModeComponents)
    {
        node->SetSize(m_componentsSize);
        if (!PlaceInComponents(*node, false))
            return 0;
    }
    else if (BelongsOnSide(*node))
    {
        node->SetSize(m_sideSize);
        if (!PlaceOnSide(*node, false))
            return 0;
    }
    else
    {
        node->SetSize(m_interiorSize);
        if (!PlaceInInterior(*node, false, nullptr))
            return 0;
    }

    ApplyDefaultProps(*node);
    switch (PropsCodeOf(node))
    {
    case PROPS_MPO:
        node->ModifyFlags(NODE_SIZE_LOCKED, 0);
        break;
    case PROPS_RES:
        node->SetSize(kTwoResistorSize);
        break;
    case PROPS_HPP:
        node->SetSize(kHeatPipeSize);
        break;
    case PROPS_CPL:
        node->SetSize(kColdPlateSize);
        break;
    default:
        break;
    }

    // The base name itself is made unique, so the next insert counts on from this name.
    m_strName = UniqueInTree(*node, m_strName);
    node->SetName(m_strName);
    return 1;
}

int CDocHistory::PlaceNewParametricObject(CNodeObj* node)
{
    if (!node || !m_pDoc)
        return 0;
    const ObjRefHolder<CNodeObj> keep(node);
    (void)RemoveFromParent(node);
    // The kind's defaults for this document, and the first build of its parts.
    if (CParametricObj* object = node->AsParametricObj())
        object->SetDefaults(m_pDoc);
    return PlaceNewObject(*node, false, nullptr) ? 1 : 0;
}

int CDocHistory::PlaceNewGridZone(CGroupObj* group, bool htc)
{
    if (!group || !m_pDoc || m_pDoc->GetMode() != kModePackage)
        return 0;
    CPackageObj* package = m_pDoc->GetPackageRoot();
    CInteriorObj* interior = package ? package->GetInterior() : nullptr;
    if (!interior)
        return 0;
    if (!CreateObjectGrid(group, htc ? GRID_ZONE_HTC : GRID_ZONE) && !group->GetObjectGrid())
        return 0;
    const ObjRefHolder<CNodeObj> keep(group);
    (void)RemoveFromParent(group);
    group->SetTransform(CTransform());
    interior->AddChild(group);
    m_strName = UniqueInTree(*group, m_strName);
    group->SetName(m_strName);
    return 1;
}

int CDocHistory::PlacePastedObject(CNodeObj* node, const char* targetPath)
{
    if (!node || !m_pDoc)
        return 0;
    CGroupObj* target = nullptr;
    if (targetPath && *targetPath && m_pDoc->GetShownRoot())
    {
        CNodeObj* found = FindNodeByPath(m_pDoc->GetShownRoot(), targetPath);
        target = found ? found->AsGroupObj() : nullptr;
    }
    const ObjRefHolder<CNodeObj> keep(node);
    (void)RemoveFromParent(node);
    if (!PlaceNewObject(*node, true, target))
        return 0;
    m_strName = UniqueInTree(*node, node->GetName());
    return 1;
}

// ---- Recording ----------------------------------------------------------------------------

void CDocHistory::SetName(const CNodeObj& node)
{
    m_strName = node.GetName();
}

void CDocHistory::RecordPosition(const CNodeObj& node)
{
    if (!m_pDoc)
        return;
    if (m_pDoc->GetMode() == kModeComponents)
    {
        CTransform placement;
        if (m_pDoc->GetTransformInShownRoot(&node, placement))
            m_componentsTransform = placement;
        return;
    }
    if (node.AsPackageObj() || node.AsEnclosureObj() || node.AsInteriorObj())
        return;
    const CPackageObj* package = m_pDoc->GetPackageRoot();
    const CEnclosureObj* enclosure = package ? package->GetEnclosure() : nullptr;
    if (auto* side = static_cast<CESideObj*>(FindAncestorOfClass(&node, RUNTIME_CLASS(CESideObj))))
    {
        const int index = enclosure ? enclosure->IndexOfChild(side) : -1;
        CTransform placement;
        if (index >= 0 && index < CEnclosureObj::kSideCount &&
            GetRelativeTransform(placement, &node, side))
        {
            m_sideTransform = placement;
            m_nSide = index;
        }
        return;
    }
    CTransform placement;
    if (!m_pDoc->GetTransformInShownRoot(&node, placement))
        return;
    m_interiorTransform = placement;
    AdvancePosition(node);
    m_bLastWasRoomObject = IsNodeOfClass(&node, kEquipmentClass);
}

void CDocHistory::RecordSize(const CNodeObj& node)
{
    if (!m_pDoc || node.AsGroupObj() || PropsCodeOf(&node) == PROPS_MPO)
        return;
    TPoint3D* record = &m_componentsSize;
    if (m_pDoc->GetMode() != kModeComponents)
    {
        const CPackageObj* package = m_pDoc->GetPackageRoot();
        const CEnclosureObj* enclosure = package ? package->GetEnclosure() : nullptr;
        record = enclosure && node.IsDescendantOf(enclosure) ? &m_sideSize : &m_interiorSize;
    }
    const TPoint3D size = node.GetSize();
    // A planar object has no thickness to remember: the record keeps its own.
    if (node.IsPlanar())
        *record = TPoint3D{size.x, size.y, record->z};
    else
        *record = size;
}

void CDocHistory::RecordProps(const CNodeObj& node)
{
    const CCompObj* component = node.AsCompObj();
    CModelProps* props = component ? component->GetProps() : nullptr;
    if (!props)
        return;
    const ObjRefHolder<CModelProps> copy(props->Clone());
    if (!copy)
        return;
    TObjRef<IDependentProp> copyPower;
    TObjRef<IDependentPropConst> ownPower;
    if (copy->GetHeatPowerProp(copyPower) &&
        static_cast<const CModelProps*>(props)->GetHeatPowerProp(ownPower) && copyPower && ownPower)
        copyPower->AssignScaled(*ownPower, 1.0, 1.0);
    SetProps(copy->GetTypeCode(), copy.Get());
}
