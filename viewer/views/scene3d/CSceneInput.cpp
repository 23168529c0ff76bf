// CSceneInput: the 3-D view's mouse and keyboard.
#include "viewer/views/scene3d/CSceneInput.h"

#include "viewer/views/scene3d/CPlot3DViewScene.h"

#include "viewer/views/scene3d/C3DViewState.h"
#include "viewer/views/scene3d/CSceneComponent.h"
#include "viewer/views/scene3d/CSceneSection.h"
#include "viewer/views/scene3d/TDragCursorPos.h"
#include "viewer/views/scene3d/TDragPan.h"
#include "viewer/views/scene3d/TDragRotation.h"
#include "viewer/views/scene3d/TDragSectionPos.h"
#include "viewer/views/scene3d/TDragZoom.h"

#include "viewer/dialogs/CExtremumInfoDlg.h"
#include "viewer/dialogs/CLabelPropDlg.h"
#include "viewer/dialogs/CStreamlinePatternDlg.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/treenodes/CObjManComp.h"
#include "viewer/treenodes/CObjManLabel.h"
#include "viewer/treenodes/CObjManNode.h"
#include "viewer/treenodes/CObjManSection.h"
#include "viewer/treenodes/CObjManStreamtrace.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "viewer/scenegl/TGLCursor3D.h"
#include "viewer/scenegl/TGLMatrices.h"

#include "viewer/settings/CModelViewSettings.h"

#include "viewer/fields/CDistanceMeasure.h"
#include "viewer/fields/CPlotSection.h"

#include "common/MenuResource.h"

#include "platform/CResourceStore.h"
#include "platform/window/CMenu.h"
#include "platform/window/CWinApp.h"
#include "platform/window/IWindowHost.h"
#include "platform/window/ResourceCursors.h"

#include <GL/gl.h>

#include <algorithm>

namespace
{
/// The 3-D window's pop-up in the context menus and its recently hidden submenu.
constexpr const char* kContextMenus = "quenvale/menus/171-context.json";
// OnRButtonDown compares this exactly with the text of each top-level menu in the resource, so the
// two must be renamed together or the context menu loses its items.
constexpr const char* kScenePopup = "3D Window";
// Limits the rows GetRecentlyHiddenItems returns. The offset of a command from
// kUnhideRecentFirstCommand counts these same rows.
constexpr int kRecentlyHiddenShown = 10;
/// The mode cursors: zoom, and rotate idle and held. The program's cursor pictures share one
/// set of numbers with the modeller, whose 126 and 127 are other pictures: the hands stand in.
constexpr UINT kZoomCursor = 124;
constexpr UINT kRotateCursor = 141;
constexpr UINT kRotateHeldCursor = 142;
// Used in screenshot mode while there is no area or the area is hidden; a visible area chooses its
// own cursor in OnSetCursor.
constexpr UINT kAreaCursor = 478;

/// The node a picked object stands for: a component's or a section's node; null for anything
/// else until the other scene objects take part in picking.
CObjManNode* NodeOfPick(const void* object, const CPlot3DViewScene& view)
{
    // A pick carries an untyped address, so it is identified by comparing it with the scene
    // objects the view holds and is not dereferenced here. The const_cast is needed because a
    // component hands out its node as const while the document calls take a mutable one.
    for (const std::unique_ptr<CSceneComponent>& component : view.GetComponents())
        if (component.get() == object)
            return const_cast<CObjManComp*>(component->GetNode());
    for (const std::unique_ptr<CSceneSection>& section : view.GetSectionObjects())
        if (section.get() == object)
            return section->GetNode();
    // A node that was picked directly matches no scene object and also ends here, which is why
    // OnLButtonDown handles kPickNode before it calls this function.
    return nullptr;
}
} // namespace

// ---- Tools and targets ---------------------------------------------------------------------

void CSceneInput::SetMode(int mode)
{
    // The saved mode is what releasing the space bar returns to. Setting both here keeps a later
    // key release from bringing back the mode that was left.
    m_view.m_mode = m_view.m_savedMode = mode;
    if (m_view.GetSafeHwnd())
        m_view.Invalidate();
}

// The middle button overrides the mode: it rotates, or pans with Ctrl held. Without it the mode
// decides, and in select mode the answer also depends on the targets UpdateDragTargets set last.
TDragValue* CSceneInput::GetDragTool(UINT keyFlags) const
{
    if (keyFlags & MK_MBUTTON)
        return (keyFlags & MK_CONTROL) ? static_cast<TDragValue*>(m_view.m_panTool.get())
                                       : m_view.m_rotationTool.get();
    switch (m_view.m_mode)
    {
    case CPlot3DViewScene::kModeZoom:
        return m_view.m_zoomTool.get();
    case CPlot3DViewScene::kModeRotate:
        return m_view.m_rotationTool.get();
    case CPlot3DViewScene::kModeSelect:
        // The cursor tool comes before the section tool, so when both have a target the drag moves
        // the cursor.
        if (m_view.m_cursorTool->GetTarget())
            return m_view.m_cursorTool.get();
        if (m_view.m_sectionTool->GetSection())
            return m_view.m_sectionTool.get();
        return nullptr;
    default:
        return nullptr;
    }
}

// Tells the tools whose changes go into the view's own history from the section and cursor tools.
// MoveWithButton and OnKeyDown use the answer to decide whether a camera state is recorded.
bool CSceneInput::IsCameraTool(const TDragValue* tool) const
{
    return tool == m_view.m_zoomTool.get() || tool == m_view.m_panTool.get() ||
           tool == m_view.m_rotationTool.get();
}

// Brings the section and cursor tools into line with the document's current object. It has to run
// after that object or the list of scene sections changes, because GetDragTool trusts the targets
// held by the tools.
void CSceneInput::UpdateDragTargets()
{
    // Clearing first means that a current object that is no section, or a section with no matching
    // scene object, leaves the tool without a target instead of with the previous one.
    m_view.m_sectionTool->SetSection(nullptr);
    if (const auto* node = dynamic_cast<const CObjManSection*>(m_view.m_doc.GetCurrentObject()))
        for (const std::unique_ptr<CSceneSection>& section : m_view.m_sections)
            if (section->GetNode() == node && section->GetSection())
                m_view.m_sectionTool->SetSection(section.get());
    (void)m_view.m_cursorTool->SetTarget(m_view.m_doc.GetCurrentObject());
}

bool CSceneInput::GetPressedCursorHandle(TCursorDragLine& line) const
{
    // The null test must come first: with no pick and no cursor both pointers are null and would
    // compare equal, and the call below would go through a null cursor.
    if (!m_view.m_clickedPicks.object || m_view.m_clickedPicks.object != m_view.m_cursor.get())
        return false;
    // The names recorded by the pick at the press, not those under the pointer now, decide the
    // handle, so the answer stays the same while the pointer moves away during the drag.
    return m_view.m_cursor->ResolveHandle(
        std::span<const std::uint32_t>(m_view.m_clickedPicks.names,
                                       static_cast<std::size_t>(m_view.m_clickedPicks.nameCount)),
        line);
}

// Rebuilds the projection and the camera's rotation in GL just long enough to read them into
// matrices. It returns false and leaves matrices untouched when there is no context or it cannot
// be made current.
bool CSceneInput::CaptureDragMatrices(TGLMatrices& matrices)
{
    if (!m_view.HasContext() || !m_view.m_drawable.MakeCurrent())
        return false;
    m_view.SetProjection(m_view.m_clientWidth, m_view.m_clientHeight, m_view.m_pixelAspect,
                         m_view.GetSettings().m_projection);
    // The model-view matrix is saved and restored around the capture, so the caller's matrix
    // survives. The projection set above is not restored, and the matrix mode stays at model-view.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // The order matters: GL applies the last multiplied matrix to a point first, so the scene is
    // rotated about its own origin and then moved 8 units away from the eye.
    glTranslated(0, 0, -8);
    m_view.m_rotationTool->MultMatrix();
    matrices.Capture();
    glPopMatrix();
    return true;
}

// The row is GL's, counted from the bottom of the window, so a mouse y must be flipped before it
// is passed.
float CSceneInput::ReadDepth(int x, int row)
{
    // The value returned when nothing can be read. With GL's default depth range 1 is the far
    // plane, so a failure looks the same as a pixel with nothing drawn on it.
    GLfloat depth = 1.0f;
    if (!m_view.HasContext() || !m_view.m_drawable.MakeCurrent())
        return depth;
    glReadPixels(x, row, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    return depth;
}

bool CSceneInput::SetModeCursor()
{
    HCURSOR cursor = nullptr;
    switch (m_view.m_mode)
    {
    case CPlot3DViewScene::kModeZoom:
        cursor = LoadResourceCursor(kZoomCursor);
        break;
    case CPlot3DViewScene::kModeRotate:
        // The picture depends on m_buttonCaptured, so callers that press or release a button must
        // update that flag before calling this method.
        cursor = LoadResourceCursor(m_view.m_buttonCaptured ? kRotateHeldCursor : kRotateCursor);
        break;
    case CPlot3DViewScene::kModeSelect:
        cursor = ::LoadCursor(nullptr, IDC_ARROW);
        break;
    default:
        // Screenshot mode ends here with the cursor unchanged; OnSetCursor deals with that mode
        // before it gets this far.
        return false;
    }
    // A picture that fails to load falls back to the arrow, since SetCursor with null would remove
    // the pointer from the screen.
    if (!cursor)
        cursor = ::LoadCursor(nullptr, IDC_ARROW);
    ::SetCursor(cursor);
    return true;
}

std::vector<CString> CSceneInput::GetRecentlyHiddenItems() const
{
    std::vector<CString> items;
    const std::vector<CObjManNode*>& hidden = m_view.m_doc.GetRecentlyHidden();
    // Walks from the end of the document's list, so row 0 of the menu is the last entry. With 14
    // entries the rows show entries 13 down to 4.
    for (auto it = hidden.rbegin();
         it != hidden.rend() && static_cast<int>(items.size()) < kRecentlyHiddenShown; ++it)
        items.push_back((*it)->GetName());
    // The submenu gets at least one row, so the returned vector is never empty.
    if (items.empty())
        items.emplace_back("Empty");
    return items;
}

// ---- Drags ---------------------------------------------------------------------------------

void CSceneInput::StopDrag(const CPoint* point)
{
    // Ends a press whether or not it became a drag. With a point the tool finishes there and the
    // change is recorded; with null the tool is cancelled and the pending history entry is
    // dropped. The active tool is forgotten either way.
    if (m_view.m_buttonCaptured)
    {
        m_view.m_buttonCaptured = 0;
        // Another window may have taken the capture in the meantime, and releasing it then would
        // break that window's own drag.
        if (CWnd::GetCapture() == &m_view)
            ::ReleaseCapture();
    }
    if (m_view.m_dragActive)
    {
        // A press without movement never sets this flag, so a plain click calls neither End nor
        // Cancel and records nothing.
        m_view.m_dragActive = false;
        if (point)
        {
            if (m_view.m_activeTool)
                m_view.m_activeTool->End(point->x, point->y);
            m_view.m_panTool->UpdateScrollBars();
            m_view.EndRecordedChange();
        }
        else
        {
            if (m_view.m_activeTool)
                m_view.m_activeTool->Cancel();
            m_view.m_panTool->UpdateScrollBars();
            m_view.m_history.DropPending();
        }
    }
    // Cleared after End or Cancel, which still need it. The next drag chooses its tool afresh in
    // MoveWithButton.
    m_view.m_activeTool = nullptr;
    if (m_view.GetSafeHwnd())
        m_view.Invalidate();
}

void CSceneInput::OnCancelMode()
{
    StopDrag(nullptr);
}

void CSceneInput::OnLButtonDown(UINT /*flags*/, CPoint point)
{
    // The picks of the previous press are dropped before the mode is looked at, so a double click
    // in a mode that does not pick finds no object to act on.
    m_view.m_clickedPicks = {};
    m_view.m_pressPoint = point;
    if (m_view.m_mode == CPlot3DViewScene::kModeScreenshot)
    {
        m_view.m_area.OnButtonDown(point);
        if (m_view.GetSafeHwnd())
            m_view.Invalidate();
    }
    else if (m_view.m_mode == CPlot3DViewScene::kModeSelect &&
             (m_view.m_labelDrag = m_view.m_markUpDrawer.FindMarkUpAt(point)) != nullptr)
    {
        // A mark-up's handle (or the whole of it) follows the pointer as one change.
        m_view.m_doc.SetCurrentObject(m_view.m_labelDrag);
        // The state change is opened only when the mark-up accepts the drag, and OnLButtonUp
        // closes it. After a refusal the null pointer makes the button release take the ordinary
        // path, which closes nothing.
        if (m_view.m_labelDrag->BeginHandleDrag(point))
            m_view.m_doc.BeginStateChange(CPlot3DDoc::partLabels);
        else
            m_view.m_labelDrag = nullptr;
    }
    else if (m_view.m_mode == CPlot3DViewScene::kModeSelect)
    {
        // A press on empty space keeps this true with a null node, which clears the current
        // object.
        bool mayChange = true;
        CObjManNode* node = nullptr;
        if (m_view.PickAt(point.x, point.y, m_view.m_clickedPicks))
        {
            const void* object = m_view.m_clickedPicks.object;
            // An extremum marker is left for the double click: returning here keeps its pick in
            // m_clickedPicks, but leaves the current object alone and takes no capture, so no drag
            // starts.
            if (m_view.GetExtremumMarkerIndex(object) >= 0)
                return;
            // The 3-D cursor belongs to the current object, which is also the cursor tool's
            // target. Changing the selection here would take the target away just before the drag
            // begins.
            if (object == m_view.m_cursor.get())
                mayChange = false;
            else if (m_view.m_clickedPicks.kind == CPlot3DViewScene::kPickVertex)
            {
                // A snap point: it becomes the measure's second point.
                m_view.m_doc.GetDistanceMeasure().SetPoint(*static_cast<const CVertex*>(object));
                mayChange = false;
            }
            else if (m_view.m_clickedPicks.kind == CPlot3DViewScene::kPickNode)
                node = const_cast<CObjManNode*>(static_cast<const CObjManNode*>(object));
            else
                node = NodeOfPick(object, m_view);
        }
        if (mayChange)
            m_view.m_doc.SetCurrentObject(node);
    }
    // No tool starts yet. The first move away from m_pressPoint does that in MoveWithButton, and
    // the capture keeps moves and the button release coming when the pointer leaves the window.
    m_view.m_buttonCaptured = 1;
    m_view.SetCapture();
}

void CSceneInput::OnMButtonDown(UINT /*flags*/, CPoint point)
{
    m_view.m_clickedPicks = {};
    m_view.m_pressPoint = point;
    // Set before SetModeCursor below, which shows the held hand in rotate mode only when this flag
    // is set.
    m_view.m_buttonCaptured = 1;
    m_view.SetCapture();
    SetModeCursor();
}

void CSceneInput::OnMouseMove(UINT flags, CPoint point)
{
    MoveWithButton(flags, point);
    // While an area is being dragged out there is no need for a snap point, so the pick is
    // skipped.
    if (m_view.m_buttonCaptured && m_view.m_mode == CPlot3DViewScene::kModeScreenshot)
        return;
    // A failing pick never disturbs the view: the highlight goes.
    try
    {
        // A repaint is requested only when the highlighted vertex changed, because moves arrive
        // far more often than the highlight changes.
        if (UpdateHoverVertex(point) && m_view.GetSafeHwnd())
            m_view.Invalidate();
    }
    catch (...)
    {
        m_view.m_highlightedVertex = -1;
        m_view.m_hoveredPicks = {};
    }
}

// The order of the tests sets the priority: a mark-up drag first, then the screenshot area, then a
// tool already running, and last the start of a new drag. Without a captured button nothing
// happens.
void CSceneInput::MoveWithButton(UINT flags, CPoint point)
{
    if (m_view.m_buttonCaptured && m_view.m_labelDrag)
    {
        m_view.m_labelDrag->DragHandle(m_view.m_pressPoint, point);
        if (m_view.GetSafeHwnd())
            m_view.Invalidate();
        return;
    }
    if (m_view.m_buttonCaptured)
    {
        if (m_view.m_mode == CPlot3DViewScene::kModeScreenshot)
        {
            m_view.m_area.OnMouseMove(m_view.m_pressPoint, point);
            if (m_view.GetSafeHwnd())
                m_view.Invalidate();
            return;
        }
        // Once a drag runs, its tool stays fixed, so pressing or releasing Ctrl on the way does
        // not switch between rotating and panning.
        if (m_view.m_dragActive)
        {
            if (m_view.m_activeTool)
                m_view.m_activeTool->Drag(point.x, point.y);
            m_view.m_panTool->UpdateScrollBars();
            if (m_view.GetSafeHwnd())
                m_view.Invalidate();
        }
        else if (point != m_view.m_pressPoint)
        {
            TDragValue* tool = GetDragTool(flags);
            // The camera state is taken before Begin and the first Drag, since it is what undo
            // returns to. Taken later it would already contain part of the movement.
            std::unique_ptr<C3DViewState> before = m_view.CreateViewState();
            // Begin gets the press point and not the present one, so the distance covered before
            // the drag was recognised is not lost; the Drag call below then catches up.
            if (tool && tool->Begin(m_view.m_pressPoint.x, m_view.m_pressPoint.y, flags))
            {
                m_view.m_dragActive = true;
                // Only the camera's tools move the camera: a section or cursor drag records its
                // own change in the document, and an unchanged camera would be an undo step
                // that does nothing.
                if (IsCameraTool(tool))
                    m_view.m_history.SetPending(std::move(before));
                m_view.m_activeTool = tool;
                tool->Drag(point.x, point.y);
                m_view.m_panTool->UpdateScrollBars();
                if (m_view.GetSafeHwnd())
                    m_view.Invalidate();
            }
            else
                StopDrag(nullptr);
        }
    }
}

void CSceneInput::OnLButtonUp(UINT /*flags*/, CPoint point)
{
    if (m_view.m_labelDrag)
    {
        // The mark-up is brought to the release point before its drag ends, because the last move
        // message may have reported an earlier position.
        m_view.m_labelDrag->DragHandle(m_view.m_pressPoint, point);
        m_view.m_labelDrag->EndHandleDrag();
        // Cleared before the views are told and the change is closed, so anything those calls
        // trigger in this view no longer sees a mark-up drag under way.
        m_view.m_labelDrag = nullptr;
        m_view.m_doc.NotifyViews(nullptr, CPlot3DDoc::hintLabels);
        m_view.m_doc.EndStateChange();
        // Only the capture is left to release here: MoveWithButton returns early for a mark-up, so
        // this press started no tool, and null commits no camera change.
        StopDrag(nullptr);
        if (m_view.GetSafeHwnd())
            m_view.Invalidate();
        return;
    }
    if (m_view.m_mode == CPlot3DViewScene::kModeScreenshot)
    {
        if (m_view.m_buttonCaptured)
            StopDrag(&point);
        m_view.m_area.OnButtonUp();
        if (m_view.GetSafeHwnd())
            m_view.Invalidate();
        return;
    }
    if (m_view.m_buttonCaptured)
        StopDrag(&point);
}

void CSceneInput::OnMButtonUp(UINT /*flags*/, CPoint point)
{
    if (m_view.m_buttonCaptured)
        StopDrag(&point);
    // After StopDrag has cleared m_buttonCaptured, so rotate mode goes back from the held hand to
    // the idle one.
    SetModeCursor();
}

LRESULT CSceneInput::OnMButtonDownMessage(WPARAM wParam, LPARAM lParam)
{
    // The coordinates are signed 16-bit halves. With the mouse captured they can be negative:
    // 0xFFF6 must become -10, not 65526.
    OnMButtonDown(static_cast<UINT>(wParam),
                  CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
    return 0;
}

LRESULT CSceneInput::OnMButtonUpMessage(WPARAM wParam, LPARAM lParam)
{
    OnMButtonUp(static_cast<UINT>(wParam),
                CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
    return 0;
}

// ---- Wheel ---------------------------------------------------------------------------------

LRESULT CSceneInput::OnMouseWheelMessage(WPARAM wParam, LPARAM lParam)
{
    // The high half of wParam is the signed wheel movement, so 0xFF88 is -120. Unlike the button
    // messages, the wheel message gives its position in screen coordinates.
    return OnMouseWheel(
        LOWORD(wParam), static_cast<short>(HIWORD(wParam)),
        CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
}

// Keeps the place under the pointer still while zooming: the view is shifted by the pointer's
// offset from the centre, scaled, and shifted back by the same pixels at the new scale.
BOOL CSceneInput::OnMouseWheel(UINT /*flags*/, short delta, CPoint screenPoint)
{
    CPoint point = screenPoint;
    m_view.ScreenToClient(&point);
    const int dx = point.x - m_view.m_clientWidth / 2;
    const int dy = point.y - m_view.m_clientHeight / 2;
    int rotation = delta;
    if (m_view.GetSettings().m_bReverseMouseWheel)
        rotation = -rotation;
    // The shifts and the zoom sit inside one recorded change, so undo takes them back together and
    // not one at a time.
    m_view.BeginRecordedChange();
    m_view.m_panTool->ShiftByPixels(-dx, -dy);
    // One notch of 120 gives 4 * 120 / 120 = 4 steps. The division is in integers, so a fine
    // wheel's delta of 30 gives 1 step and a delta of 20 gives 0.
    m_view.m_zoomTool->SetZoom(m_view.m_zoomTool->GetZoom() *
                               TDragZoom::StepFactor(4 * rotation / 120));
    m_view.m_panTool->ShiftByPixels(dx, dy);
    m_view.m_panTool->UpdateScrollBars();
    m_view.EndRecordedChange();
    if (m_view.GetSafeHwnd())
        m_view.Invalidate();
    return TRUE;
}

// ---- Cursor, double click, context menu ----------------------------------------------------

BOOL CSceneInput::OnSetCursor(CWnd* wnd, UINT hitTest, UINT /*message*/)
{
    if (m_view.m_mode == CPlot3DViewScene::kModeScreenshot)
    {
        if (m_view.m_area.state == TAreaSelection::kNone ||
            m_view.m_area.state == TAreaSelection::kHidden)
        {
            ::SetCursor(LoadResourceCursor(kAreaCursor));
            return TRUE;
        }
        if (!m_view.m_area.OnSetCursor(&m_view, hitTest))
            ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        return TRUE;
    }
    // Returning FALSE lets the default handling choose the cursor for scroll bars and borders,
    // which are not the client area.
    if (wnd == &m_view && static_cast<LRESULT>(hitTest) == HTCLIENT && SetModeCursor())
        return TRUE;
    return FALSE;
}

void CSceneInput::OnLButtonDblClk(UINT flags, CPoint point)
{
    if (m_view.m_mode == CPlot3DViewScene::kModeScreenshot)
    {
        if (!m_view.m_area.IsEmpty() && m_view.m_area.GetRect().PtInRect(point))
        {
            // The area frame is hidden and the window repainted at once with UpdateWindow before
            // the copy; Invalidate alone would leave the repaint waiting until after it.
            m_view.m_area.Hide();
            if (m_view.GetSafeHwnd())
            {
                m_view.Invalidate();
                m_view.UpdateWindow();
            }
            (void)m_view.m_pictures.CopyAreaToClipboard();
        }
        return;
    }
    // Windows sends this message in place of the second press, so the object is the one
    // OnLButtonDown picked at the first press and no new pick is made.
    const void* object = m_view.m_clickedPicks.object;
    if (!object)
        return;
    if (const int marker = m_view.GetExtremumMarkerIndex(object); marker >= 0)
    {
        // Marker 0 stands at the minimum, 1 at the maximum.
        CUnitsTable& units =
            m_view.m_env.units ? *m_view.m_env.units : m_view.m_doc.GetBuiltInUnits();
        CExtremumInfoDlg dialog(&m_view.m_doc, units, &m_view);
        (void)dialog.ShowFor(m_view.GetPaletteVariable(), marker == 1);
        return;
    }
    CObjManNode* node = NodeOfPick(object, m_view);
    if (!node)
        return;
    // Tested before the mode, so hiding with Ctrl is not tied to select mode, unlike the actions
    // further down.
    if (flags & MK_CONTROL)
    {
        // The outermost collapsed ancestor stands for the node in the tree.
        CObjManNode* shown = node;
        // The walk does not stop at the first match, so the last one found wins: with a collapsed
        // group inside another collapsed group, the outer one is toggled.
        for (CObjManNode* up = node->GetParent(); up; up = up->GetParent())
            if (up->HasFlags(CObjManNode::kCollapsed))
                shown = up;
        (void)m_view.m_doc.ToggleObjectHidden(shown);
        return;
    }
    if (m_view.m_mode != CPlot3DViewScene::kModeSelect)
        return;
    if (dynamic_cast<CObjManSection*>(node))
    {
        if (m_view.m_env.postMainCommand)
            m_view.m_env.postMainCommand(kSectionBarCommand);
        else if (CWnd* main = AfxGetMainWnd())
            main->SendMessage(WM_COMMAND, kSectionBarCommand);
    }
    else if (dynamic_cast<CObjManComp*>(node))
    {
        // A pattern of seeds laid on the component (just in front of a flat one's face).
        CUnitsTable& units =
            m_view.m_env.units ? *m_view.m_env.units : m_view.m_doc.GetBuiltInUnits();
        CStreamlinePatternDlg dialog(m_view.m_doc, units, node, &m_view);
        (void)dialog.DoModal();
    }
}

void CSceneInput::OnRButtonDown(UINT /*flags*/, CPoint point)
{
    // Kept before anything can return, because InsertMarkup places a new mark-up at this point
    // when the menu command runs.
    m_view.m_markupPoint = point;
    // No menu opens during a drag, since its own mouse tracking would take the capture away from
    // it.
    if (m_view.m_buttonCaptured)
        return;
    CMenu popup;
    popup.CreatePopupMenu();
    if (const auto data = CResourceStore::Find(kContextMenus))
    {
        const std::vector<TMenuNode> menus = ParseMenuResource(*data, kContextMenus);
        for (const TMenuNode& menu : menus)
        {
            if (menu.text.str() != kScenePopup)
                continue;
            for (const TMenuNode& item : menu.items)
            {
                if (item.separator)
                    popup.AppendMenu(MF_SEPARATOR);
                else if (!item.IsPopup())
                    popup.AppendMenu(MF_STRING, item.id, item.text.GetString());
                else
                {
                    CMenu sub;
                    sub.CreatePopupMenu();
                    // The submenu is recognised by the command of its first item, not by its text,
                    // and its rows are then replaced with the names from the document.
                    const bool recentlyHidden =
                        !item.items.empty() && item.items.front().id == kUnhideRecentFirstCommand;
                    if (recentlyHidden)
                    {
                        const std::vector<CString> names = GetRecentlyHiddenItems();
                        for (std::size_t i = 0; i < names.size(); ++i)
                            sub.AppendMenu(MF_STRING, kUnhideRecentFirstCommand + i,
                                           names[i].GetString());
                    }
                    else
                        for (const TMenuNode& subItem : item.items)
                            sub.AppendMenu(MF_STRING, subItem.id, subItem.text.GetString());
                    popup.AppendMenu(MF_POPUP, sub, item.text.GetString());
                }
            }
        }
    }
    // The pick is refreshed before the menu is shown, so a command that runs from it finds the
    // object under the right click and not that of an earlier press.
    m_view.m_clickedPicks = {};
    (void)m_view.PickAt(point.x, point.y, m_view.m_clickedPicks);
    CPoint screen = point;
    m_view.ClientToScreen(&screen);
    // TPM_RETURNCMD makes the call return the chosen command instead of sending it; 0 means the
    // menu was closed without a choice.
    const auto chosen = static_cast<UINT>(
        popup.TrackPopupMenu(TPM_LEFTBUTTON | TPM_RETURNCMD, screen.x, screen.y, &m_view));
    if (chosen == 0)
        return;
    // The view's own commands act on the place clicked; the rest are the main frame's.
    if (chosen >= kUnhideRecentFirstCommand && chosen <= kUnhideRecentLastCommand)
        OnUnhideRecent(chosen);
    else if (m_view.RunCommand(chosen))
        return;
    else if (m_view.m_env.postMainCommand)
        m_view.m_env.postMainCommand(chosen);
    else if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_COMMAND, chosen);
}

void CSceneInput::OnUnhideRecent(UINT id)
{
    // Row 0 is the last entry of the document's list, the reverse order GetRecentlyHiddenItems
    // uses, so the index counts back from the end.
    m_view.m_doc.UnhideRecent(static_cast<int>(id - kUnhideRecentFirstCommand));
}

// ---- Keys ----------------------------------------------------------------------------------

void CSceneInput::OnKeyDown(UINT key, UINT /*repeat*/, UINT flags)
{
    // Escape during a press cancels the drag and must be tested first; further down the same key
    // would clear the current object.
    if (m_view.m_buttonCaptured && key == VK_ESCAPE)
    {
        StopDrag(nullptr);
        return;
    }
    if (key == VK_SPACE)
    {
        // Bit 14 of the key data: the key was down already (a repeat).
        if (m_view.m_buttonCaptured || (flags & 0x4000))
            return;
        if (m_view.m_mode == CPlot3DViewScene::kModeZoom ||
            m_view.m_mode == CPlot3DViewScene::kModeSelect)
        {
            // Space switches the mode for as long as it is held: zoom and select go to rotate,
            // rotate goes to zoom. OnKeyUp returns to the mode saved here, so a key repeat must
            // not overwrite it.
            m_view.m_savedMode = m_view.m_mode;
            m_view.m_mode = CPlot3DViewScene::kModeRotate;
        }
        else if (m_view.m_mode == CPlot3DViewScene::kModeRotate)
        {
            m_view.m_savedMode = m_view.m_mode;
            m_view.m_mode = CPlot3DViewScene::kModeZoom;
        }
        SetModeCursor();
        return;
    }
    // This mode returns in every case, so the tree keys below cannot change the selection while an
    // area is being edited.
    if (m_view.m_mode == CPlot3DViewScene::kModeScreenshot)
    {
        m_view.m_area.OnKey(key);
        if (m_view.GetSafeHwnd())
            m_view.Invalidate();
        SetModeCursor();
        if (key == VK_RETURN && !m_view.m_area.IsEmpty())
        {
            m_view.m_area.Hide();
            if (m_view.GetSafeHwnd())
            {
                m_view.Invalidate();
                m_view.UpdateWindow();
            }
            (void)m_view.m_pictures.CopyAreaToClipboard();
        }
        return;
    }
    if (TDragValue* tool = GetDragTool(0))
    {
        const bool camera = IsCameraTool(tool);
        // The state before the key has to be taken before it is known whether the tool uses the
        // key; if it does not, the pending entry is dropped again below.
        if (camera)
            m_view.BeginRecordedChange();
        const bool handled = tool->OnKey(key, GetDragKeyFlags());
        if (camera)
        {
            if (handled)
                m_view.EndRecordedChange();
            else
                m_view.m_history.DropPending();
        }
        // A key the tool does not use goes on to the tree commands, so a selected section can be
        // moved by keys and still be deleted.
        if (handled)
        {
            if (m_view.GetSafeHwnd())
                m_view.Invalidate();
            return;
        }
    }
    const bool shift = GetKeyState(static_cast<int>(VK_SHIFT)) < 0;
    switch (key)
    {
    case VK_TAB:
        (void)(shift ? m_view.m_doc.SelectPreviousSibling() : m_view.m_doc.SelectNextSibling());
        break;
    case VK_ESCAPE:
        m_view.m_doc.SetCurrentObject(nullptr);
        break;
    case VK_PRIOR:
        (void)m_view.m_doc.SelectParent();
        break;
    case VK_NEXT:
        (void)m_view.m_doc.SelectFirstChild();
        break;
    case VK_INSERT:
    {
        CObjManNode* current = m_view.m_doc.GetCurrentObject();
        CObjManGroup* sections = m_view.m_doc.GetSections();
        // The group is compared only when there is a current object, since two null pointers would
        // otherwise match and Insert would create a section with nothing selected.
        if (dynamic_cast<CObjManSection*>(current) || (current && current == sections))
            (void)m_view.m_doc.GetSectionPart().CreateSection(nullptr, true, nullptr, nullptr);
        else if (dynamic_cast<CObjManStreamtrace*>(current) ||
                 dynamic_cast<CObjManGroupStreamtrace*>(current))
            (void)m_view.m_doc.GetStreamlinePart()
                .OnCreateStreamline(); // beside it, or in the group
        break;
    }
    case VK_DELETE:
    {
        CObjManNode* current = m_view.m_doc.GetCurrentObject();
        CObjManGroup* sections = m_view.m_doc.GetSections();
        if (auto* section = dynamic_cast<CObjManSection*>(current))
            m_view.m_doc.GetSectionPart().DeleteSection(section);
        else if (current && current == sections)
            m_view.m_doc.GetSectionPart().DeleteAllSections(sections);
        else if (auto* probe = dynamic_cast<CObjManProbe*>(current))
            m_view.m_doc.GetSectionPart().DeleteProbe(probe);
        else if (auto* line = dynamic_cast<CObjManStreamtrace*>(current))
            m_view.m_doc.GetStreamlinePart().DeleteStreamline(line);
        else if (auto* group = dynamic_cast<CObjManGroupStreamtrace*>(current))
        {
            // "Streamlines" itself stays; a group below it goes with its streamlines.
            if (group == m_view.m_doc.GetStreamlines())
                m_view.m_doc.GetStreamlinePart().DeleteStreamlineGroup(group);
            else
                m_view.m_doc.GetStreamlinePart().RemoveStreamlineGroup(group);
        }
        break;
    }
    default:
        break;
    }
}

void CSceneInput::OnKeyUp(UINT key, UINT /*repeat*/, UINT /*flags*/)
{
    // The mode is left alone while a drag is running.
    if (key != VK_SPACE || m_view.m_dragActive)
        return;
    if (m_view.m_savedMode != CPlot3DViewScene::kModeScreenshot)
        m_view.m_mode = m_view.m_savedMode;
    SetModeCursor();
}

void CSceneInput::OnSysKeyDown(UINT key, UINT /*repeat*/, UINT /*flags*/)
{
    // Shift+F10 is the keyboard's way to the context menu. With no pointer position to use, the
    // menu opens at the client area's top left corner and picks there.
    if (key == VK_F10 && GetKeyState(static_cast<int>(VK_SHIFT)) < 0)
        OnRButtonDown(0, CPoint(0, 0));
}

// ---- Scroll bars ---------------------------------------------------------------------------

void CSceneInput::OnHScroll(UINT code, UINT /*position*/, CWnd* /*bar*/)
{
    OnScrollBar(SB_HORZ, code);
}

void CSceneInput::OnVScroll(UINT code, UINT /*position*/, CWnd* /*bar*/)
{
    OnScrollBar(SB_VERT, code);
}

// Turns a scroll code into a position within the bar's range. With a range of 0 to 1000 and a page
// of 200, a line moves 20, a page 200, and the end is 800. The line, page and end codes have the
// same values for both bars.
int CSceneInput::GetNewScrollPos(int bar, UINT code)
{
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    if (!m_view.GetScrollInfo(bar, &info))
        return 0;
    const int page = static_cast<int>(info.nPage);
    int position = info.nPos;
    switch (code)
    {
    case SB_LINEUP:
        // Integer division: a page under 10 gives a line step of 0.
        position -= page / 10;
        break;
    case SB_LINEDOWN:
        position += page / 10;
        break;
    case SB_PAGEUP:
        position -= page;
        break;
    case SB_PAGEDOWN:
        position += page;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // The position in the scroll message has just 16 bits, which is why the handlers ignore it
        // and the full tracking position is read from the bar.
        position = info.nTrackPos;
        break;
    case SB_TOP:
        position = info.nMin;
        break;
    case SB_BOTTOM:
        position = info.nMax - page;
        break;
    default:
        break;
    }
    // A page wider than the range leaves the minimum alone.
    return std::max(info.nMin, std::min(position, info.nMax - page));
}

// Reads the bar first to make sure it exists: GetNewScrollPos answers 0 on failure, which could
// not be told from a real position.
void CSceneInput::OnScrollBar(int bar, UINT code)
{
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    if (!m_view.GetScrollInfo(bar, &info))
        return;
    const int position = GetNewScrollPos(bar, code);
    if (bar == SB_HORZ)
        m_view.m_panTool->SetFromHorzScroll(position);
    else
        m_view.m_panTool->SetFromVertScroll(position);
    if (code != SB_THUMBTRACK)
    {
        m_view.m_history.SetPending(m_view.CreateViewState());
        m_view.m_panTool->UpdateScrollBars();
        if (m_view.m_history.Commit())
            m_view.m_doc.GetHistoryPart().PushUndoStep(CPlotUndoSteps::step3DView);
    }
    if (m_view.GetSafeHwnd())
        m_view.Invalidate();
}

void CSceneInput::SetMeasureMode(bool on)
{
    m_view.m_measureMode = on;
    if (!on)
    {
        // Leaving the mode drops the highlight and its pick at once instead of waiting for the
        // next mouse move.
        m_view.m_highlightedVertex = -1;
        m_view.m_hoveredPicks = {};
    }
    if (m_view.GetSafeHwnd())
        m_view.Invalidate();
}

// Returns whether the highlight changed, not whether a vertex was found: moving from vertex 5 to
// empty space gives true, and staying on vertex 5 gives false.
bool CSceneInput::UpdateHoverVertex(CPoint point)
{
    const int before = m_view.m_highlightedVertex;
    if (!m_view.m_measureMode)
        m_view.m_highlightedVertex = -1;
    else if (m_view.PickAt(point.x, point.y, m_view.m_hoveredPicks) &&
             m_view.m_hoveredPicks.kind == CPlot3DViewScene::kPickVertex)
        m_view.m_highlightedVertex =
            static_cast<const CVertex*>(m_view.m_hoveredPicks.object)->m_index;
    else
        m_view.m_highlightedVertex = -1;
    return m_view.m_highlightedVertex != before;
}

CObjManLabel* CSceneInput::InsertMarkup(int kind)
{
    constexpr int kLift = 160;
    // The stored point may lie outside a window that has since become smaller; such a point is
    // replaced. PtInRect leaves out the right and bottom edges.
    if (!CRect(0, 0, m_view.m_clientWidth, m_view.m_clientHeight).PtInRect(m_view.m_markupPoint))
    {
        m_view.m_markupPoint = {m_view.m_clientWidth / 2, m_view.m_clientHeight / 2};
        // Raised only when that stays inside the window: a height of 600 gives 300 and then 140,
        // while a height of 300 keeps 150.
        if (m_view.m_markupPoint.y > kLift)
            m_view.m_markupPoint.y -= kLift;
    }
    CObjManLabel* label = m_view.m_doc.AddMarkUpLabel(m_view.m_markupPoint, kind);
    if (!label)
        return nullptr;
    // A text needs its content from the dialog first. If that is cancelled, the label already
    // added is deleted again and the caller gets null.
    if (kind == CObjManLabel::kText && !EditProperties(*label, &m_view))
    {
        m_view.m_doc.DeleteLabel(label);
        return nullptr;
    }
    m_view.m_doc.NotifyViews(nullptr, CPlot3DDoc::hintLabels);
    return label;
}
