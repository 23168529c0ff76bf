// CSorvikDoc: the numeric edits of the current object from the package mode bar, the
// size-and-move dialog and the reference points: name, size, thickness, origin, box,
// placement, quarter turns and the enclosure side. Each checks its input, changes the object
// in one undoable edit (the objects library's step inside the library), lets the history
// record the new values and announces the change.
#include "document/CSorvikDoc.h"

#include "document/CDocHistory.h"
#include "document/DocumentParts.h"
#include "document/TPlacementAbilities.h"

#include "model/props/CModelProps.h"
#include "model/props/IScalarProp.h"
#include "model/shapes/CGeom_IBlock.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CESideObj.h"
#include "model/tree/CEnclosureObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"

#include "foundation/TObjRef.h"

#include <array>
#include <cmath>

namespace
{

constexpr unsigned int kInvalidNameId = 502;
constexpr const char* kInvalidName = "Invalid name format";
constexpr unsigned int kNameConflictId = 507;
constexpr const char* kNameConflict = "The specified name conlicts with one or more existing "
                                      "objects.\nUnable to rename object. ";
constexpr unsigned int kBadPositionId = 516;
constexpr const char* kBadPosition = "Incorrect object position";
constexpr unsigned int kBadSizeId = 518;
constexpr const char* kBadSize = "Incorrect object size";
constexpr unsigned int kBadThicknessId = 520;
constexpr const char* kBadThickness = "Invalid object thickness";

// The one geometry code for which SetCurrentObjectThickness writes to the block itself; a block
// with another code must offer a thickness property through its props.
constexpr int kInclinedBlockShape = 11;

using TEntry = TAxesOrientation::TEntry;
/// Per axis (x, y, z) and quarter turns 0..3: the new x, y and z as {axis, sign}.
constexpr TEntry kQuarterTurns[3][4][3] = {
    {{{0, 1}, {1, 1}, {2, 1}},
     {{0, 1}, {2, -1}, {1, 1}},
     {{0, 1}, {1, -1}, {2, -1}},
     {{0, 1}, {2, 1}, {1, -1}}},
    {{{0, 1}, {1, 1}, {2, 1}},
     {{2, 1}, {1, 1}, {0, -1}},
     {{0, -1}, {1, 1}, {2, -1}},
     {{2, -1}, {1, 1}, {0, 1}}},
    {{{0, 1}, {1, 1}, {2, 1}},
     {{1, -1}, {0, 1}, {2, 1}},
     {{0, -1}, {1, -1}, {2, 1}},
     {{1, 1}, {0, -1}, {2, 1}}},
};

// Picks out the nodes whose size goes through ResizeEnclosure instead of SetSize. Null gives
// false.
bool IsModelRootOrEnclosure(const CNodeObj* node)
{
    return node && (node->AsPackageObj() || node->AsEnclosureObj());
}

/// What the history records of a node after an edit.
enum ERecorded : unsigned
{
    // Bit values, so one edit can ask for several records: a box edit passes position and size
    // together.
    kRecordPosition = 1,
    kRecordSize = 2,
    kRecordName = 4,
};

/// Makes the change to the node in one edit of its own (the objects library's step when the
/// node lies there), lets the history record the new values and announces the change.
template <class Change>
void EditNode(CSorvikDoc& doc, CNodeObj* node, std::uint64_t hint, unsigned recorded, Change change)
{
    doc.BeginNodeEdit(node);
    change();
    doc.EndNodeEdit(node, true);
    // The document may have no history. The records are made only after the change has run and the
    // node edit is closed, so they read the node's new values.
    if (CDocHistory* history = doc.GetHistory())
    {
        if (recorded & kRecordPosition)
            history->RecordPosition(*node);
        if (recorded & kRecordSize)
            history->RecordSize(*node);
        if (recorded & kRecordName)
            history->SetName(*node);
    }
    doc.SetNodeTreeModified(node);
    doc.NotifyUpdate(nullptr, hint, node);
}
} // namespace

std::uint64_t CSorvikDoc::GetMovedHint(const CNodeObj* node)
{
    return IsNodeOfClass(node, "CChipObj") ? kHintMovedPackage : kHintMoved;
}

// An axis outside 0..2 yields a default orientation, while the turn count may be negative or
// larger than 3.
TAxesOrientation CSorvikDoc::GetQuarterTurn(int axis, int quarterTurns)
{
    TAxesOrientation turn;
    if (axis < 0 || axis > 2)
        return turn;
    // The remainder of a negative number is negative in C++, so 4 is added before the second
    // remainder to keep the table index in 0..3: -1 becomes 3, 5 becomes 1 and -4 becomes 0.
    const int b = ((quarterTurns % 4) + 4) % 4;
    for (int i = 0; i < 3; ++i)
        turn.entry[i] = kQuarterTurns[axis][b][i];
    return turn;
}

// Returns 1 when the object ends up with the requested name, even if nothing had to change, and 0
// when there is no current object or the name is refused.
int CSorvikDoc::RenameCurrentObject(const CString& text)
{
    CNodeObj* node = m_pCurrentObject;
    if (!node)
        return 0;
    CString name = text;
    name.Trim();
    // The name is tested after trimming, so one made only of spaces is refused as empty. A slash,
    // a backslash or a double quote anywhere in it is refused too.
    if (name.IsEmpty() || name.str().find_first_of("/\\\"") != std::string::npos)
    {
        ShowResMessage(kInvalidNameId, kInvalidName);
        return 0;
    }
    // Retyping the present name, with or without outer spaces, succeeds without opening an edit or
    // sending an update.
    if (name == node->GetName())
        return 1;
    // Names need to be unique only among the children of one parent; a node without a parent skips
    // this test.
    if (const CGroupObj* parent = node->GetParent())
    {
        for (int i = 0; i < parent->GetChildCount(); ++i)
        {
            const CNodeObj* sibling = parent->GetChild(i);
            if (sibling != node && sibling->GetName() == name)
            {
                ShowResMessage(kNameConflictId, kNameConflict);
                return 0;
            }
        }
    }
    EditNode(*this, node, kHintCurrentData, kRecordName, [&] { node->SetName(name); });
    return 1;
}

int CSorvikDoc::SetCurrentObjectSize(const TPoint3D& size)
{
    CNodeObj* node = m_pCurrentObject;
    if (!node)
        return 0;
    // The package root and the enclosure share one size path. ResizeEnclosure's own result is
    // returned, and EditNode is not used for them.
    if (IsModelRootOrEnclosure(node))
        return ResizeEnclosure(size, nullptr, false);
    EditNode(*this, node, GetMovedHint(node), kRecordSize, [&] { node->SetSize(size); });
    return 1;
}

int CSorvikDoc::SetCurrentObjectThickness(double value)
{
    CCompObj* component = m_pCurrentObject ? m_pCurrentObject->AsCompObj() : nullptr;
    if (!component)
        return 0;
    CModelProps* props = component->GetProps();
    auto* block = dynamic_cast<CGeom_IBlock*>(component->GetGeometry());
    // Clearing the pointer makes a block of another shape fall through to the thickness property,
    // so from here on a non-null block means that the block itself takes the value.
    if (block && block->GetGeomCode() != kInclinedBlockShape)
        block = nullptr;
    if (!block && !(props && HasThicknessProp(*props)))
        return 0;
    // Written as a negated comparison so that NaN is refused along with zero and negative values;
    // value <= 0.0 would let NaN through.
    if (!(value > 0.0))
    {
        ShowResMessage(kBadThicknessId, kBadThickness);
        return 0;
    }
    EditNode(*this, component, kHintMoved, kRecordSize,
             [&]
             {
                 if (block)
                     block->SetThickness(value);
                 else
                 {
                     TObjRef<IScalarProp> thickness;
                     if (props->GetThicknessProp(thickness) && thickness)
                         thickness->Set(value);
                 }
             });
    return 1;
}

int CSorvikDoc::SetCurrentObjectBox(const TBox3D& box)
{
    CNodeObj* node = m_pCurrentObject;
    if (!node)
        return 0;
    // Equal limits pass, so a flat box with zero extent along an axis is accepted; only a reversed
    // pair is refused, before anything is changed.
    for (int axis = 0; axis < 3; ++axis)
    {
        if (box.max[axis] < box.min[axis])
        {
            ShowResMessage(kBadPositionId, kBadPosition);
            return 0;
        }
    }
    if (IsModelRootOrEnclosure(node))
    {
        // Only the box's extents are used here; its position is ignored for the package root and
        // the enclosure.
        if (ResizeEnclosure(box.GetSize(), nullptr, false))
            return 1;
        ShowResMessage(kBadSizeId, kBadSize);
        return 0;
    }
    CTransform placement;
    if (!GetTransformInShownRoot(node, placement))
        return 0;
    // The present box is measured in the shown root's frame, the same frame as the requested box,
    // so the two can be compared directly.
    TBox3D present;
    node->GetBoundingBox(present, placement);
    TPoint3D offset;
    GetBoxOffsetInFrame(placement, present, box, offset);
    TPoint3D localOffset;
    TPoint3D localSize;
    placement.GetOrientation().ApplyInverse(offset, localOffset);
    placement.GetOrientation().ApplyInverse(box.GetSize(), localSize);
    // Turning the extents into the node's axes can swap them and flip their signs, but a size has
    // no direction. For a node turned a quarter about z, a box of 2 by 5 by 1 becomes a local size
    // of 5 by 2 by 1.
    for (int k = 0; k < 3; ++k)
        localSize[k] = std::fabs(localSize[k]);

    // The move and the resize share one edit, so a single undo step covers both.
    EditNode(*this, node, kHintMoved, kRecordPosition | kRecordSize,
             [&]
             {
                 node->GetTransform().Translate(localOffset);
                 node->SetSize(localSize);
             });
    return 1;
}

int CSorvikDoc::SetCurrentObjectOrigin(const TPoint3D& point)
{
    CNodeObj* node = m_pCurrentObject;
    CTransform placement;
    if (!node || node == m_pShownRoot || !GetTransformInShownRoot(node, placement))
        return 0;
    // The difference between the wanted and the present origin is a vector in the shown root's
    // axes. Translate moves along the node's own axes, so the vector is turned into them first.
    TPoint3D local;
    placement.GetOrientation().ApplyInverse(point - placement.GetTranslation(), local);
    EditNode(*this, node, kHintMoved, kRecordPosition,
             [&] { node->GetTransform().Translate(local); });
    return 1;
}

// Discards the result, so a caller that must know whether the placement was refused should use
// SetCurrentObjectTransform.
void CSorvikDoc::SetCurrentObjectPlacement(const CTransform& placement)
{
    (void)SetCurrentObjectTransform(placement);
}

int CSorvikDoc::RotateCurrentObject(int axis, int quarterTurns)
{
    CNodeObj* node = m_pCurrentObject;
    CTransform present;
    if (!node || axis < 0 || axis > 2 || !GetTransformInShownRoot(node, present))
        return 0;
    // The turn about the shown root's axis, seen from the node's own axes: the node turns
    // about its origin.
    present.SetTranslation(TPoint3D());
    // The turn has no translation, and the translation of present was cleared above, so the
    // conjugated turn is a pure rotation and the node's origin stays in place.
    CTransform turn(TPoint3D(), GetQuarterTurn(axis, quarterTurns));
    turn.Conjugate(present);
    EditNode(*this, node, kHintMoved, kRecordPosition,
             [&] { node->GetTransform().Multiply(turn); });
    return 1;
}

// Moves the current object's branch under another side of the enclosure. Returns 1 if it is moved
// or already there, and 0 if the object or the target does not qualify.
int CSorvikDoc::MoveToEnclosureSide(int axis, int side)
{
    CNodeObj* node = m_pCurrentObject;
    const CPackageObj* package = m_pPackageRoot.Get();
    CEnclosureObj* enclosure = package ? package->GetEnclosure() : nullptr;
    if (!node || !enclosure || axis < 0 || axis > 2 || side < 0 || side > 1)
        return 0;
    const int index = enclosure->IndexOfBranch(node);
    CESideObj* target = enclosure->GetAxisSide(axis, side);
    // The object must already lie under one of the enclosure's sides. The side objects and each
    // side's own component are part of the enclosure and cannot be moved.
    if (index < 0 || index >= CEnclosureObj::kSideCount || !target || node->AsESideObj() ||
        node == enclosure->GetSide(index)->GetSideComponent())
        return 0;
    // Sides are numbered in pairs by axis, as axis * 2 + side: index 3 is axis 1, side 1.
    if (index / 2 == axis && index % 2 == side)
        return 1;
    BeginUndoableEdit(0);
    // The holder keeps a reference to the node while it has no parent, until AddChild attaches it
    // to the target.
    const ObjRefHolder<CNodeObj> moving = RemoveFromParent(node);
    // A move to the opposite side of the same axis keeps the translation. A move to another axis
    // resets it to zero, as offsets measured on the old side do not carry over; the orientation is
    // left alone.
    if (index / 2 != axis)
        node->GetTransform().SetTranslation(TPoint3D());
    target->AddChild(node);
    EndUndoableEdit(1);
    if (m_pHistory)
        m_pHistory->RecordPosition(*node);
    SetModifiedFlag(TRUE);
    NotifyUpdate(nullptr, kHintSideChanged, node);
    return 1;
}

// Fills the twelve flags in groups: 0..2 for moving along an axis, 3..5 for resizing along it,
// 6..8 for pairs of axes that must both have extent, and 9..11 for pairs where one is enough.
int CSorvikDoc::GetPlacementAbilities(TPlacementAbilities& abilities, bool fixedAxes) const
{
    abilities = TPlacementAbilities();
    const CNodeObj* node = m_pCurrentObject;
    CTransform placement;
    if (!node || !GetTransformInShownRoot(node, placement))
        return 0;
    node->GetBoundingBox(abilities.box, placement);
    double minSize = 0.0;
    if (!GetMinObjectSize(minSize))
        minSize = 1e-6;
    // An axis counts only if the box is at least the minimum object size along it. For a plate of
    // 2 by 3 by 0, x and y count and z does not, so flag 8 is set, 6 and 7 are clear, and 9 to 11
    // are set.
    bool world[3] = {};
    for (int axis = 0; axis < 3; ++axis)
        world[axis] = !abilities.box.IsEmpty() &&
                      abilities.box.max[axis] - abilities.box.min[axis] >= minSize;
    std::array<int, 12>& flags = abilities.flags;
    const bool sizeLocked = node->HasFlags(NODE_SIZE_LOCKED);
    for (int k = 0; k < 3; ++k)
    {
        // With fixedAxes the first six flags follow the shown root's axes; otherwise entry k
        // describes the node's local axis k, looked up through its placement. Flags 6 to 11 follow
        // the shown root's axes in both cases.
        const int mapped = fixedAxes ? k : placement.GetLocalAxis(k);
        flags[k] = world[mapped] ? 1 : 0;
        flags[3 + k] = !sizeLocked && world[mapped] ? 1 : 0;
    }
    // A plate is never resized through its thickness: its local z, wherever the flags put it.
    if (node->IsPlanar())
        flags[3 + (fixedAxes ? placement.GetLocalAxis(2) : 2)] = 0;
    const bool x = world[0];
    const bool y = world[1];
    const bool z = world[2];
    flags[6] = y && z;
    flags[7] = x && z;
    flags[8] = x && y;
    flags[9] = y || z;
    flags[10] = x || z;
    flags[11] = x || y;
    if (node->HasFlags(NODE_POS_LOCKED) || node == m_pShownRoot)
    {
        // Entries 3 to 5 are left out on purpose: a position lock does not take away resizing,
        // which has its own lock flag.
        for (const int k : {0, 1, 2, 6, 7, 8, 9, 10, 11})
            flags[k] = 0;
    }
    return 1;
}

int CSorvikDoc::GetCurrentObjectEditFlags(int flags[12], TBox3D& box, bool identityOrder) const
{
    TPlacementAbilities abilities;
    const int result = GetPlacementAbilities(abilities, identityOrder);
    // The flags and the box are written even when the result is 0; they then hold the defaults set
    // by GetPlacementAbilities.
    for (int k = 0; k < 12; ++k)
        flags[k] = abilities.flags[static_cast<std::size_t>(k)];
    box = abilities.box;
    return result;
}

// World here means the frame of the shown root, which need not be the root of the whole model.
bool CSorvikDoc::GetNodeWorldTransform(const CNodeObj* node, CTransform& transform) const
{
    return GetTransformInShownRoot(node, transform);
}

int CSorvikDoc::SetCurrentObjectTransform(const CTransform& world)
{
    CNodeObj* node = m_pCurrentObject;
    CTransform present;
    if (!node || node == m_pShownRoot || !GetTransformInShownRoot(node, present))
        return 0;
    // P' = P ∘ (present)⁻¹ ∘ T: the parent's own placement in the shown root cancels out, so
    // the node's placement relative to the shown root becomes T.
    present.Invert();
    // With translations only: a parent at 10 and a node at 2 give a present placement of 12. For a
    // target of 15 the node gets 2 - 12 + 15 = 5, and 10 + 5 is 15.
    CTransform moved;
    moved.SetProduct(node->GetTransform(), present);
    moved.Multiply(world);
    EditNode(*this, node, kHintMoved, kRecordPosition, [&] { node->SetTransform(moved); });
    return 1;
}
