// CPlot3DViewScene: the mouse and the keyboard. The mode and the buttons choose a drag tool;
// a press in select mode picks the object to make current; the wheel zooms about the pointer;
// the context menu offers the recently hidden objects; keys drive the tools and walk the tree.
// Every finished camera change becomes an entry of the view's history and an undo step. The
// measure mode picks the snap point under the pointer; mark-ups go in at the menu's point.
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
constexpr const char* kScenePopup = "3D Window";
// OnRButtonDown numbers the names upward from kUnhideRecentFirstCommand, so ten names take the ids
// first to first + 9. A larger limit must still end at or before kUnhideRecentLastCommand, because
// ids past that are not routed to OnUnhideRecent.
constexpr int kRecentlyHiddenShown = 10;
/// The mode cursors: zoom, and rotate idle and held. The program's cursor pictures share one
/// set of numbers with the modeller, whose 126 and 127 are other pictures: the hands stand in.
constexpr UINT kZoomCursor = 124;
constexpr UINT kRotateCursor = 141;
constexpr UINT kRotateHeldCursor = 142;
// Shown in screenshot mode while no area is on display, that is while its state is kNone or
// kHidden.
constexpr UINT kAreaCursor = 478;

/// The node a picked object stands for: a component's or a section's node; null for anything
/// else until the other scene objects take part in picking.
CObjManNode* NodeOfPick(const void* object, const CPlot3DViewScene& view)
{
    // The pick is an untyped pointer, so it is compared by address and not dereferenced. A pick of
    // another type simply matches neither list.
    for (const std::unique_ptr<CSceneComponent>& component : view.GetComponents())
        if (component.get() == object)
            return const_cast<CObjManComp*>(component->GetNode());
    for (const std::unique_ptr<CSceneSection>& section : view.GetSectionObjects())
        if (section.get() == object)
            return section->GetNode();
    return nullptr;
}
} // namespace

// ---- Tools and targets ---------------------------------------------------------------------

void CPlot3DViewScene::SetMode(int mode)
{
    // Both members change together because releasing Space copies m_savedMode back into m_mode. If
    // the old value stayed there, the next release of Space would undo this choice.
    m_mode = m_savedMode = mode;
    if (GetSafeHwnd())
        Invalidate();
}

// Picks the tool by priority. The middle button comes before the mode: with Ctrl it pans, alone it
// rotates. In select mode a cursor target wins over a section. Null means that nothing can be
// dragged. OnKeyDown passes 0 to get the mode's own tool, as no button is involved there.
TDragValue* CPlot3DViewScene::GetDragTool(UINT keyFlags) const
{
    if (keyFlags & MK_MBUTTON)
        return (keyFlags & MK_CONTROL) ? static_cast<TDragValue*>(m_panTool.get())
                                       : m_rotationTool.get();
    switch (m_mode)
    {
    case kModeZoom:
        return m_zoomTool.get();
    case kModeRotate:
        return m_rotationTool.get();
    case kModeSelect:
        if (m_cursorTool->GetTarget())
            return m_cursorTool.get();
        if (m_sectionTool->GetSection())
            return m_sectionTool.get();
        return nullptr;
    default:
        return nullptr;
    }
}

// Compares by identity with the three tools that move the camera. MoveWithButton and OnKeyDown use
// the answer to decide whether a change belongs in the view's history; a camera tool added later
// has to be listed here too, or its changes are not recorded there.
bool CPlot3DViewScene::IsCameraTool(const TDragValue* tool) const
{
    return tool == m_zoomTool.get() || tool == m_panTool.get() || tool == m_rotationTool.get();
}

// Points the section and cursor tools at the document's current object, which is what GetDragTool
// then tests in select mode. The section tool receives a raw pointer to an object that m_sections
// owns, so this has to run again when the current object or the set of sections changes.
void CPlot3DViewScene::UpdateDragTargets()
{
    // Cleared first, so the tool ends without a target when the current object is not a section or
    // has no matching scene object with a section behind it.
    m_sectionTool->SetSection(nullptr);
    if (const auto* node = dynamic_cast<const CObjManSection*>(m_doc.GetCurrentObject()))
        for (const std::unique_ptr<CSceneSection>& section : m_sections)
            if (section->GetNode() == node && section->GetSection())
                m_sectionTool->SetSection(section.get());
    (void)m_cursorTool->SetTarget(m_doc.GetCurrentObject());
}

bool CPlot3DViewScene::GetPressedCursorHandle(TCursorDragLine& line) const
{
    // The null test comes first: without it, a press on nothing would equal an m_cursor that is
    // itself null, and the call below would go through a null pointer.
    if (!m_clickedPicks.object || m_clickedPicks.object != m_cursor.get())
        return false;
    return m_cursor->ResolveHandle(
        std::span<const std::uint32_t>(m_clickedPicks.names,
                                       static_cast<std::size_t>(m_clickedPicks.nameCount)),
        line);
}

// Rebuilds the drag's matrices in the GL context and copies them out. The modelview is pushed and
// popped around the work, so its old value survives, while the projection set here stays in force.
// False means that there was no usable context and matrices was not filled.
bool CPlot3DViewScene::CaptureDragMatrices(TGLMatrices& matrices)
{
    if (!HasContext() || !m_drawable.MakeCurrent())
        return false;
    SetProjection(m_clientWidth, m_clientHeight, m_pixelAspect, GetSettings().m_projection);
    // Selected explicitly, so that the push and the pop act on the modelview stack whichever mode
    // SetProjection left active.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // GL applies the last multiplied matrix to a point first. The scene is therefore turned about
    // its own origin and then moved 8 units away from the eye; with the two calls swapped it would
    // swing around the eye.
    glTranslated(0, 0, -8);
    m_rotationTool->MultMatrix();
    // Must come before glPopMatrix, which throws away the matrix just built.
    matrices.Capture();
    glPopMatrix();
    return true;
}

// Reads one depth value from the current GL read buffer. The row counts from the bottom edge, as
// glReadPixels expects, so a caller with a client y from the top has to flip it first. Without a
// context the result is 1, the far end of the default depth range, which reads like empty
// background.
float CPlot3DViewScene::ReadDepth(int x, int row)
{
    GLfloat depth = 1.0f;
    if (!HasContext() || !m_drawable.MakeCurrent())
        return depth;
    glReadPixels(x, row, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    return depth;
}

// Returns false for a mode without a cursor of its own, such as the screenshot mode, so that
// OnSetCursor can report the message as not handled. The rotate cursor depends on
// m_buttonCaptured, so the button handlers update that flag before they call this.
bool CPlot3DViewScene::SetModeCursor()
{
    HCURSOR cursor = nullptr;
    switch (m_mode)
    {
    case kModeZoom:
        cursor = LoadResourceCursor(kZoomCursor);
        break;
    case kModeRotate:
        cursor = LoadResourceCursor(m_buttonCaptured ? kRotateHeldCursor : kRotateCursor);
        break;
    case kModeSelect:
        cursor = ::LoadCursor(nullptr, IDC_ARROW);
        break;
    default:
        return false;
    }
    // A picture that fails to load falls back to the arrow, because SetCursor with null would hide
    // the pointer.
    if (!cursor)
        cursor = ::LoadCursor(nullptr, IDC_ARROW);
    ::SetCursor(cursor);
    return true;
}

// Walks the document's list from its end, so a name's index counts backwards from the last entry.
// With A, B, C in the list the result is C, B, A, and choosing B sends the first id + 1, which
// OnUnhideRecent turns into index 1. Both sides must keep this order.
std::vector<CString> CPlot3DViewScene::GetRecentlyHiddenItems() const
{
    std::vector<CString> items;
    const std::vector<CObjManNode*>& hidden = m_doc.GetRecentlyHidden();
    for (auto it = hidden.rbegin();
         it != hidden.rend() && static_cast<int>(items.size()) < kRecentlyHiddenShown; ++it)
        items.push_back((*it)->GetName());
    // A placeholder keeps the submenu from being empty. It receives the first unhide id like a
    // real name would.
    if (items.empty())
        items.emplace_back("Empty");
    return items;
}

// ---- Drags ---------------------------------------------------------------------------------

void CPlot3DViewScene::StopDrag(const CPoint* point)
{
    if (m_buttonCaptured)
    {
        // The capture is released only if this window still holds it, since another window may
        // have taken it in the meantime.
        m_buttonCaptured = 0;
        if (CWnd::GetCapture() == this)
            ::ReleaseCapture();
    }
    if (m_dragActive)
    {
        m_dragActive = false;
        if (point)
        {
            if (m_activeTool)
                m_activeTool->End(point->x, point->y);
            m_panTool->UpdateScrollBars();
            EndRecordedChange();
        }
        else
        {
            if (m_activeTool)
                m_activeTool->Cancel();
            m_panTool->UpdateScrollBars();
            m_history.DropPending();
        }
    }
    m_activeTool = nullptr;
    if (GetSafeHwnd())
        Invalidate();
}

void CPlot3DViewScene::OnCancelMode()
{
    StopDrag(nullptr);
}

// Decides what the press is about and then captures the mouse; the drag itself starts later, in
// MoveWithButton. In select mode mark-ups are tried before the GL pick, so a mark-up lying over a
// component gets the press. A press on empty space leaves node null and so clears the current
// object.
void CPlot3DViewScene::OnLButtonDown(UINT /*flags*/, CPoint point)
{
    m_clickedPicks = {};
    m_pressPoint = point;
    if (m_mode == kModeScreenshot)
    {
        m_area.OnButtonDown(point);
        if (GetSafeHwnd())
            Invalidate();
    }
    else if (m_mode == kModeSelect && (m_labelDrag = m_markUpDrawer.FindMarkUpAt(point)) != nullptr)
    {
        // A mark-up's handle (or the whole of it) follows the pointer as one change.
        m_doc.SetCurrentObject(m_labelDrag);
        // The state change opened here stays open during the drag and is closed by OnLButtonUp. If
        // the label refuses the drag, m_labelDrag goes back to null so that no change is closed
        // that was not opened.
        if (m_labelDrag->BeginHandleDrag(point))
            m_doc.BeginStateChange(CPlot3DDoc::partLabels);
        else
            m_labelDrag = nullptr;
    }
    else if (m_mode == kModeSelect)
    {
        bool mayChange = true;
        CObjManNode* node = nullptr;
        if (PickAt(point.x, point.y, m_clickedPicks))
        {
            const void* object = m_clickedPicks.object;
            // Returns without changing the current object or capturing the mouse. The pick stays
            // in m_clickedPicks, where OnLButtonDblClk finds it and opens the marker's dialog.
            if (GetExtremumMarkerIndex(object) >= 0)
                return;
            // Pressing the cursor must keep the current object, because the cursor tool's target
            // is taken from it; a change of selection would remove what is about to be dragged.
            if (object == m_cursor.get())
                mayChange = false;
            else if (m_clickedPicks.kind == kPickVertex)
            {
                // A snap point: it becomes the measure's second point.
                m_doc.GetDistanceMeasure().SetPoint(*static_cast<const CVertex*>(object));
                mayChange = false;
            }
            else if (m_clickedPicks.kind == kPickNode)
                node = const_cast<CObjManNode*>(static_cast<const CObjManNode*>(object));
            else
                node = NodeOfPick(object, *this);
        }
        if (mayChange)
            m_doc.SetCurrentObject(node);
    }
    m_buttonCaptured = 1;
    SetCapture();
}

void CPlot3DViewScene::OnMButtonDown(UINT /*flags*/, CPoint point)
{
    m_clickedPicks = {};
    m_pressPoint = point;
    m_buttonCaptured = 1;
    SetCapture();
    SetModeCursor();
}

// Handles the drag first and the hover highlight second, so the pick sees the view as the drag
// left it. While a screenshot area is being drawn the pick is skipped.
void CPlot3DViewScene::OnMouseMove(UINT flags, CPoint point)
{
    MoveWithButton(flags, point);
    if (m_buttonCaptured && m_mode == kModeScreenshot)
        return;
    // A failing pick never disturbs the view: the highlight goes.
    try
    {
        if (UpdateHoverVertex(point) && GetSafeHwnd())
            Invalidate();
    }
    catch (...)
    {
        m_highlightedVertex = -1;
        m_hoveredPicks = {};
    }
}

// Routes a move to the one thing being dragged: a mark-up, the screenshot area or a tool. For a
// tool, the first move away from the press point starts the drag, and later moves continue it with
// m_activeTool. The tool is chosen once, from the flags of that first move, so pressing or
// releasing Ctrl later does not switch between panning and rotating.
void CPlot3DViewScene::MoveWithButton(UINT flags, CPoint point)
{
    if (m_buttonCaptured && m_labelDrag)
    {
        m_labelDrag->DragHandle(m_pressPoint, point);
        if (GetSafeHwnd())
            Invalidate();
        return;
    }
    if (m_buttonCaptured)
    {
        if (m_mode == kModeScreenshot)
        {
            m_area.OnMouseMove(m_pressPoint, point);
            if (GetSafeHwnd())
                Invalidate();
            return;
        }
        if (m_dragActive)
        {
            if (m_activeTool)
                m_activeTool->Drag(point.x, point.y);
            m_panTool->UpdateScrollBars();
            if (GetSafeHwnd())
                Invalidate();
        }
        else if (point != m_pressPoint)
        {
            TDragValue* tool = GetDragTool(flags);
            // Taken before Begin, so that the history receives the camera as it was before the
            // tool could touch it.
            std::unique_ptr<C3DViewState> before = CreateViewState();
            if (tool && tool->Begin(m_pressPoint.x, m_pressPoint.y, flags))
            {
                m_dragActive = true;
                // Only the camera's tools move the camera: a section or cursor drag records its
                // own change in the document, and an unchanged camera would be an undo step
                // that does nothing.
                if (IsCameraTool(tool))
                    m_history.SetPending(std::move(before));
                m_activeTool = tool;
                // The tool began at the press point, so it is moved to the present point at once;
                // otherwise the distance covered by the first move would be missing until the next
                // one.
                tool->Drag(point.x, point.y);
                m_panTool->UpdateScrollBars();
                if (GetSafeHwnd())
                    Invalidate();
            }
            else
                StopDrag(nullptr);
        }
    }
}

// Finishes whichever drag the press began. A mark-up drag is applied to the release point,
// announced to the views and then closed as one document change.
void CPlot3DViewScene::OnLButtonUp(UINT /*flags*/, CPoint point)
{
    if (m_labelDrag)
    {
        m_labelDrag->DragHandle(m_pressPoint, point);
        m_labelDrag->EndHandleDrag();
        m_labelDrag = nullptr;
        m_doc.NotifyViews(nullptr, CPlot3DDoc::hintLabels);
        m_doc.EndStateChange();
        // A mark-up drag does not set m_dragActive, so this call only releases the capture; the
        // null point cancels nothing.
        StopDrag(nullptr);
        if (GetSafeHwnd())
            Invalidate();
        return;
    }
    if (m_mode == kModeScreenshot)
    {
        if (m_buttonCaptured)
            StopDrag(&point);
        m_area.OnButtonUp();
        if (GetSafeHwnd())
            Invalidate();
        return;
    }
    if (m_buttonCaptured)
        StopDrag(&point);
}

void CPlot3DViewScene::OnMButtonUp(UINT /*flags*/, CPoint point)
{
    if (m_buttonCaptured)
        StopDrag(&point);
    // Runs after StopDrag has cleared m_buttonCaptured, so in rotate mode the idle hand comes
    // back.
    SetModeCursor();
}

// The coordinates are signed 16-bit halves. While the mouse is captured it may be left of or above
// the window: the half 0xFFF6 has to become -10, and without the cast to short it would be 65526.
LRESULT CPlot3DViewScene::OnMButtonDownMessage(WPARAM wParam, LPARAM lParam)
{
    OnMButtonDown(static_cast<UINT>(wParam),
                  CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
    return 0;
}

LRESULT CPlot3DViewScene::OnMButtonUpMessage(WPARAM wParam, LPARAM lParam)
{
    OnMButtonUp(static_cast<UINT>(wParam),
                CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
    return 0;
}

// ---- Wheel ---------------------------------------------------------------------------------

LRESULT CPlot3DViewScene::OnMouseWheelMessage(WPARAM wParam, LPARAM lParam)
{
    return OnMouseWheel(
        LOWORD(wParam), static_cast<short>(HIWORD(wParam)),
        CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
}

BOOL CPlot3DViewScene::OnMouseWheel(UINT /*flags*/, short delta, CPoint screenPoint)
{
    CPoint point = screenPoint;
    ScreenToClient(&point);
    // The pointer's offset from the middle of the window. At a width of 800 and x = 500, dx is
    // 100: the view shifts by -100 to bring that place to the middle, zooms, and shifts back by
    // 100, so the place stays under the pointer. The three steps must keep this order.
    const int dx = point.x - m_clientWidth / 2;
    const int dy = point.y - m_clientHeight / 2;
    int rotation = delta;
    if (GetSettings().m_bReverseMouseWheel)
        rotation = -rotation;
    BeginRecordedChange();
    m_panTool->ShiftByPixels(-dx, -dy);
    // One notch of 120 gives 4 steps, and -120 gives -4. Multiplying before dividing keeps partial
    // notches: 60 gives 2 and 30 gives 1, while a delta below 30 in size is cut to 0 steps.
    m_zoomTool->SetZoom(m_zoomTool->GetZoom() * TDragZoom::StepFactor(4 * rotation / 120));
    m_panTool->ShiftByPixels(dx, dy);
    m_panTool->UpdateScrollBars();
    EndRecordedChange();
    if (GetSafeHwnd())
        Invalidate();
    return TRUE;
}

// ---- Cursor, double click, context menu ----------------------------------------------------

BOOL CPlot3DViewScene::OnSetCursor(CWnd* wnd, UINT hitTest, UINT /*message*/)
{
    if (m_mode == kModeScreenshot)
    {
        if (m_area.state == TAreaSelection::kNone || m_area.state == TAreaSelection::kHidden)
        {
            ::SetCursor(LoadResourceCursor(kAreaCursor));
            return TRUE;
        }
        if (!m_area.OnSetCursor(this, hitTest))
            ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        return TRUE;
    }
    if (wnd == this && static_cast<LRESULT>(hitTest) == HTCLIENT && SetModeCursor())
        return TRUE;
    return FALSE;
}

// The second press of a double click arrives here instead of in OnLButtonDown, so m_clickedPicks
// still holds what the first press hit. In screenshot mode a double click inside the area copies
// it; otherwise the picked object decides, and Ctrl toggles its visibility instead of opening
// anything.
void CPlot3DViewScene::OnLButtonDblClk(UINT flags, CPoint point)
{
    if (m_mode == kModeScreenshot)
    {
        if (!m_area.IsEmpty() && m_area.GetRect().PtInRect(point))
        {
            // The area is hidden and the window repainted at once by UpdateWindow before the copy,
            // so that the selection frame is not on screen when the picture is taken.
            m_area.Hide();
            if (GetSafeHwnd())
            {
                Invalidate();
                UpdateWindow();
            }
            (void)m_pictures.CopyAreaToClipboard();
        }
        return;
    }
    const void* object = m_clickedPicks.object;
    if (!object)
        return;
    if (const int marker = GetExtremumMarkerIndex(object); marker >= 0)
    {
        // Marker 0 stands at the minimum, 1 at the maximum.
        CUnitsTable& units = m_env.units ? *m_env.units : m_doc.GetBuiltInUnits();
        CExtremumInfoDlg dialog(&m_doc, units, this);
        (void)dialog.ShowFor(GetPaletteVariable(), marker == 1);
        return;
    }
    CObjManNode* node = NodeOfPick(object, *this);
    if (!node)
        return;
    if (flags & MK_CONTROL)
    {
        // The outermost collapsed ancestor stands for the node in the tree.
        CObjManNode* shown = node;
        for (CObjManNode* up = node->GetParent(); up; up = up->GetParent())
            if (up->HasFlags(CObjManNode::kCollapsed))
                shown = up;
        (void)m_doc.ToggleObjectHidden(shown);
        return;
    }
    if (m_mode != kModeSelect)
        return;
    if (dynamic_cast<CObjManSection*>(node))
    {
        if (m_env.postMainCommand)
            m_env.postMainCommand(kSectionBarCommand);
        else if (CWnd* main = AfxGetMainWnd())
            main->SendMessage(WM_COMMAND, kSectionBarCommand);
    }
    else if (dynamic_cast<CObjManComp*>(node))
    {
        // A pattern of seeds laid on the component (just in front of a flat one's face).
        CUnitsTable& units = m_env.units ? *m_env.units : m_doc.GetBuiltInUnits();
        CStreamlinePatternDlg dialog(m_doc, units, node, this);
        (void)dialog.DoModal();
    }
}

// Builds the menu from the resource, shows it and runs the chosen command before returning. The
// point is kept in m_markupPoint because InsertMarkup, when run from this menu, places its mark-up
// there.
void CPlot3DViewScene::OnRButtonDown(UINT /*flags*/, CPoint point)
{
    m_markupPoint = point;
    if (m_buttonCaptured)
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
                    // The recently hidden submenu is recognised by the id of its first item, not
                    // by its text. Its items from the resource are then replaced by the current
                    // names.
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
    // Picked before the menu opens, so that a command chosen from it finds the object under the
    // click in m_clickedPicks and not the one from an earlier press.
    m_clickedPicks = {};
    (void)PickAt(point.x, point.y, m_clickedPicks);
    CPoint screen = point;
    ClientToScreen(&screen);
    // With TPM_RETURNCMD the call returns the chosen id instead of sending WM_COMMAND, and 0 if
    // the menu was dismissed, so the routing below has to deliver the command itself.
    const auto chosen = static_cast<UINT>(
        popup.TrackPopupMenu(TPM_LEFTBUTTON | TPM_RETURNCMD, screen.x, screen.y, this));
    if (chosen == 0)
        return;
    // The view's own commands act on the place clicked; the rest are the main frame's.
    if (chosen >= kUnhideRecentFirstCommand && chosen <= kUnhideRecentLastCommand)
        OnUnhideRecent(chosen);
    else if (RunCommand(chosen))
        return;
    else if (m_env.postMainCommand)
        m_env.postMainCommand(chosen);
    else if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_COMMAND, chosen);
}

void CPlot3DViewScene::OnUnhideRecent(UINT id)
{
    m_doc.UnhideRecent(static_cast<int>(id - kUnhideRecentFirstCommand));
}

// ---- Keys ----------------------------------------------------------------------------------

void CPlot3DViewScene::OnKeyDown(UINT key, UINT /*repeat*/, UINT flags)
{
    if (m_buttonCaptured && key == VK_ESCAPE)
    {
        StopDrag(nullptr);
        return;
    }
    if (key == VK_SPACE)
    {
        // Bit 14 of the key data: the key was down already (a repeat).
        if (m_buttonCaptured || (flags & 0x4000))
            return;
        // Space switches the mode while it is held: zoom and select become rotate, rotate becomes
        // zoom, and OnKeyUp restores m_savedMode. Repeats have to be ignored above, because a
        // second pass from zoom would save rotate as the mode to return to.
        if (m_mode == kModeZoom || m_mode == kModeSelect)
        {
            m_savedMode = m_mode;
            m_mode = kModeRotate;
        }
        else if (m_mode == kModeRotate)
        {
            m_savedMode = m_mode;
            m_mode = kModeZoom;
        }
        SetModeCursor();
        return;
    }
    if (m_mode == kModeScreenshot)
    {
        m_area.OnKey(key);
        if (GetSafeHwnd())
            Invalidate();
        SetModeCursor();
        if (key == VK_RETURN && !m_area.IsEmpty())
        {
            m_area.Hide();
            if (GetSafeHwnd())
            {
                Invalidate();
                UpdateWindow();
            }
            (void)m_pictures.CopyAreaToClipboard();
        }
        return;
    }
    if (TDragValue* tool = GetDragTool(0))
    {
        const bool camera = IsCameraTool(tool);
        // The change is opened before the key is tried, since afterwards the old camera would be
        // gone. If the tool does not want the key, the pending entry is dropped, so keys meant for
        // the tree leave nothing in the history.
        if (camera)
            BeginRecordedChange();
        const bool handled = tool->OnKey(key, GetDragKeyFlags());
        if (camera)
        {
            if (handled)
                EndRecordedChange();
            else
                m_history.DropPending();
        }
        if (handled)
        {
            if (GetSafeHwnd())
                Invalidate();
            return;
        }
    }
    const bool shift = GetKeyState(static_cast<int>(VK_SHIFT)) < 0;
    switch (key)
    {
    case VK_TAB:
        (void)(shift ? m_doc.SelectPreviousSibling() : m_doc.SelectNextSibling());
        break;
    case VK_ESCAPE:
        m_doc.SetCurrentObject(nullptr);
        break;
    case VK_PRIOR:
        (void)m_doc.SelectParent();
        break;
    case VK_NEXT:
        (void)m_doc.SelectFirstChild();
        break;
    case VK_INSERT:
    {
        CObjManNode* current = m_doc.GetCurrentObject();
        CObjManGroup* sections = m_doc.GetSections();
        // The test of current keeps two null pointers from comparing equal, which would create a
        // section with nothing selected.
        if (dynamic_cast<CObjManSection*>(current) || (current && current == sections))
            (void)m_doc.GetSectionPart().CreateSection(nullptr, true, nullptr, nullptr);
        else if (dynamic_cast<CObjManStreamtrace*>(current) ||
                 dynamic_cast<CObjManGroupStreamtrace*>(current))
            (void)m_doc.GetStreamlinePart().OnCreateStreamline(); // beside it, or in the group
        break;
    }
    case VK_DELETE:
    {
        CObjManNode* current = m_doc.GetCurrentObject();
        CObjManGroup* sections = m_doc.GetSections();
        if (auto* section = dynamic_cast<CObjManSection*>(current))
            m_doc.GetSectionPart().DeleteSection(section);
        else if (current && current == sections)
            m_doc.GetSectionPart().DeleteAllSections(sections);
        else if (auto* probe = dynamic_cast<CObjManProbe*>(current))
            m_doc.GetSectionPart().DeleteProbe(probe);
        else if (auto* line = dynamic_cast<CObjManStreamtrace*>(current))
            m_doc.GetStreamlinePart().DeleteStreamline(line);
        else if (auto* group = dynamic_cast<CObjManGroupStreamtrace*>(current))
        {
            // "Streamlines" itself stays; a group below it goes with its streamlines.
            if (group == m_doc.GetStreamlines())
                m_doc.GetStreamlinePart().DeleteStreamlineGroup(group);
            else
                m_doc.GetStreamlinePart().RemoveStreamlineGroup(group);
        }
        break;
    }
    default:
        break;
    }
}

// Restores the mode saved when Space went down. During a drag the release is ignored, so the mode
// does not change under the running tool.
void CPlot3DViewScene::OnKeyUp(UINT key, UINT /*repeat*/, UINT /*flags*/)
{
    if (key != VK_SPACE || m_dragActive)
        return;
    if (m_savedMode != kModeScreenshot)
        m_mode = m_savedMode;
    SetModeCursor();
}

// F10 is a system key on Windows and so does not reach OnKeyDown. Shift+F10 opens the context menu
// at the client area's top left corner, which also becomes the place for picking and for a new
// mark-up.
void CPlot3DViewScene::OnSysKeyDown(UINT key, UINT /*repeat*/, UINT /*flags*/)
{
    if (key == VK_F10 && GetKeyState(static_cast<int>(VK_SHIFT)) < 0)
        OnRButtonDown(0, CPoint(0, 0));
}

// ---- Scroll bars ---------------------------------------------------------------------------

void CPlot3DViewScene::OnHScroll(UINT code, UINT /*position*/, CWnd* /*bar*/)
{
    OnScrollBar(SB_HORZ, code);
}

void CPlot3DViewScene::OnVScroll(UINT code, UINT /*position*/, CWnd* /*bar*/)
{
    OnScrollBar(SB_VERT, code);
}

// Works out the position a scroll code asks for, limited to the range the bar can reach. With a
// range of 0 to 1000 and a page of 200, paging down from 700 asks for 900 and gets 800. With a
// page of 1200 the upper limit is -200, and the outer max brings the result back to 0.
int CPlot3DViewScene::GetNewScrollPos(int bar, UINT code)
{
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    if (!GetScrollInfo(bar, &info))
        return 0;
    const int page = static_cast<int>(info.nPage);
    int position = info.nPos;
    switch (code)
    {
    case SB_LINEUP:
        // Integer division: a page of 200 moves by 20, and a page below 10 does not move at all.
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
        // Taken from the scroll info because the position carried by the scroll message has only
        // 16 bits.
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

void CPlot3DViewScene::OnScrollBar(int bar, UINT code)
{
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    if (!GetScrollInfo(bar, &info))
        return;
    const int position = GetNewScrollPos(bar, code);
    if (bar == SB_HORZ)
        m_panTool->SetFromHorzScroll(position);
    else
        m_panTool->SetFromVertScroll(position);
    // While the thumb is being dragged the camera follows each message, but no undo step is
    // pushed; otherwise one drag would fill the undo list with small steps.
    if (code != SB_THUMBTRACK)
    {
        m_history.SetPending(CreateViewState());
        m_panTool->UpdateScrollBars();
        if (m_history.Commit())
            m_doc.GetHistoryPart().PushUndoStep(CPlotUndoSteps::step3DView);
    }
    if (GetSafeHwnd())
        Invalidate();
}

void CPlot3DViewScene::SetMeasureMode(bool on)
{
    m_measureMode = on;
    // Clears the picks along with the index, so that no pointer to a vertex is kept once hovering
    // has ended.
    if (!on)
    {
        m_highlightedVertex = -1;
        m_hoveredPicks = {};
    }
    if (GetSafeHwnd())
        Invalidate();
}

// Returns whether the highlighted index changed, so that OnMouseMove repaints only then and not on
// every move. The index -1 stands for no highlight. Outside measure mode the pick is skipped
// altogether.
bool CPlot3DViewScene::UpdateHoverVertex(CPoint point)
{
    const int before = m_highlightedVertex;
    if (!m_measureMode)
        m_highlightedVertex = -1;
    else if (PickAt(point.x, point.y, m_hoveredPicks) && m_hoveredPicks.kind == kPickVertex)
        m_highlightedVertex = static_cast<const CVertex*>(m_hoveredPicks.object)->m_index;
    else
        m_highlightedVertex = -1;
    return m_highlightedVertex != before;
}

// Adds a mark-up at the last context menu point. A text label is opened for editing straight away
// and deleted again if the dialog is not accepted; other kinds stay as they were added. The result
// is null when no label remains.
CObjManLabel* CPlot3DViewScene::InsertMarkup(int kind)
{
    constexpr int kLift = 160;
    if (!CRect(0, 0, m_clientWidth, m_clientHeight).PtInRect(m_markupPoint))
    {
        // A point outside the window, as after it was made smaller, is replaced by the middle,
        // raised by 160 pixels where there is room. At 800 by 600 that gives (400, 140); at a
        // height of 300 the middle is 150, not above 160, so it stays.
        m_markupPoint = {m_clientWidth / 2, m_clientHeight / 2};
        if (m_markupPoint.y > kLift)
            m_markupPoint.y -= kLift;
    }
    CObjManLabel* label = m_doc.AddMarkUpLabel(m_markupPoint, kind);
    if (!label)
        return nullptr;
    if (kind == CObjManLabel::kText && !EditProperties(*label, this))
    {
        m_doc.DeleteLabel(label);
        return nullptr;
    }
    m_doc.NotifyViews(nullptr, CPlot3DDoc::hintLabels);
    return label;
}
