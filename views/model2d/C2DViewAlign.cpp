// C2DView: aligning objects to a side or the middle of a reference object, and spacing them
// equally, across or up the view. Objects fixed in an enclosure side across the axis stay and
// are reported once; everything moved is one undoable edit.
#include "views/model2d/C2DView.h"

#include "document/CSorvikDoc.h"

#include "model/tree/CESideObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/NodeTree.h"

#include "foundation/UpdateHints.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"

#include <algorithm>
#include <cmath>

namespace
{
// Both commands measure boxes in the axes of the shown root, so objects under differently turned
// parents can be compared by one coordinate. AlignObjects checks the kind and hands 6 and 7 to
// Equispace. Each command opens an undoable edit, normalises group origins before it measures,
// works out a new low edge for a box and lets TranslateInRoot turn the difference into the
// parent's axes. An opened edit is closed on every path, the early exit included; the modified
// flag, the update and the message box come only after that.
constexpr unsigned int kPinnedMessageId = 1442;
constexpr const char* kPinnedMessage = "Some objects cannot be aligned in specified direction.";

double Coordinate(const TPoint3D& p, int axis)
{
    return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

// The other two components keep their default-constructed value. The callers need them to be zero,
// since the result is used as a displacement along one axis.
TPoint3D AlongAxis(int axis, double value)
{
    TPoint3D v;
    (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
    return v;
}
} // namespace

// Measures the children's boxes in the group's own axes and has the document reset the origin if
// their common low corner is not at zero. The result tells the callers whether the open edit now
// holds a change, so it must be called between BeginUndoableEdit and EndUndoableEdit.
bool C2DView::NormaliseGroupOrigin(CNodeObj* node) const
{
    CGroupObj* group = node ? node->AsGroupObj() : nullptr;
    if (!group || node == GetDocument()->GetShownRoot())
        return false;
    TBox3D box;
    if (!group->UnionChildBoxes(0, group->GetChildCount(), box, CTransform()))
        return false;
    if (box.min == TPoint3D{0, 0, 0})
        return false;
    return GetDocument()->ResetGroupOrigin(group);
}

// An object under an enclosure side is pinned along the root axis that the side's local axis 2
// falls on, and free along the other two. If the side's transform to the root cannot be found, the
// object counts as free.
bool C2DView::IsPinned(const CNodeObj* node, int axis) const
{
    const CNodeObj* side = FindAncestorOfClass(node, RUNTIME_CLASS(CESideObj));
    CTransform toRoot;
    return side && GetRelativeTransform(toRoot, side, GetDocument()->GetShownRoot()) &&
           toRoot.GetLocalAxis(2) == axis;
}

// Fails when there is no transform to the shown root or the box is empty. AlignObjects then gives
// up if it was the reference; any other object is skipped.
bool C2DView::RootBox(const CNodeObj* node, TBox3D& box) const
{
    CTransform toRoot;
    if (!GetRelativeTransform(toRoot, node, GetDocument()->GetShownRoot()))
        return false;
    node->GetBoundingBox(box, toRoot);
    return !box.IsEmpty();
}

// The delta is in root axes, but a placement is relative to its parent, so the delta is turned
// back by the parent's orientation. The parent's translation plays no part, because a displacement
// has no position.
void C2DView::TranslateInRoot(CNodeObj* node, const TPoint3D& delta) const
{
    CTransform parentToRoot;
    if (node->GetParent() &&
        !GetRelativeTransform(parentToRoot, node->GetParent(), GetDocument()->GetShownRoot()))
        return;
    TPoint3D local;
    parentToRoot.GetOrientation().ApplyInverse(delta, local);
    CTransform& placement = node->GetTransform();
    placement.SetTranslation(placement.GetTranslation() + local);
}

void C2DView::ShowPinnedMessage() const
{
    AfxMessageBox(LoadResStringOr(kPinnedMessageId, kPinnedMessage), MB_OK);
}

void C2DView::AlignObjects(int kind, CNodeObj* reference, const std::vector<CNodeObj*>& objects)
{
    CSorvikDoc* doc = GetDocument();
    if (!doc || !reference || !doc->GetShownRoot() || kind < 0 || kind > 7)
        return;
    if (kind >= 6)
    {
        Equispace(kind, reference, objects);
        return;
    }
    CNodeObj* root = doc->GetShownRoot();
    const TAxesOrientation& o = m_viewTransform.GetOrientation();
    // Kinds 0, 1 and 5 work along the view's horizontal axis, 2, 3 and 4 along its vertical one.
    // The entry then names the root axis shown in that direction.
    const bool across = kind == 0 || kind == 1 || kind == 5;
    const int axis = o.entry[across ? 0 : 1].axis;
    const bool positive = o.entry[across ? 0 : 1].sign > 0;

    doc->BeginUndoableEdit();
    // Resetting the reference's origin already counts as a change, even if no object moves
    // afterwards.
    bool changed = NormaliseGroupOrigin(reference);
    TBox3D refBox;
    // The root is the frame of measurement itself, so its box runs from zero to its size.
    if (reference == root)
        refBox = TBox3D(TPoint3D{0, 0, 0}, root->GetSize());
    else if (!RootBox(reference, refBox))
    {
        doc->EndUndoableEdit(changed ? 1 : 0);
        return;
    }
    // Whether the side asked for is the box's min side on the axis: left and bottom where
    // the axis runs with the view, right and top where it runs against it.
    const bool minSide = kind == 0 || kind == 3 ? positive : !positive;
    const bool middle = kind >= 4;
    // For a reference reaching from 2 to 6 on the axis, the target is 4 for the middle, 2 for the
    // min side and 6 for the max side.
    const double target = middle ? (Coordinate(refBox.min, axis) + Coordinate(refBox.max, axis)) / 2
                          : minSide ? Coordinate(refBox.min, axis)
                                    : Coordinate(refBox.max, axis);
    bool pinned = false;
    for (CNodeObj* node : objects)
    {
        if (!node || node == reference)
            continue;
        // The call stands before the || so that an earlier change cannot short-circuit it away.
        changed = NormaliseGroupOrigin(node) || changed;
        if (IsPinned(node, axis))
        {
            pinned = true;
            continue;
        }
        TBox3D box;
        if (!RootBox(node, box))
            continue;
        const double low = Coordinate(box.min, axis);
        const double size = Coordinate(box.max, axis) - low;
        // For an object of size 2 and the reference from 2 to 6, the new low edge is 3 for the
        // middle, 2 for the min side and 4 for the max side.
        const double newLow = middle ? target - size / 2 : minSide ? target : target - size;
        // The origin keeps its place in the box: it moves as the box's min does.
        if (newLow != low)
        {
            TranslateInRoot(node, AlongAxis(axis, newLow - low));
            changed = true;
        }
    }
    doc->EndUndoableEdit(changed ? 1 : 0);
    if (changed)
    {
        doc->SetModifiedFlag(TRUE);
        doc->NotifyUpdate(nullptr, kHintGeometryChanged | kHintMoving, nullptr);
    }
    // The message box is modal and runs its own message loop, so it waits until the edit is closed
    // and the views have been told.
    if (pinned)
        ShowPinnedMessage();
}

// Keeps the two outermost objects where they are and moves those between them until the gaps are
// equal. The reference is just one more member of the list, unless it is the root, which is left
// out.
void C2DView::Equispace(int kind, CNodeObj* reference, const std::vector<CNodeObj*>& objects)
{
    CSorvikDoc* doc = GetDocument();
    if (!doc || !doc->GetShownRoot())
        return;
    std::vector<CNodeObj*> list;
    if (reference && reference != doc->GetShownRoot())
        list.push_back(reference);
    // An object listed twice would have its size counted twice in the gap, so repeats are dropped.
    for (CNodeObj* node : objects)
        if (node && std::find(list.begin(), list.end(), node) == list.end())
            list.push_back(node);
    if (list.size() <= 2)
        return;
    const int axis = m_viewTransform.GetOrientation().entry[kind == 6 ? 0 : 1].axis;
    struct TEntry
    {
        CNodeObj* node;
        double middle;
        double size;
        double low;
        bool pinned;
    };
    doc->BeginUndoableEdit();
    bool changed = false;
    std::vector<TEntry> entries;
    for (CNodeObj* node : list)
    {
        changed = NormaliseGroupOrigin(node) || changed;
        TBox3D box;
        if (!RootBox(node, box))
            continue;
        const double low = Coordinate(box.min, axis);
        const double size = Coordinate(box.max, axis) - low;
        const TEntry entry{node, low + size / 2, size, low, IsPinned(node, axis)};
        // Before the first entry with a greater middle: equal middles keep the list's order.
        const auto at = std::find_if(entries.begin(), entries.end(),
                                     [&](const TEntry& e) { return e.middle > entry.middle; });
        entries.insert(at, entry);
    }
    bool pinned = false;
    if (entries.size() > 2)
    {
        // The first and last entries do not move, so being pinned matters only between them. A
        // pinned inner object leaves the list, and the others are spaced as if it were not there.
        const auto removed = std::remove_if(entries.begin() + 1, entries.end() - 1,
                                            [](const TEntry& e) { return e.pinned; });
        // Has to be read before the erase, which changes the end it is compared with.
        pinned = removed != entries.end() - 1;
        entries.erase(removed, entries.end() - 1);
    }
    const std::size_t n = entries.size();
    if (n > 2)
    {
        double inner = 0;
        for (std::size_t i = 1; i + 1 < n; ++i)
            inner += entries[i].size;
        const TEntry& first = entries.front();
        const TEntry& last = entries.back();
        // Free space between the end boxes, shared among n - 1 gaps. With three objects of size 2
        // and middles at 1, 4 and 11 it is (10 - 2 - 1 - 1) / 2 = 3, and the inner one goes to
        // 5..7 between 0..2 and 10..12. If the inner objects need more room than there is, the gap
        // is negative and they overlap evenly.
        const double gap = (last.middle - first.middle - inner - first.size / 2 - last.size / 2) /
                           static_cast<double>(n - 1);
        double before = 0;
        for (std::size_t i = 1; i + 1 < n; ++i)
        {
            TEntry& e = entries[i];
            const double middle =
                first.middle + first.size / 2 + before + gap * static_cast<double>(i) + e.size / 2;
            // Sum of the inner sizes already placed; it grows only after this entry's middle has
            // been worked out.
            before += e.size;
            const double newLow = middle - e.size / 2;
            if (newLow != e.low)
            {
                TranslateInRoot(e.node, AlongAxis(axis, newLow - e.low));
                changed = true;
            }
        }
    }
    doc->EndUndoableEdit(changed ? 1 : 0);
    if (changed)
    {
        doc->SetModifiedFlag(TRUE);
        doc->NotifyUpdate(nullptr, kHintGeometryChanged | kHintMoving, nullptr);
    }
    if (pinned)
        ShowPinnedMessage();
}
