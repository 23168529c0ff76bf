// C3DView: the handlers of the editing modes (select, open, move, paint, pick paint, rotate
// texture, mate) and the hover evaluation that tells the draw list what to highlight. They
// change the model only through the document, each change one undoable edit.
#include "views/model3d/C3DView.h"

#include "views/base/EnclosureSidePick.h"
#include "views/base/IProjViewHost.h"
#include "views/model3d/C3DDrawList.h"
#include "views/CMruPainting.h"

#include "document/CSorvikDoc.h"
#include "document/CViewModeState.h"

#include "model/looks/CVisualPropsFaced.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CMateAnchor.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"

#include "foundation/CTransform.h"
#include "foundation/CommandIds.h"
#include "foundation/UpdateHints.h"

#include <GL/glu.h>

#include <algorithm>

namespace
{
// Page numbers given to SetSettingsPageRequest just before the settings command is posted.
constexpr int kEnvironmentPage = 0;
constexpr int kHeatPage = 3;

// GetKeyState sets the high bit of its short result while the key is down, so a held key reads as
// a negative number.
bool ControlHeld()
{
    return GetKeyState(VK_CONTROL) < 0;
}

// Gives null for a null node, for a node that is not a component and for a look of another class,
// so callers need only one test.
CVisualPropsFaced* FacedLook(const CNodeObj* node)
{
    const CCompObj* component = node ? node->AsCompObj() : nullptr;
    return component ? dynamic_cast<CVisualPropsFaced*>(component->GetVisualProps()) : nullptr;
}

// Same null rules as FacedLook. The handlers try both casts on one look, so the two results must
// not be taken as exclusive.
CVisualPropsSolid* SolidLook(const CNodeObj* node)
{
    const CCompObj* component = node ? node->AsCompObj() : nullptr;
    return component ? dynamic_cast<CVisualPropsSolid*>(component->GetVisualProps()) : nullptr;
}

/// The face of the shown tree's frame as the node's own (axis, side).
void LocalFace(CSorvikDoc& doc, const CNodeObj* node, int face, int& axis, int& side)
{
    // A face number packs axis * 2 + side: face 5 is axis 2, side 1.
    axis = face / 2;
    side = face % 2;
    CTransform placement;
    const CNodeObj* root = doc.GetShownRoot();
    // Without a shown root or a transform to it, the axis and side stay as they were split from
    // the face number.
    if (!root || !GetRelativeTransform(placement, node, root))
        return;
    // The orientation entry names the node's axis behind the shown one, and a negative sign swaps
    // the two sides. With entry {axis 1, sign -1} for axis 0, face 1 (axis 0, side 1) becomes axis
    // 1, side 0.
    const TAxesOrientation::TEntry entry = placement.GetOrientation().entry[axis];
    axis = entry.axis;
    if (entry.sign < 0)
        side = 1 - side;
}

double Component(const TPoint3D& p, int axis)
{
    return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}
} // namespace

// ---- Select mode ------------------------------------------------------------------------------

void C3DView::SelectAtPoint(CPoint point)
{
    CSorvikDoc* doc = GetDocument();
    if (!doc)
        return;
    const TPick pick = PickObject(point.x, point.y);
    // The test for a node matters: if there were no marker, an empty pick would equal the null
    // marker and a click on nothing would stop here instead of reaching the selection.
    if (pick.node && pick.node == GetSolarMarkerNode())
        return;
    const bool measuring = IsDistanceMeasureActive();
    if (measuring && pick.face >= 0)
    {
        // For a drawn measure point, the pick's face carries the point's index within its draw
        // entry. Entry and index must both match, and a pick without an entry matches no point, so
        // it is measured as a face.
        const auto& points = m_pDrawList->GetMeasurePoints();
        const auto found = std::ranges::find_if(points, [&](const TMeasurePoint& p) {
            return pick.detail.entry && p.entry == pick.detail.entry && p.index == pick.face;
        });
        if (found != points.end())
            doc->GetWindows().MeasurePickPoint(pick.node, pick.face, found->point);
        else
            doc->GetWindows().MeasurePickFace(pick.node, pick.face);
        // A measuring click that hit a face leaves the selection alone; one without a face goes on
        // to the code below.
        return;
    }
    if (ControlHeld())
    {
        // Ctrl with a click on nothing keeps the present selection, whereas a plain click passes
        // the null node on.
        if (pick.node)
            doc->GetSelection().ToggleNodeSelection(pick.node, true);
        return;
    }
    // A side of the enclosure is not selected itself; the package root takes its place.
    CNodeObj* node = pick.node;
    if (IsEnclosureSideComponent(node))
        node = doc->GetPackageRoot();
    const bool switchTree = doc->GetMode() != kModeGrid;
    if (measuring)
        (void)doc->SetCurrentObject(node, true, switchTree, true);
    else
        (void)doc->SelectNode(node, true, switchTree);
}

void C3DView::OpenAtPoint(CPoint point)
{
    CSorvikDoc* doc = GetDocument();
    if (!doc)
        return;
    // Viewport 2 is the gadget that opens the settings page. Its y grows upward while the mouse's
    // grows downward, so its lower edge is turned into client pixels. With main (0, 0, 800, 600)
    // and gadget (10, 20, 60, 60), left is 10 and bottom 580, so x 10 to 69 and y 521 to 580 hit.
    // The width serves as the height too, and a zero width, as for an absent viewport, turns the
    // test off.
    int gadget[4];
    GetViewportRect(2, gadget);
    int main[4];
    GetViewportRect(0, main);
    const int left = main[0] + gadget[0];
    const int bottom = main[1] + main[3] - gadget[1];
    if (gadget[2] > 0 && point.x >= left && point.x < left + gadget[2] && point.y <= bottom &&
        point.y > bottom - gadget[2])
    {
        // The page is set first because the posted command is handled only after this method has
        // returned.
        doc->GetWindows().SetSettingsPageRequest(kEnvironmentPage);
        PostMessage(WM_COMMAND, ID_PACKAGE_GLOBCOND, 0);
        return;
    }
    const TPick pick = PickObject(point.x, point.y);
    if (!pick.node)
        return;
    if (pick.node == GetSolarMarkerNode())
    {
        doc->GetWindows().SetSettingsPageRequest(kHeatPage);
        PostMessage(WM_COMMAND, ID_PACKAGE_GLOBCOND, 0);
        return;
    }
    if (ControlHeld())
    {
        // The hiding is applied to the selectable ancestor, but the picked node's own flag decides
        // whether it hides or shows.
        CNodeObj* assembly = doc->GetSelectableAncestor(pick.node);
        if (assembly)
            doc->SetNodeHidden(assembly, !(pick.node->GetFlags() & NODE_HIDDEN));
        return;
    }
    (void)doc->SelectNode(pick.node, true, true);
    // Posted after the selection call, so the command runs with the new selection in place.
    PostMessage(WM_COMMAND, ID_EDIT_PROPERTIES, 0);
}

// Turns a client point into model coordinates on the near plane (depth 0), using the matrices and
// viewport saved from the last frame. Y is flipped first: at height 600, y 100 becomes 500. False
// when the matrices cannot be inverted.
bool C3DView::Unproject(CPoint point, int clientHeight, double out[3]) const
{
    return gluUnProject(point.x, clientHeight - point.y, 0, GetFrameModelview(),
                        GetFrameProjection(), GetFrameViewport(), &out[0], &out[1],
                        &out[2]) == GL_TRUE;
}

// Starts a drag only if every step succeeds; the view then passes each offset to the manipulation
// until EndMoveObject. The pick decides whether a drag may begin, while the position lock is read
// from the current object.
bool C3DView::BeginMoveObject(UINT, CPoint press)
{
    CSorvikDoc* doc = GetDocument();
    if (!doc)
        return false;
    const TPick pick = PickObject(press.x, press.y);
    const CNodeObj* current = doc->GetCurrentObject();
    if (!pick.node || pick.node == GetSolarMarkerNode() ||
        (current && (current->GetFlags() & NODE_POS_LOCKED)))
        return false;
    CRect client;
    GetClientRect(&client);
    // Kept for the whole drag so that later points are flipped with the same height as the press.
    m_nMoveClientHeight = client.Height();
    if (!Unproject(press, m_nMoveClientHeight, m_moveStart))
        return false;
    // With a raised floor the mask's z is 0; x and y are 1 in both cases.
    const TPoint3D mask{1.0, 1.0, doc->HasRaisedFloor() ? 0.0 : 1.0};
    m_pManipulator = doc->BeginManipulation(0, mask, 1.0);
    if (!m_pManipulator)
        return false;
    m_pMovingObject = pick.node;
    return true;
}

void C3DView::MoveObject(UINT, CPoint point)
{
    if (!m_pMovingObject || !m_pManipulator)
        return;
    double at[3];
    if (!Unproject(point, m_nMoveClientHeight, at))
        return;
    // The offset is measured from the press, not from the previous move: a start at x 2.0 followed
    // by 2.5 and 3.0 gives 0.5 and then 1.0.
    m_pManipulator->Drag(
        TPoint3D{at[0] - m_moveStart[0], at[1] - m_moveStart[1], at[2] - m_moveStart[2]});
    // Paints what is already invalid at once, so the picture keeps up with the mouse instead of
    // waiting for the queue to empty.
    if (GetSafeHwnd())
        UpdateWindow();
}

void C3DView::EndMoveObject(int commit)
{
    if (m_pManipulator && GetDocument())
        GetDocument()->EndManipulation(m_pManipulator, commit != 0);
    // Both are cleared on commit and on cancel, so a late move or a second end does nothing.
    m_pManipulator = nullptr;
    m_pMovingObject = nullptr;
}

// ---- Hover -----------------------------------------------------------------------------------

void C3DView::HoverEntry(CPoint point)
{
    // The point (-1, -1) is a signal, not a position: it evaluates the hover at once. Other points
    // only mark it as pending, so no pick is made in this call.
    if (point.x == -1 && point.y == -1)
    {
        m_bHoverPending = false;
        UpdateHover();
        return;
    }
    m_bHoverPending = true;
}

// The point is in client coordinates once the cursor has been read, even when the result is false
// because it lies outside.
bool C3DView::GetCursorInClient(CPoint& point) const
{
    if (!GetSafeHwnd() || !GetCursorPos(&point))
        return false;
    ScreenToClient(&point);
    CRect client;
    GetClientRect(&client);
    return client.PtInRect(point) != FALSE;
}

// Picks under the real cursor position and stores what the mode highlights. Select mode fills the
// highlight or the measuring hover, the paint to mate modes go through SetHover, and other modes
// clear the hover.
void C3DView::UpdateHover()
{
    const CViewModeState* modes = GetModeState();
    if (!modes)
        return;
    const int mode = modes->GetMode();
    CPoint point;
    const bool inside = GetCursorInClient(point);
    bool repaint = false;
    if (mode == CViewModeState::kSelect)
    {
        m_nHoverFace = -1;
        if (!inside)
        {
            // Read before ClearHover, since the old highlight tells whether there is anything to
            // erase.
            repaint = m_pHighlight != nullptr;
            ClearHover();
        }
        else
        {
            const TPick pick = PickObject(point.x, point.y);
            if (IsDistanceMeasureActive())
            {
                // The new pick is compared with the stored one before the stored one is
                // overwritten; a move within the same face causes no repaint.
                repaint = !(pick.detail == m_measureHover) || pick.face != m_nMeasureHoverFace;
                m_pHoverObject = pick.node;
                m_measureHover = pick.detail;
                m_nMeasureHoverFace = pick.face;
            }
            else
            {
                repaint = pick.node != m_pHighlight;
                m_pHighlight = pick.node;
            }
        }
    }
    else if (mode >= CViewModeState::kPaint && mode <= CViewModeState::kMate)
    {
        TPick pick;
        if (inside)
        {
            // The flag is raised only around this one pick and dropped again, so picks made
            // elsewhere do not inherit it.
            m_bFacePick = modes->GetApplyToFace() == 1 || mode == CViewModeState::kPickPaint;
            pick = PickObject(point.x, point.y);
            m_bFacePick = 0;
        }
        if (pick.node == GetSolarMarkerNode())
            pick = {};
        // SetHover asks for its own repaint, hence the return ahead of the shared one below.
        SetHover(pick.node, pick.face);
        return;
    }
    else
        ClearHover();
    if (repaint && GetSafeHwnd())
        Invalidate(FALSE);
}

// Stores the object and face that the paint, rotate and mate handlers later act on. A face of -1
// means the whole object.
void C3DView::SetHover(CNodeObj* node, int face)
{
    const CViewModeState* modes = GetModeState();
    const int mode = modes ? modes->GetMode() : CViewModeState::kSelect;
    const bool component = node && node->AsCompObj();
    const CMruPainting* paintings = TRegistry<IProjViewHost>::Get().GetMruPainting();
    if (mode == 4 && component && !FacedLook(node))
        face = -1;
    // A look without separate faces can only be painted whole, so its face is dropped.
    if (mode == CViewModeState::kPaint && component && paintings && paintings->GetCount() > 0 &&
        !FacedLook(node))
        face = -1;
    // Must be worked out after the face was adjusted and before the members change; otherwise
    // moving across the faces of a whole-painted object would repaint each time.
    const bool changed = node != m_pHoverObject || face != m_nHoverFace;
    m_pHoverObject = node;
    m_nHoverFace = face;
    if (changed && GetSafeHwnd())
        Invalidate(FALSE);
}

// ---- Paint modes -------------------------------------------------------------------------------

void C3DView::PaintAtHover(CPoint)
{
    // Applies entry 0 of the recent paints to the hovered component. All the early returns come
    // before the edit is opened, so none of them can leave it open.
    CSorvikDoc* doc = GetDocument();
    CMruPainting* paintings = TRegistry<IProjViewHost>::Get().GetMruPainting();
    CCompObj* component = m_pHoverObject ? m_pHoverObject->AsCompObj() : nullptr;
    if (!doc || !component || !paintings || paintings->GetCount() == 0 ||
        !component->GetVisualProps())
        return;
    const bool texture = paintings->IsTexture(0);
    doc->BeginUndoableEdit(0);
    CVisualPropsFaced* faced = FacedLook(component);
    CVisualPropsSolid* solid = SolidLook(component);
    if (faced && m_nHoverFace >= 0)
    {
        // The hovered face is numbered in the shown tree's frame, but the look stores faces in the
        // node's own frame, so a turned node needs the conversion.
        int axis = 0, side = 0;
        LocalFace(*doc, component, m_nHoverFace, axis, side);
        if (texture)
            faced->SetFaceTexture(axis, side, paintings->GetTexture(0), 0);
        else
            faced->SetFaceColor(axis, side, paintings->GetColor(0));
        faced->MergeFaces();
    }
    else if (texture && solid)
        solid->SetTexture(paintings->GetTexture(0), 0);
    else if (!texture)
        component->GetVisualProps()->SetColor(paintings->GetColor(0));
    doc->SetCustomAppearance(component);
    doc->NotifyUpdate(nullptr, kHintAppearance, component);
    doc->EndUndoableEdit(1);
    doc->SetModifiedFlag(TRUE);
}

void C3DView::PickPaintAtHover(CPoint)
{
    CMruPainting* paintings = TRegistry<IProjViewHost>::Get().GetMruPainting();
    CCompObj* component = m_pHoverObject ? m_pHoverObject->AsCompObj() : nullptr;
    if (!component || !paintings || !component->GetVisualProps() || !GetDocument())
        return;
    const CVisualProps* look = component->GetVisualProps();
    if (const CVisualPropsFaced* faced = look->AsPerFace())
    {
        int axis = 0, side = 0;
        // With no hovered face, -1 is raised to 0 and the paint is taken from face 0.
        LocalFace(*GetDocument(), component, std::max(m_nHoverFace, 0), axis, side);
        // A face marked as textured but holding no texture gives its colour instead.
        if (faced->IsFaceTextured(axis, side) && faced->GetFaceTexture(axis, side))
            paintings->AddTexture(dynamic_cast<CTexture*>(faced->GetFaceTexture(axis, side)));
        else
            paintings->AddColor(faced->GetFaceColor(axis, side));
    }
    else if (const CVisualPropsSolid* textured = look->AsTextured();
             textured && textured->GetTexture())
        paintings->AddTexture(dynamic_cast<CTexture*>(textured->GetTexture()));
    else
        paintings->AddColor(look->GetColor());
    // Goes to paint mode, so the next click paints rather than picks again.
    GetDocument()->GetViewModeState().SetMode(CViewModeState::kPaint);
}

// Advances the texture's mode by one step, on the hovered face or on the whole look, as one edit.
void C3DView::RotateTextureAtHover(CPoint)
{
    CSorvikDoc* doc = GetDocument();
    CCompObj* component = m_pHoverObject ? m_pHoverObject->AsCompObj() : nullptr;
    // A missing component gives a null look too, so the test below covers both.
    CVisualPropsSolid* solid = SolidLook(component);
    if (!doc || !solid)
        return;
    CVisualPropsFaced* faced = FacedLook(component);
    doc->BeginUndoableEdit(0);
    // Modes run from 0 to 3 and wrap, so 3 is followed by 0, and untextured faces are skipped. It
    // uses the faced look unchecked, so call it only where that look is known to exist.
    auto turnFace = [&](int axis, int side) {
        if (faced->IsFaceTextured(axis, side))
            faced->SetFaceTexture(axis, side, faced->GetFaceTexture(axis, side),
                                  (faced->GetFaceTextureMode(axis, side) + 1) % 4);
    };
    // A faced look whose AsPerFace is null is handled below through its single texture.
    if (faced && faced->AsPerFace())
    {
        if (m_nHoverFace >= 0)
        {
            int axis = 0, side = 0;
            LocalFace(*doc, component, m_nHoverFace, axis, side);
            // Only this face turns; without a hovered face the loop below turns each textured face
            // on from its own mode.
            turnFace(axis, side);
        }
        else
            for (int face = 0; face < CVisualPropsFaced::kFaceCount; ++face)
                turnFace(face / 2, face % 2);
        faced->MergeFaces();
    }
    else if (solid->IsTextured())
    {
        const int mode = (solid->GetTextureMode() + 1) % 4;
        if (faced && m_nHoverFace >= 0)
        {
            int axis = 0, side = 0;
            LocalFace(*doc, component, m_nHoverFace, axis, side);
            // Only the hovered face gets the next mode, with the texture that the whole look was
            // using.
            faced->SetFaceTexture(axis, side, solid->GetTexture(), mode);
            faced->MergeFaces();
        }
        else
            solid->SetTexture(solid->GetTexture(), mode);
    }
    doc->SetCustomAppearance(component);
    doc->NotifyUpdate(nullptr, kHintAppearance, component);
    doc->EndUndoableEdit(1);
    doc->SetModifiedFlag(TRUE);
}

// ---- Mate mode -------------------------------------------------------------------------------

void C3DView::MateAtHover(CPoint)
{
    // A click makes the node the anchor when there is none, adds it as a mate when another node is
    // the anchor, and takes it back out when it is already either. Clicking A, B and B again
    // leaves A as the anchor without B.
    CSorvikDoc* doc = GetDocument();
    CNodeObj* node = m_pHoverObject;
    if (!doc || !node || m_nHoverFace < 0 || m_nHoverFace > 5 || !doc->GetMateAnchor())
        return;
    CMateAnchor& anchor = *doc->GetMateAnchor();
    CTransform placement;
    // The orientation is taken relative to the topmost parent, not to the shown root that
    // LocalFace uses.
    CNodeObj* root = node;
    while (root->GetParent())
        root = root->GetParent();
    // Falls back to an unturned placement, so the face's own axis is used.
    if (!GetRelativeTransform(placement, node, root))
        placement.SetIdentity();
    const TAxesOrientation::TEntry entry = placement.GetOrientation().entry[m_nHoverFace / 2];
    const int axis = entry.axis;
    // Odd faces lie at the far end of their axis and even ones at 0. For an unturned node, face 3
    // gives axis 1, side 1 and the y size as offset; face 2 gives side -1 and offset 0.
    const int side = (m_nHoverFace % 2 ? 1 : -1) * entry.sign;
    const double offset = m_nHoverFace % 2 ? Component(node->GetSize(), axis) : 0.0;
    int mated = -1;
    for (int i = 0; i < anchor.GetMateCount(); ++i)
        if (anchor.GetMate(i)->GetNode() == node)
            mated = i;
    // The anchor is tested first, and the clicked face plays no part in undoing: any face of the
    // node will do.
    if (anchor.GetNode() == node)
        anchor.Reset();
    else if (mated >= 0)
        anchor.RemoveMate(mated);
    else if (anchor.GetNode())
    {
        ObjRefHolder<CMateObj> mate(new CMateObj);
        mate->Set(node, axis, side, offset);
        anchor.AddMate(mate.Get());
    }
    else
        anchor.Set(node, axis, side, offset);
    // Unlike the paint handlers, this one opens no undoable edit and sets no modified flag; it
    // only sends the mates hint.
    doc->NotifyUpdate(nullptr, kHintMates, nullptr);
}
