// Groups: children with their references and parent links, boxes and mass over the subtree,
// the local grid, and the archive and JSON forms with their checks against damaged input.
#include "model/tree/CGroupObj.h"

#include "model/ActiveDocument.h"
#include "model/tree/CNodeObjDummy.h"
#include "model/IModelDocument.h"
#include "model/JsonTypedObject.h"
#include "model/ModelArchive.h"
#include "model/props/CModelProps.h"
#include "model/props/IDependentProp.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/NodeTree.h"
#include "model/tree/TreeLinks.h"

#include "foundation/JsonHelpers.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <vector>

IMPLEMENT_SERIAL(CGroupObj, CNodeObj, VERSIONABLE_SCHEMA | kGroupObjSchema)

namespace
{
/// Image indexes and kind-name string ids of groups.
constexpr int kImageGroup = 14;
constexpr int kImageGridZone = 34;
constexpr int kImageHtcGridZone = 45;
constexpr int kKindNameComplexObject = 666;
constexpr int kKindNameGridZone = 1511;
constexpr int kKindNameHtcGridZone = 1512;

/// A child group whose box is no larger than this on every axis is empty: it does not stretch
/// its parent's box towards its origin.
constexpr double kEmptyGroupExtent = 1.1920928955078125e-07; // 2^-23

/// The groups whose archive part is being read on this thread, outermost first. A child read
/// back as a reference to one of them would make the tree a cycle.
thread_local std::vector<const CGroupObj*> t_loadingGroups;

class CLoadingGroupScope
{
public:
    explicit CLoadingGroupScope(const CGroupObj* group) { t_loadingGroups.push_back(group); }
    ~CLoadingGroupScope() { t_loadingGroups.pop_back(); }
    CLoadingGroupScope(const CLoadingGroupScope&) = delete;
    CLoadingGroupScope& operator=(const CLoadingGroupScope&) = delete;
};

bool IsLoadingGroup(const CNodeObj* node)
{
    return std::find(t_loadingGroups.begin(), t_loadingGroups.end(), node) != t_loadingGroups.end();
}

/// An update batch of the active document for the lifetime of the scope; closed with
/// notification, also when an exception passes.
class CUpdateBatchScope
{
public:
    CUpdateBatchScope() : m_pDocument(GetActiveSorvikDoc())
    {
        if (m_pDocument)
            m_pDocument->BeginUpdateBatch();
    }
    ~CUpdateBatchScope()
    {
        if (m_pDocument)
            m_pDocument->EndUpdateBatch(true);
    }
    CUpdateBatchScope(const CUpdateBatchScope&) = delete;
    CUpdateBatchScope& operator=(const CUpdateBatchScope&) = delete;

private:
    IModelDocument* m_pDocument;
};

/// Whether the node enters the open objects library and so needs fresh identifiers.
bool EntersObjectsLibrary(const CGroupObj* group)
{
    const IModelDocument* document = GetActiveSorvikDoc();
    return document && document->GetNodeTree(group) == kTreeLibrary;
}

/// The box through the grid's origin and size corner under the transform.
void SetGridBox(const IObjectGrid& grid, TBox3D& box, const CTransform& transform)
{
    box.SetCorners(transform.TransformPoint(TPoint3D()),
                   transform.TransformPoint(grid.GetGridSize()));
}

/// The children's index range [first, last) of a start and count.
void ClampRange(int start, int count, int childCount, int& first, int& last)
{
    first = std::clamp(start, 0, childCount);
    const std::int64_t end = static_cast<std::int64_t>(first) + std::max(count, 0);
    last = static_cast<int>(std::min<std::int64_t>(end, childCount));
}
} // namespace

CGroupObj::CGroupObj()
{
    ModifyFlags(kGroupInitialFlags, 0);
}

CGroupObj::CGroupObj(const CGroupObj& other) : CNodeObj(other), m_nFixedCount(other.m_nFixedCount)
{
    m_children.Reserve(other.GetChildCount());
    for (const ObjRefHolder<CNodeObj>& child : other.m_children)
        AppendChild(child->Clone());
    if (other.m_pGrid)
    {
        std::unique_ptr<IObjectGrid> grid(
            TRegistry<IObjectGridFactory>::Get().CreateObjectGrid(this, GRID_ZONE));
        if (grid)
        {
            grid->CopyFrom(*other.m_pGrid);
            SetObjectGrid(std::move(grid));
        }
    }
}

CGroupObj::~CGroupObj()
{
    RemoveAllChildren();
}

CNodeObj* CGroupObj::Clone() const
{
    return new CGroupObj(*this);
}

bool CGroupObj::IsSizeValid(const TPoint3D& size) const
{
    return m_pGrid && m_pGrid->IsGridSizeValid(size);
}

void CGroupObj::SetSize(const TPoint3D& size)
{
    if (m_pGrid)
        m_pGrid->SetGridSize(size);
}

TPoint3D CGroupObj::GetSize() const
{
    return m_pGrid ? m_pGrid->GetGridSize() : TPoint3D();
}

bool CGroupObj::IsSelectable() const
{
    return true;
}

void CGroupObj::GetBoundingBox(TBox3D& box, const CTransform& transform) const
{
    box.SetEmpty();
    if (!UnionChildBoxes(0, GetChildCount(), box, transform))
        box = TBox3D(transform.GetTranslation(), transform.GetTranslation());
}

void CGroupObj::GetVisibleBoundingBox(TBox3D& box, const CTransform& transform) const
{
    box.SetEmpty();
    if (!HasFlags(NODE_DISABLED))
        UnionChildVisibleBoxes(0, GetChildCount(), box, transform);
    if (box.IsEmpty())
        box.SetZero();
}

double CGroupObj::GetMass() const
{
    double mass = 0.0;
    for (const ObjRefHolder<CNodeObj>& child : m_children)
        mass += child->GetMass();
    return mass;
}

int CGroupObj::GetImageIndex() const
{
    if (!m_pGrid)
        return kImageGroup;
    return m_pGrid->GetZoneKind() == GRID_ZONE_HTC ? kImageHtcGridZone : kImageGridZone;
}

int CGroupObj::GetKindNameId() const
{
    if (m_pGrid && m_pGrid->HasZoneSettings())
        return m_pGrid->GetZoneKind() == GRID_ZONE ? kKindNameGridZone : kKindNameHtcGridZone;
    return kKindNameComplexObject;
}

ObjRefHolder<CNodeObj> CGroupObj::RemoveChildAt(int index)
{
    ObjRefHolder<CNodeObj> removed;
    if (index < 0 || index >= GetChildCount())
        return removed;
    removed.Attach(m_children[index].Detach());
    m_children.RemoveAt(index);
    removed->m_pParent = nullptr;
    return removed;
}

void CGroupObj::ClipToInnerSpace(TBox3D& /*box*/, const CTransform& /*transform*/) const
{
}

void CGroupObj::AddChild(CNodeObj* node)
{
    if (!node)
        return;
    const IModelDocument* document = GetActiveSorvikDoc();
    if (document && !document->IsSettingUp() && !node->IsKindOf(RUNTIME_CLASS(CNodeObjDummy)) &&
        EntersObjectsLibrary(this))
    {
        AssignNewGuids(node);
    }
    AppendChild(node);
}

void CGroupObj::AppendChild(CNodeObj* node)
{
    assert(node && !node->m_pParent && "a node belongs to one group at most");
    m_children.Add(ObjRefHolder<CNodeObj>(node));
    node->m_pParent = this;
}

void CGroupObj::InsertChildAt(int index, CNodeObj* node)
{
    assert(node && !node->m_pParent && "a node belongs to one group at most");
    m_children.InsertAt(index, ObjRefHolder<CNodeObj>(node));
    node->m_pParent = this;
}

ObjRefHolder<CNodeObj> CGroupObj::ReplaceChild(int index, CNodeObj* node)
{
    ObjRefHolder<CNodeObj> old;
    if (!node || index < 0 || index >= GetChildCount())
        return old;
    assert(!node->m_pParent && "a node belongs to one group at most");
    old.Attach(m_children[index].Detach());
    m_children[index].Assign(node);
    node->m_pParent = this;
    old->m_pParent = nullptr;
    return old;
}

ObjRefHolder<CNodeObj> CGroupObj::RemoveChild(CNodeObj* node)
{
    return RemoveChildAt(IndexOfChild(node));
}

void CGroupObj::RemoveAllChildren()
{
    const CUpdateBatchScope batch;
    // Taken out first, so that a destructor run by a release sees a consistent group.
    Array<ObjRefHolder<CNodeObj>> children(std::move(m_children));
    for (ObjRefHolder<CNodeObj>& child : children)
    {
        child->m_pParent = nullptr;
        child.Clear();
    }
    m_pGrid.reset();
}

int CGroupObj::IndexOfChild(const CNodeObj* node) const
{
    if (!node)
        return -1;
    for (int i = 0; i < GetChildCount(); ++i)
    {
        if (m_children[i].Get() == node)
            return i;
    }
    return -1;
}

int CGroupObj::IndexOfBranch(const CNodeObj* node) const
{
    for (const CNodeObj* level = node; level; level = level->GetParent())
    {
        if (level->GetParent() == this)
            return IndexOfChild(level);
    }
    return -1;
}

CNodeObj* CGroupObj::FindChildByName(const char* name) const
{
    const std::string_view wanted = name ? name : "";
    for (const ObjRefHolder<CNodeObj>& child : m_children)
    {
        if (child->GetName().str() == wanted)
            return child.Get();
    }
    return nullptr;
}

void CGroupObj::MoveChild(int from, int to)
{
    const int count = GetChildCount();
    if (from < 0 || from >= count || to < 0 || to >= count || from == to)
        return;
    ObjRefHolder<CNodeObj>* items = m_children.GetData();
    if (from < to)
        std::rotate(items + from, items + from + 1, items + to + 1);
    else
        std::rotate(items + to, items + from, items + from + 1);
}

void CGroupObj::TransformChildren(int start, int count, const CTransform& transform)
{
    int first = 0;
    int last = 0;
    ClampRange(start, count, GetChildCount(), first, last);
    for (int i = first; i < last; ++i)
        m_children[i]->GetTransform().PreMultiply(transform);
}

bool CGroupObj::UnionChildBoxes(int start, int count, TBox3D& box,
                                const CTransform& transform) const
{
    int first = 0;
    int last = 0;
    ClampRange(start, count, GetChildCount(), first, last);
    for (int i = first; i < last; ++i)
    {
        const CNodeObj* child = m_children[i].Get();
        if (child->AsCompObj() && child->HasFlags(NODE_DISABLED))
            continue;
        CTransform childTransform;
        childTransform.SetProduct(transform, child->GetTransform());
        TBox3D childBox;
        child->GetBoundingBox(childBox, childTransform);
        if (child->AsGroupObj())
        {
            const TPoint3D extent = childBox.GetSize();
            if (std::fabs(extent.x) <= kEmptyGroupExtent &&
                std::fabs(extent.y) <= kEmptyGroupExtent &&
                std::fabs(extent.z) <= kEmptyGroupExtent)
                continue;
        }
        box.Include(childBox);
    }
    if (box.IsEmpty() && m_pGrid)
        SetGridBox(*m_pGrid, box, transform);
    return !box.IsEmpty();
}

bool CGroupObj::UnionChildVisibleBoxes(int start, int count, TBox3D& box,
                                       const CTransform& transform) const
{
    int first = 0;
    int last = 0;
    ClampRange(start, count, GetChildCount(), first, last);
    for (int i = first; i < last; ++i)
    {
        const CNodeObj* child = m_children[i].Get();
        CTransform childTransform;
        childTransform.SetProduct(transform, child->GetTransform());
        TBox3D childBox;
        child->GetVisibleBoundingBox(childBox, childTransform);
        box.Include(childBox);
    }
    if (box.IsEmpty() && m_pGrid)
        SetGridBox(*m_pGrid, box, transform);
    return !box.IsEmpty();
}

void CGroupObj::SetObjectGrid(std::unique_ptr<IObjectGrid> grid)
{
    m_pGrid = std::move(grid);
    if (m_pGrid)
        m_pGrid->SetOwner(this);
}

bool CGroupObj::IsParamSupported(int type) const
{
    if (type >= PARAM_POS_X && type <= PARAM_POS_Z)
        return true;
    return type == PARAM_ENABLED && !HasFlags(NODE_NO_DISABLE);
}

bool CGroupObj::IsConstraintSupported(int type) const
{
    return type == 0 || CNodeObj::IsConstraintSupported(type);
}

bool CGroupObj::GetConstraintValue(int type, double& value) const
{
    if (type != 0)
        return false;
    value = GetMass();
    return true;
}

bool CGroupObj::FromJson(const nlohmann::json& value)
{
    CNodeObj::FromJson(value);
    RemoveAllChildren();
    int size = 0;
    JsonGetInt(value, "ObjectsSize", size);
    const nlohmann::json& objects = JsonGetMember(value, "Objects");
    if (objects.is_array() && size > 0)
    {
        // The stated size only limits what is read; the storage follows the elements present.
        const int count = static_cast<int>(std::min<std::size_t>(size, objects.size()));
        m_children.Reserve(count);
        for (int i = 0; i < count; ++i)
        {
            if (CNodeObj* child = CreateJsonTypedObject<CNodeObj>(objects[i]))
                AppendChild(child);
        }
    }
    // Without the grid library no class is known and a stored grid is skipped.
    const IObjectGridFactory* const factory = &TRegistry<IObjectGridFactory>::Get();
    if (factory->GetObjectGridClass())
    {
        const nlohmann::json& member = JsonGetMember(value, "pGrid");
        if (const CRuntimeClass* cls = GetJsonTypedClass(member, factory->GetObjectGridClass()))
        {
            std::unique_ptr<CObject> object(cls->CreateObject());
            if (IObjectGrid* grid = factory->AsObjectGrid(object.get()))
            {
                object.release();
                std::unique_ptr<IObjectGrid> owned(grid);
                owned->FromJson(member);
                SetObjectGrid(std::move(owned));
            }
        }
    }
    if (m_pGrid)
        m_pGrid->SetOwner(this);
    return true;
}

void CGroupObj::ToJson(nlohmann::json& value) const
{
    CNodeObj::ToJson(value);
    value["ObjectsSize"] = GetChildCount();
    nlohmann::json objects = nlohmann::json::array();
    for (const ObjRefHolder<CNodeObj>& child : m_children)
    {
        nlohmann::json element;
        WriteJsonRuntimeTypedObject(element, nullptr, child.Get());
        objects.push_back(std::move(element));
    }
    value["Objects"] = std::move(objects);
    if (m_pGrid)
    {
        nlohmann::json grid = nlohmann::json::object();
        grid["Type"] = m_pGrid->GetObject().GetRuntimeClass()->m_lpszClassName;
        m_pGrid->ToJson(grid);
        value["pGrid"] = std::move(grid);
    }
}

void CGroupObj::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        StoreBasePart(ar, RUNTIME_CLASS(CNodeObj), [&] { CNodeObj::Serialize(ar); });
        ar << static_cast<std::int32_t>(GetChildCount());
        for (const ObjRefHolder<CNodeObj>& child : m_children)
            ar.WriteObject(child.Get());
        ar.WriteObject(m_pGrid ? &m_pGrid->GetObject() : nullptr);
        return;
    }

    // Values read inside the group may refer back to it or to its nodes.
    const CFailedReadLinksGuard guard(*this);
    const unsigned int schema = CheckArchiveSchema(ar, kGroupObjSchema);
    SerializeBasePart(ar, schema, RUNTIME_CLASS(CNodeObj), [&] { CNodeObj::Serialize(ar); });
    RemoveAllChildren();

    const CLoadingGroupScope loading(this);
    std::int32_t count = 0;
    ar >> count;
    if (count < 0)
        ar.ThrowException(CArchiveException::genericException);
    // Every child takes at least its two-byte tag: a count the data cannot hold is refused
    // before anything is reserved for it.
    ar.CheckRemaining(static_cast<std::uint64_t>(count), 2);
    m_children.Reserve(count);
    for (std::int32_t i = 0; i < count; ++i)
    {
        CNodeObj* child = ReadNodeObj(ar);
        if (!child)
            continue;
        // A child read back as an object that already has a place in the tree (a node of
        // another group, this group or a group around it) would be owned twice or close a cycle.
        if (child->GetParent() || child == this || IsLoadingGroup(child))
            ar.ThrowException(CArchiveException::badIndex);
        AppendChild(child);
    }

    if (schema < 2)
        return;
    const IObjectGridFactory& factory = TRegistry<IObjectGridFactory>::Get();
    const CRuntimeClass* const gridClass = factory.GetObjectGridClass();
    // The grid is this group's alone: a reference back to an object read before is refused.
    CObject* object = ar.ReadOwnedObject(gridClass);
    if (!object)
        return;
    IObjectGrid* grid = factory.AsObjectGrid(object);
    if (!grid)
    {
        // Without the grid library no class is named and the slot takes any class. What is no
        // grid goes: a counted object when the archive ends, a plain one here, since
        // nothing else has it.
        if (!object->IsRefCounted())
            delete object;
        ar.ThrowException(CArchiveException::badClass);
    }
    // Owned from here on, also when it is refused.
    std::unique_ptr<IObjectGrid> owned(grid);
    // A grid that names another group as its owner.
    if (grid->GetOwner() && grid->GetOwner() != this)
        ar.ThrowException(CArchiveException::badIndex);
    SetObjectGrid(std::move(owned));
}

void InsertChild(CGroupObj* group, int index, CNodeObj* node, bool freshIds)
{
    if (!group || !node)
        return;
    if (freshIds && EntersObjectsLibrary(group))
        AssignNewGuids(node);
    group->InsertChildAt(index, node);
}

IObjectGrid* CreateObjectGrid(CGroupObj* group, int kind)
{
    if (!group || group->GetObjectGrid())
        return nullptr;
    std::unique_ptr<IObjectGrid> grid(
        TRegistry<IObjectGridFactory>::Get().CreateObjectGrid(group, kind));
    if (!grid)
        return nullptr;
    group->SetObjectGrid(std::move(grid));
    return group->GetObjectGrid();
}

namespace
{
/// Scales each component child's heat power by its measure over the sum of the measures.
template <class Measure>
void DistributePower(const CGroupObj& group, Measure&& measure)
{
    double total = 0.0;
    for (int i = 0; i < group.GetChildCount(); ++i)
    {
        const CCompObj* component = group.GetChild(i)->AsCompObj();
        if (component && component->GetGeometry())
            total += measure(*component->GetGeometry());
    }
    // A group of parts without extent has no shares to give.
    if (!(total > 0.0))
        return;
    for (int i = 0; i < group.GetChildCount(); ++i)
    {
        CCompObj* component = group.GetChild(i)->AsCompObj();
        if (!component || !component->GetGeometry() || !component->GetProps())
            continue;
        TObjRef<IDependentProp> power;
        if (!component->GetProps()->GetHeatPowerProp(power) || !power)
            continue;
        power->AssignScaled(*power, measure(*component->GetGeometry()) / total, 1.0);
    }
}
} // namespace

void CGroupObj::DistributePowerByVolume()
{
    DistributePower(*this, [](const CCompGeom& shape) { return shape.GetVolume(); });
}

void CGroupObj::DistributePowerByArea()
{
    DistributePower(*this, [](const CCompGeom& shape) { return shape.GetSurfaceArea(); });
}

bool ContainsObjectGrid(const CNodeObj* node)
{
    const CGroupObj* group = node ? node->AsGroupObj() : nullptr;
    if (!group)
        return false;
    if (group->GetObjectGrid())
        return true;
    for (int i = 0; i < group->GetChildCount(); ++i)
    {
        if (ContainsObjectGrid(group->GetChild(i)))
            return true;
    }
    return false;
}
