// The model root: building a new model, sizing enclosure and interior together, the content
// that limits a resize, the submodel boundary, the enclosure properties dialog, and the
// archive and JSON forms.
#include "model/tree/CPackageObj.h"

#include "model/ActiveDocument.h"
#include "model/tree/CESideObj.h"
#include "model/tree/CEnclosureObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CSmBoundaryData.h"
#include "model/IEnclosureDialogs.h"
#include "model/IModelDocument.h"
#include "model/ModelArchive.h"
#include "model/tree/TreeLinks.h"

#include "platform/IUiService.h"
#include "platform/window/CDialog.h"
#include "platform/window/WindowMessages.h"

#include <algorithm>
#include <memory>
#include <optional>

// Runs the root of a model tree, with the enclosure at child 0 and the interior at child 1,
// through two plain pointers whose targets the child list keeps alive. Build sets these pointers
// as it adds the children, while copying and both kinds of reading find them again through
// RefreshParts, so any other change to those two children needs that call too. Sizes are written
// to both parts but read from the enclosure alone. The placement getter and setter depend on one
// shared walk order, and a submodel boundary prunes the interior before shifting it.
IMPLEMENT_SERIAL(CPackageObj, CGroupObj, VERSIONABLE_SCHEMA | kPackageObjSchema)

namespace
{
constexpr int kImagePackage = 15;
constexpr int kKindNamePackage = 677;
constexpr const char* kPackageName = "Package";
/// The object grid's kind for the model root.
constexpr int kRootGridKind = 0;
/// Share of the boundary box's largest extent that a kept object may stick out by.
constexpr double kBoundaryTolerance = 1e-5;

/// The number of objects mounted on the side (every child but the side component).
int MountedCount(const CESideObj& side)
{
    // Callers use this as the number of children to handle from index 1 on; a side without any
    // child would give -1, so the result is raised to 0.
    return std::max(side.GetChildCount() - 1, 0);
}
} // namespace

CPackageObj::CPackageObj()
{
    SetFlags(kEnclosureRootFlags);
}

CPackageObj::CPackageObj(const CPackageObj& other) : CGroupObj(other)
{
    // The part pointers are not taken from the other root, as they would lead into its children;
    // they start null and are looked up among this copy's own.
    RefreshParts();
}

CNodeObj* CPackageObj::Clone() const
{
    return new CPackageObj(*this);
}

bool CPackageObj::IsSizeValid(const TPoint3D& size) const
{
    return m_pEnclosure && m_pEnclosure->IsSizeValid(size) &&
           (!m_pInterior || m_pInterior->IsSizeValid(size));
}

void CPackageObj::SetSize(const TPoint3D& size)
{
    if (m_pInterior)
        m_pInterior->SetSize(size);
    if (m_pEnclosure)
        m_pEnclosure->SetSize(size);
    // The room's floor and ceiling span the model; only the document's own model has them.
    IModelDocument* document = GetActiveSorvikDoc();
    // A package that Build is still filling, and that the document does not yet hold as its root,
    // fails this test and leaves the room alone.
    if (document && document->IsRoomModel() && document->GetModelRoot() == this)
        document->CreateRoomFloorAndCeiling();
}

TPoint3D CPackageObj::GetSize() const
{
    return m_pEnclosure ? m_pEnclosure->GetSize() : TPoint3D();
}

bool CPackageObj::IsSelectable() const
{
    return true;
}

int CPackageObj::GetImageIndex() const
{
    return kImagePackage;
}

int CPackageObj::GetKindNameId() const
{
    return kKindNamePackage;
}

bool CPackageObj::HasPropertiesDialog() const
{
    // The enclosure's dialog comes from the application; without it there is none to open.
    return TRegistry<IEnclosureDialogs>::IsRegistered();
}

int CPackageObj::EditProperties(IModelDocument* document, CWnd* parent)
{
    if (!document || document->GetModelRoot() != this)
        return 0;
    // DoModal runs a message loop, so this method can be entered again before the first call
    // returns; a non-null pointer marks that case.
    if (m_pOpenDialog)
    {
        m_pOpenDialog->ShowWindow(SW_SHOW);
        return 0;
    }
    const std::unique_ptr<CDialog> dialog(
        TRegistry<IEnclosureDialogs>::Get().NewEnclosureDialog(*document, parent));
    if (!dialog)
        return 0;
    m_pOpenDialog = dialog.get();
    const auto result = dialog->DoModal();
    // Cleared before the unique_ptr deletes the dialog at the end of the method, so that a later
    // call cannot show a destroyed window.
    m_pOpenDialog = nullptr;
    return result == IDOK ? 1 : 0;
}

CDialog* CPackageObj::CreatePropertiesDialog(IModelDocument* document, CWnd* parent)
{
    if (!document || document->GetModelRoot() != this || m_pOpenDialog)
        return nullptr;
    std::unique_ptr<CDialog> dialog(
        TRegistry<IEnclosureDialogs>::Get().NewEnclosureDialog(*document, parent));
    // A dialog that cannot be created is deleted by the unique_ptr on return. One that succeeds is
    // released to the caller and not recorded in m_pOpenDialog, which tracks the modal dialog
    // only.
    if (!dialog || !TRegistry<IEnclosureDialogs>::Get().CreateModeless(*dialog))
        return nullptr;
    return dialog.release();
}

bool CPackageObj::IsParamSupported(int type) const
{
    return type >= PARAM_SIZE_X && type <= PARAM_SIZE_Z;
}

bool CPackageObj::GetParamValue(int type, double& value) const
{
    if (!IsParamSupported(type) || !m_pEnclosure)
        return false;
    // The three size types are consecutive, so the difference is the axis index: type 4 minus 3
    // gives 1, the y size.
    value = m_pEnclosure->GetSize()[type - PARAM_SIZE_X];
    return true;
}

bool CPackageObj::SetParamValue(int type, double value)
{
    if (!IsParamSupported(type) || !m_pEnclosure)
        return false;
    TPoint3D size = m_pEnclosure->GetSize();
    // Only one component changes: type 4 with value 0.2 turns (0.1, 0.3, 0.5) into (0.1, 0.2,
    // 0.5), and both parts then get the whole size.
    size[type - PARAM_SIZE_X] = value;
    if (m_pInterior)
        m_pInterior->SetSize(size);
    m_pEnclosure->SetSize(size);
    return true;
}

void CPackageObj::Build(const TPoint3D& size)
{
    RemoveAllChildren();
    // The pointers hold no reference, so they must not outlive the children just removed.
    m_pEnclosure = nullptr;
    m_pInterior = nullptr;
    m_pOpenDialog = nullptr;
    SetName(kPackageName);

    ObjRefHolder<CEnclosureObj> enclosure(new CEnclosureObj);
    enclosure->BuildSides(size);
    AddChild(enclosure.Get());
    m_pEnclosure = enclosure.Get();

    ObjRefHolder<CInteriorObj> interior(new CInteriorObj);
    interior->Reset();
    AddChild(interior.Get());
    m_pInterior = interior.Get();

    SetFixedCount(2);
    // Both part pointers have to be set by now, because SetSize passes over a part whose pointer
    // is null.
    SetSize(size);
    CreateObjectGrid(this, kRootGridKind);
}

bool CPackageObj::RefreshParts()
{
    // The lookup goes by position, not by search: an enclosure at child 1 is not found. Each
    // pointer is overwritten even when the result is false.
    m_pEnclosure = GetChildCount() > 0 ? GetChild(0)->AsEnclosureObj() : nullptr;
    m_pInterior = GetChildCount() > 1 ? GetChild(1)->AsInteriorObj() : nullptr;
    return m_pEnclosure && m_pInterior;
}

void CPackageObj::SetSubmodelBoundary(CSmBoundaryData* data)
{
    if (!m_pEnclosure)
        return;
    // Held across the enclosure's change, which may give back the last other reference.
    const ObjRefHolder<CSmBoundaryData> held(data);
    m_pEnclosure->SetBoundaryData(data);
    if (!data)
        return;
    TBox3D box;
    data->GetBox(box);
    if (m_pInterior && !box.IsEmpty())
    {
        // Pruning comes before the shift because the box is in the coordinates the components have
        // now. With box.min.x at 0.1, a component at x 0.15 is tested there and then moves to
        // 0.05. The result is ignored: an interior left without children stays in its fixed place.
        PruneOutsideBox(m_pInterior, box, CTransform());
        m_pInterior->TransformChildren(0, m_pInterior->GetChildCount(),
                                       CTransform(-box.min, TAxesOrientation()));
    }
    // Reached with an empty box or no interior as well, so boundary data locks the size even when
    // no content was touched.
    ModifyFlags(NODE_SIZE_LOCKED, 0);
}

bool CPackageObj::GetContentBox(TBox3D& box) const
{
    box.SetEmpty();
    if (m_pEnclosure)
    {
        TBox3D axisBoxes[3];
        for (int axis = 0; axis < 3; ++axis)
        {
            axisBoxes[axis].SetEmpty();
            for (int end = 0; end < 2; ++end)
            {
                // Both sides of an axis gather into one box, and the side's transform brings the
                // mounted objects out of the side's own coordinates.
                if (const CESideObj* side = m_pEnclosure->GetAxisSide(axis, end))
                    side->UnionChildBoxes(1, MountedCount(*side), axisBoxes[axis],
                                          side->GetTransform());
            }
        }
        // A mounted object counts with its extent in its side's plane only: the extent along
        // an axis comes from the sides of the two other axes.
        for (int axis = 0; axis < 3; ++axis)
        {
            // Objects on the x sides, say with y from 0.1 to 0.3 and z from 0.2 to 0.4, widen the
            // y and z ranges here; their x extent is left out.
            for (int other = 0; other < 3; ++other)
            {
                if (other == axis || axisBoxes[other].IsEmpty())
                    continue;
                box.min[axis] = std::min(box.min[axis], axisBoxes[other].min[axis]);
                box.max[axis] = std::max(box.max[axis], axisBoxes[other].max[axis]);
            }
        }
    }
    if (m_pInterior)
        m_pInterior->UnionChildBoxes(0, m_pInterior->GetChildCount(), box, CTransform());
    return !box.IsEmpty();
}

void CPackageObj::GetPlacements(Array<CTransform>& placements) const
{
    placements.RemoveAll();
    if (m_pEnclosure)
    {
        for (int k = 0; k < CEnclosureObj::kSideCount; ++k)
        {
            const CESideObj* side = m_pEnclosure->GetSide(k);
            // Child 0 is the side component, which is not content, so the walk starts at 1.
            // SetPlacements repeats these loops, and a change to the order here must be made there
            // too.
            for (int i = 1; side && i < side->GetChildCount(); ++i)
                placements.Add(side->GetChild(i)->GetTransform());
        }
    }
    for (int i = 0; m_pInterior && i < m_pInterior->GetChildCount(); ++i)
        placements.Add(m_pInterior->GetChild(i)->GetTransform());
}

bool CPackageObj::SetPlacements(const Array<CTransform>& placements)
{
    Array<CTransform> present;
    GetPlacements(present);
    // Equal counts keep the index below within the array. Only the number is compared, so the
    // caller must ensure that the objects and their order are still those of GetPlacements. With
    // two objects on side 0, one on side 1 and two in the interior, entries 0 and 1 go to side 0,
    // entry 2 to side 1, and 3 and 4 to the interior.
    if (present.GetCount() != placements.GetCount())
        return false;
    int next = 0;
    if (m_pEnclosure)
    {
        for (int k = 0; k < CEnclosureObj::kSideCount; ++k)
        {
            const CESideObj* side = m_pEnclosure->GetSide(k);
            for (int i = 1; side && i < side->GetChildCount(); ++i)
                side->GetChild(i)->SetTransform(placements[next++]);
        }
    }
    for (int i = 0; m_pInterior && i < m_pInterior->GetChildCount(); ++i)
        m_pInterior->GetChild(i)->SetTransform(placements[next++]);
    return true;
}

void CPackageObj::ShiftContent(const TPoint3D& vector)
{
    if (m_pInterior)
        m_pInterior->TransformChildren(0, m_pInterior->GetChildCount(),
                                       CTransform(vector, TAxesOrientation()));
    if (!m_pEnclosure)
        return;
    for (int k = 0; k < CEnclosureObj::kSideCount; ++k)
    {
        CESideObj* side = m_pEnclosure->GetSide(k);
        if (!side)
            continue;
        TPoint3D local;
        // The vector is turned into the side's own axes, where z is the normal. Dropping z keeps
        // the objects on their side: if local z runs along model x, a shift of (0.1, 0.2, 0) moves
        // them by the 0.2 only.
        side->GetTransform().GetOrientation().ApplyInverse(vector, local);
        local.z = 0.0;
        side->TransformChildren(1, MountedCount(*side), CTransform(local, TAxesOrientation()));
    }
}

bool CPackageObj::FromJson(const nlohmann::json& value)
{
    CGroupObj::FromJson(value);
    RefreshParts();
    return true;
}

void CPackageObj::Serialize(CArchive& ar)
{
    const unsigned int schema =
        ar.IsStoring() ? kPackageObjSchema : CheckArchiveSchema(ar, kPackageObjSchema);
    std::optional<CFailedReadLinksGuard> guard;
    if (ar.IsLoading())
    {
        // Set up before the group part is read and kept until the method ends, so it also covers
        // the exception for missing parts below.
        guard.emplace(*this);
        // Cleared first, so that a read that throws leaves no pointers to the earlier children.
        m_pEnclosure = nullptr;
        m_pInterior = nullptr;
    }
    SerializeBasePart(ar, schema, RUNTIME_CLASS(CGroupObj), [&] { CGroupObj::Serialize(ar); });
    if (ar.IsStoring())
        return;
    // Every user of the model reaches it through the two fixed places: a root without them is
    // a damaged file, not a model.
    if (!RefreshParts())
        ar.ThrowException(CArchiveException::badClass);
    if (schema < 2)
    {
        SetObjectGrid(nullptr);
        CreateObjectGrid(this, kRootGridKind);
    }
}

CSmBoundaryData* GetSubmodelBoundary(const CNodeObj* root)
{
    const CPackageObj* package = root ? root->AsPackageObj() : nullptr;
    const CEnclosureObj* enclosure = package ? package->GetEnclosure() : nullptr;
    return enclosure ? enclosure->GetBoundaryData() : nullptr;
}

bool PruneOutsideBox(CNodeObj* node, const TBox3D& box, const CTransform& transform)
{
    if (!node)
        return false;
    CGroupObj* group = node->AsGroupObj();
    if (group && !group->GetObjectGrid())
    {
        // The index advances only past a kept child, because a removal moves the next one into the
        // same place: with B removed from A, B, C, index 1 is C.
        for (int i = 0; i < group->GetChildCount();)
        {
            CNodeObj* child = group->GetChild(i);
            CTransform childTransform;
            childTransform.SetProduct(transform, child->GetTransform());
            if (PruneOutsideBox(child, box, childTransform))
                ++i;
            else
                group->RemoveChildAt(i);
        }
        // A group that was empty from the start also answers false, so its parent removes it.
        return group->GetChildCount() > 0;
    }
    TBox3D nodeBox;
    // A grid's own box runs from its local origin to the grid size; its children are not looked at
    // one by one.
    if (group)
        nodeBox.SetCorners(transform.TransformPoint(TPoint3D()),
                           transform.TransformPoint(group->GetObjectGrid()->GetGridSize()));
    else
        node->GetBoundingBox(nodeBox, transform);
    // For a box of 0.2 by 0.1 by 0.05 the tolerance is 0.2 * 1e-5 = 2e-6 on every axis. The box of
    // boundary data comes from 4-byte floats, so a node ending exactly on its edge can differ by
    // rounding.
    const TPoint3D extent = box.GetSize();
    const double tolerance = kBoundaryTolerance * std::max({extent.x, extent.y, extent.z});
    return box.ContainsBox(nodeBox, tolerance);
}
