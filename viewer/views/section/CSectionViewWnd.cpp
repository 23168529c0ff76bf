// CSectionViewWnd: the section view's window, its paint and its document hints.
#include "viewer/views/section/CSectionViewWnd.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/treenodes/CObjManComp.h"
#include "viewer/treenodes/CObjManNode.h"
#include "viewer/treenodes/CObjManSection.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "viewer/settings/CPaletteTable.h"

#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CProbe.h"

#include "viewer/settings/CModelViewSettings.h"

#include "common/MenuResource.h"

#include "foundation/TPoint3D.h"

#include "platform/CResourceStore.h"
#include "platform/CStringTable.h"
#include "platform/paint/CBitmap.h"
#include "platform/window/CClientDC.h"
#include "platform/window/CMenu.h"
#include "platform/window/CPaintDC.h"
#include "platform/window/CWinApp.h"
#include "platform/window/Clipboard.h"
#include "platform/window/FrameworkCommandIds.h"
#include "platform/window/IWindowHost.h"
#include "platform/window/ResourceCursors.h"

#include <algorithm>
#include <cfloat>
#include <utility>

namespace
{
// Joins the section view to its window: messages go to m_view, which keeps the mode, zoom and
// drag, and the window then brings its own state into line. A change of the picture passes through
// ViewChanged, which drops the cached composition; a move of the pointer alone only invalidates
// the window, and PaintInto puts the overlays over the cached bitmap again. Mouse capture follows
// the view's drag through SyncCapture, called after the handlers that can start or end one.
// Commands run through RunCommand, and the callbacks set in the constructor lead from the view
// back to the document.
constexpr int kLabelHeight = -11;
// Tenths of a degree: text turned by 90 degrees.
constexpr int kVertical = 900;
/// The view's pop-up in the context menus.
constexpr const char* kContextMenus = "quenvale/menus/171-context.json";
// Compared letter for letter with the menu's text in ShowContextMenu; with another text the pop-up
// stays empty.
constexpr const char* kSectionPopup = "2D Window";
/// The mode cursors: zoom, the cross-hair of move mode, the area's.
constexpr UINT kZoomCursor = 124;
constexpr UINT kMoveCursor = 129;
constexpr UINT kAreaCursor = 478;
} // namespace

// The copy command is the only one mapped here, because a double click and a key post it to this
// window. The context menu goes to RunCommand directly.
BEGIN_MESSAGE_MAP(CSectionViewWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_MESSAGE(WM_MBUTTONDOWN, OnMButtonDownMessage)
    ON_MESSAGE(WM_MBUTTONUP, OnMButtonUpMessage)
    ON_MESSAGE(WM_MOUSEWHEEL, OnMouseWheelMessage)
    ON_MESSAGE(WM_CAPTURECHANGED, OnCaptureChanged)
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_SETCURSOR()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_SYSKEYDOWN()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_CANCELMODE()
    ON_COMMAND(kCopyAreaCommand, OnCopyArea)
END_MESSAGE_MAP()

CSectionViewWnd::CSectionViewWnd(CPlot3DDoc& doc, CSectionViewSettings* settings,
                                 const CUnitsTable* units)
    : m_doc(doc), m_view(&doc, settings, units)
{
    // The view gets the fonts as a pair, and only when both could be created. They are members
    // because the view keeps using them through the pointers.
    if (m_plainFont.CreateFont(kLabelHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0,
                               "Arial") &&
        m_verticalFont.CreateFont(kLabelHeight, 0, kVertical, kVertical, FW_NORMAL, 0, 0, 0,
                                  ANSI_CHARSET, 0, 0, 0, 0, "Arial"))
        m_view.SetFonts(&m_plainFont, &m_verticalFont);
    // The cast is unchecked: the nodes the view passes in must be CObjManNode objects.
    m_view.m_nodeFlags = [](const CObjManComp* node) -> std::uint32_t
    { return node ? static_cast<const CObjManNode*>(node)->GetFlags() : 0; };
    m_view.m_collectProbes = [this](std::vector<TSectionProbeMark>& marks)
    {
        const CObjManGroup* probes = m_doc.GetProbes();
        if (!probes)
            return;
        for (int i = 0; i < probes->GetChildCount(); ++i)
        {
            const auto* node = dynamic_cast<const CObjManProbe*>(probes->GetChild(i));
            // A mark's place in the list is the index the view hands to selectProbe. The
            // conditions here and there must stay the same, or a click selects the wrong probe.
            if (!node || !node->GetProbe() || node->HasFlags(CObjManNode::kHidden))
                continue;
            TSectionProbeMark mark;
            const TPoint3D& p = node->GetProbe()->GetPosition();
            mark.m_point[0] = p.x;
            mark.m_point[1] = p.y;
            mark.m_point[2] = p.z;
            mark.m_current = node == m_doc.GetCurrentObject();
            marks.push_back(mark);
        }
    };
    TSectionViewActions& actions = m_view.m_actions;
    actions.selectProbe = [this](int index)
    {
        const CObjManGroup* probes = m_doc.GetProbes();
        if (!probes)
            return;
        // The same order as the collected marks: the probes not hidden.
        int shown = 0;
        for (int i = 0; i < probes->GetChildCount(); ++i)
        {
            auto* node = dynamic_cast<CObjManProbe*>(probes->GetChild(i));
            if (!node || !node->GetProbe() || node->HasFlags(CObjManNode::kHidden))
                continue;
            // Counts only shown probes: with A, a hidden B and C, index 1 is C, although C is the
            // third child.
            if (shown++ == index)
            {
                m_doc.SetCurrentObject(node);
                return;
            }
        }
        // An index without a probe, such as a negative one, clears the current object.
        m_doc.SetCurrentObject(nullptr);
    };
    actions.createProbe = [this](const double xyz[3]) {
        (void)m_doc.GetSectionPart().CreateProbe(TPoint3D{xyz[0], xyz[1], xyz[2]}, nullptr, true);
    };
    actions.deleteCurrentProbe = [this]()
    {
        // Does nothing when the current object is not a probe or there is none.
        if (auto* probe = dynamic_cast<CObjManProbe*>(m_doc.GetCurrentObject()))
            m_doc.GetSectionPart().DeleteProbe(probe);
    };
    actions.stepSection = [this](bool up, int step)
    { m_doc.GetSectionPart().StepSection(up, step, nullptr); };
    // The palette window shows the section's variable with the value under the cursor marked.
    actions.showValue = [this](double value)
    {
        // The variable is set before the value, which is to be marked in that variable's range.
        m_doc.GetVariablePart().ShowVariableInRangeView(m_view.GetScalarVariable());
        m_doc.GetVariablePart().ShowValueInRangeView(value);
    };
}

CSectionViewWnd::~CSectionViewWnd()
{
    // The document is told only of a view it was given; CreateView may never have run or may have
    // failed.
    if (m_registered)
        m_doc.RemoveView(this);
    m_view.SetUndoDocument(nullptr);
}

BOOL CSectionViewWnd::CreateView(CWnd* parent, const CRect& rect, UINT id)
{
    if (!Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, rect, parent,
                id))
        return FALSE;
    // Registered once the window exists, so that the hints the document sends find a window to
    // repaint. The flag tells the destructor to undo it.
    m_doc.AddView(this);
    m_registered = true;
    m_view.SetUndoDocument(&m_doc);
    // The picture is composed at once (a frozen window keeps it), then shown.
    m_view.m_redrawNow = [this]
    {
        // Marks the cache stale and paints into a scratch bitmap. The painting is wanted for its
        // side effect of refilling m_composition, without waiting for a paint message; the scratch
        // picture is thrown away.
        InvalidateComposition();
        const CRect& area = m_view.GetClientRect();
        CDC screen;
        CDC memory;
        CBitmap scratch;
        if (area.Width() > 0 && area.Height() > 0 && memory.CreateCompatibleDC(&screen) &&
            scratch.CreateCompatibleBitmap(&screen, area.Width(), area.Height()))
        {
            memory.SelectObject(&scratch);
            PaintInto(memory);
            // Deselected before scratch is destroyed, which happens ahead of memory because it was
            // declared later.
            memory.SelectObject(static_cast<CBitmap*>(nullptr));
        }
        if (GetSafeHwnd())
        {
            Invalidate();
            UpdateWindow();
        }
    };
    CRect client;
    GetClientRect(&client);
    // The view learns its size before the document hint makes it build its picture.
    m_view.OnSize(client);
    OnUpdate(nullptr, CPlot3DDoc::hintDocument);
    return TRUE;
}

void CSectionViewWnd::SetPalette(const TPaletteEntry* palette)
{
    // A null palette leaves the present one in place.
    if (!palette)
        return;
    m_view.SetPalette(reinterpret_cast<const std::uint8_t*>(palette));
    // The raster holds palette indexes: a new palette needs only a new composition.
    InvalidateComposition();
    if (GetSafeHwnd())
        Invalidate();
}

void CSectionViewWnd::SetPaletteSource(std::function<const TPaletteEntry*()> source)
{
    m_paletteSource = std::move(source);
    if (m_paletteSource)
        SetPalette(m_paletteSource());
}

void CSectionViewWnd::OnUpdate(IPlotUpdateReceiver* /*sender*/, std::uint32_t hint)
{
    // The view keeps a copy of the palette, for its pictures and films too: another palette
    // chosen is copied in again.
    if ((hint & CPlot3DDoc::hintColouring) && m_paletteSource)
        SetPalette(m_paletteSource());
    m_view.OnUpdate(hint);
    m_view.UpdateProbeBar(hint);
    SyncCapture();
    ViewChanged();
}

void CSectionViewWnd::OnSize(UINT /*type*/, int width, int height)
{
    // A minimised window reports 0 x 0; the view keeps its last size and its picture.
    if (width <= 0 || height <= 0)
        return;
    m_view.OnSize(CRect(0, 0, width, height));
    ViewChanged();
}

void CSectionViewWnd::InvalidateComposition()
{
    m_compositionValid = false;
}

void CSectionViewWnd::ViewChanged()
{
    // The cache is dropped even without a window, so that a later paint does not find it valid.
    // Painting waits for the next paint message, and several changes in a row cost one
    // composition.
    InvalidateComposition();
    if (!GetSafeHwnd())
        return;
    UpdateScrollBars();
    Invalidate();
}

void CSectionViewWnd::UpdateScrollBars()
{
    for (const bool horizontal : {true, false})
    {
        const TSectScrollBar& bar = m_view.GetScrollBar(horizontal);
        SCROLLINFO info;
        // Kept on screen, greyed out when there is nothing to scroll.
        info.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
        if (!bar.m_disabled)
        {
            info.nMin = bar.m_min;
            info.nMax = bar.m_max;
            // nPage is unsigned: a page of -1 would become over four thousand million.
            info.nPage = static_cast<UINT>(std::max(bar.m_page, 0));
            info.nPos = bar.m_pos;
        }
        SetScrollInfo(horizontal ? SB_HORZ : SB_VERT, info, TRUE);
    }
}

void CSectionViewWnd::PaintInto(CDC& dc)
{
    const CRect& client = m_view.GetClientRect();
    if (client.Width() <= 0 || client.Height() <= 0)
        return;
    // Keeps three cases apart. A valid bitmap of the right size is only copied; a stale one is
    // composed again unless the view is frozen; one of the wrong size is made anew even when
    // frozen, since its pixels no longer fit the window.
    const bool sized =
        m_composition.GetWidth() == client.Width() && m_composition.GetHeight() == client.Height();
    // A frozen window shows the picture it has.
    const bool frozen = m_view.IsFrozen() && sized && m_compositions > 0;
    if ((!m_compositionValid && !frozen) || !sized)
    {
        if (!sized)
        {
            m_composition.DeleteObject();
            if (!m_composition.CreateCompatibleBitmap(&dc, client.Width(), client.Height()))
            {
                // When a bitmap or context cannot be had, the view is drawn straight to the
                // target, and the cache is not marked valid.
                m_view.DrawAll(dc);
                return;
            }
        }
        CDC memory;
        if (!memory.CreateCompatibleDC(&dc))
        {
            m_view.DrawAll(dc);
            return;
        }
        memory.SelectObject(&m_composition);
        m_view.DrawComposition(memory);
        // A bitmap can be selected into one context at a time, and it is selected again below for
        // copying.
        memory.SelectObject(static_cast<CBitmap*>(nullptr));
        m_compositionValid = true;
        ++m_compositions;
    }
    // The picture from the cache, then what follows the pointer over it.
    CDC memory;
    if (!memory.CreateCompatibleDC(&dc))
    {
        m_view.DrawAll(dc);
        return;
    }
    memory.SelectObject(&m_composition);
    dc.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
    memory.SelectObject(static_cast<CBitmap*>(nullptr));
    // A frozen window shows the bare copy, without the cross or other overlays.
    if (!frozen)
        m_view.DrawOverlays(dc);
}

void CSectionViewWnd::OnPaint()
{
    CPaintDC dc(this);
    PaintInto(dc);
}

// ---- Commands ------------------------------------------------------------------------------

bool CSectionViewWnd::GetCommandState(UINT id, TSectionCommandState& state) const
{
    // The answer says whether the command belongs to this view; the state says whether it can run
    // now and whether its mode is the current one. An unknown command gives false and leaves the
    // state untouched.
    const bool image = m_view.HasImage();
    const int mode = m_view.GetMode();
    switch (id)
    {
    case kInsertProbeCommand:
    case kResetViewCommand:
        state = {image, false};
        return true;
    case kMoveModeCommand:
        state = {image, mode == CPlot3DViewSection::kModeMove};
        return true;
    case kZoomModeCommand:
        state = {image, mode == CPlot3DViewSection::kModeZoom};
        return true;
    case kScreenshotModeCommand:
        state = {image, mode == CPlot3DViewSection::kModeArea};
        return true;
    case kRotateModeCommand:
        // Known but disabled: RunCommand takes it as handled, and it is not passed on to the main
        // frame.
        state = {false, false};
        return true;
    case kRotateClockwiseCommand:
    case kRotateCounterClockwiseCommand:
    case kFlipHorizontalCommand:
    case kFlipVerticalCommand:
        state = {image && m_view.GetSection() != nullptr, false};
        return true;
    case kPreviousViewCommand:
        state = {m_view.CanPreviousView(), false};
        return true;
    case kNextViewCommand:
        state = {m_view.CanNextView(), false};
        return true;
    case kCopyAreaCommand:
        // Enabled even without a selection; CopyAreaToClipboard itself stops at an empty area.
        state = {true, false};
        return true;
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_DIRECT:
    case ID_FILE_PRINT_PREVIEW:
        state = {image && m_view.GetSection() != nullptr, false};
        return true;
    case kAviTimeStepsCommand:
        // A film over time needs at least two steps.
        state = {image && m_doc.GetTimeStepCount() > 1, false};
        return true;
    case kAviSectionPositionsCommand:
        state = {true, false};
        return true;
    default:
        return false;
    }
}

bool CSectionViewWnd::RunCommand(UINT id)
{
    TSectionCommandState state;
    if (!GetCommandState(id, state))
        return false;
    // A disabled command counts as handled. False would make ShowContextMenu send it to the main
    // frame.
    if (!state.enabled)
        return true;
    switch (id)
    {
    case kInsertProbeCommand:
        m_view.InsertProbe(m_view.GetCursorPoint(), false);
        break;
    case kMoveModeCommand:
        m_view.SetMode(CPlot3DViewSection::kModeMove);
        if (m_view.m_actions.showProbeBar)
            m_view.m_actions.showProbeBar();
        break;
    case kZoomModeCommand:
        m_view.SetMode(CPlot3DViewSection::kModeZoom);
        break;
    case kScreenshotModeCommand:
        m_view.SetMode(CPlot3DViewSection::kModeArea);
        break;
    case kRotateClockwiseCommand:
        m_view.Rotate(true);
        break;
    case kRotateCounterClockwiseCommand:
        m_view.Rotate(false);
        break;
    case kFlipHorizontalCommand:
        m_view.FlipHorizontal();
        break;
    case kFlipVerticalCommand:
        m_view.FlipVertical();
        break;
    case kPreviousViewCommand:
        m_view.OnPreviousView();
        break;
    case kNextViewCommand:
        m_view.OnNextView();
        break;
    case kResetViewCommand:
        m_view.OnResetView();
        break;
    case kCopyAreaCommand:
        (void)CopyAreaToClipboard();
        break;
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_DIRECT:
    case ID_FILE_PRINT_PREVIEW:
        // Returns the print service's own result and skips the repaint below, as printing is no
        // change of the view's mode or range.
        return TRegistry<IWindowHost>::Get().PrintPage(
            m_doc.GetTitle(), [this](CDC& dc, const TPrintPage& page) { m_view.OnPrint(dc, page); },
            id == ID_FILE_PRINT_PREVIEW, GetPeer());
    case kAviTimeStepsCommand:
        (void)m_view.ExportAvi(IAnimationFrameCreator::kTimeSteps, this);
        break;
    case kAviSectionPositionsCommand:
        (void)m_view.ExportAvi(IAnimationFrameCreator::kSectionPositions, this);
        break;
    default:
        break;
    }
    // A command can change mode or range while the mouse stands still, so picture and cursor are
    // brought up to date here and not at the next mouse move.
    ViewChanged();
    RefreshCursor();
    return true;
}

void CSectionViewWnd::OnCopyArea()
{
    (void)RunCommand(kCopyAreaCommand);
}

bool CSectionViewWnd::CopyAreaToClipboard()
{
    CRect area = m_view.GetAreaSelection().GetRect();
    // The area may have been dragged up or to the left. Put in order and cut to the client area,
    // its rows and columns lie inside the window's bitmap.
    area.NormalizeRect();
    area.IntersectRect(area, m_view.GetClientRect());
    if (area.IsRectEmpty())
        return false;
    // The window's pixels: the picture as the user sees it, the area's outline left out.
    m_view.HideAreaForCopy();
    CDC screen;
    CDC memory;
    CBitmap window;
    CBitmap picture;
    const CRect& client = m_view.GetClientRect();
    if (!memory.CreateCompatibleDC(&screen) ||
        !window.CreateCompatibleBitmap(&screen, client.Width(), client.Height()))
        return false;
    memory.SelectObject(&window);
    // The same path as a paint message, so the copy has the overlays as well as the cached
    // picture.
    PaintInto(memory);
    memory.SelectObject(static_cast<CBitmap*>(nullptr));
    if (!picture.CreateCompatibleBitmap(&screen, area.Width(), area.Height()))
        return false;
    for (int y = 0; y < area.Height(); ++y)
        std::copy_n(window.GetRow(area.top + y) + 4 * area.left, 4 * area.Width(),
                    picture.GetRow(y));
    const bool copied = SetClipboardBitmap(picture);
    // The view leaves the copying state whether or not the clipboard took the picture; only the
    // notice depends on it.
    m_view.AreaCopied();
    ViewChanged();
    if (copied)
    {
        const CString notice = LoadResStringOr(
            kCopiedNoticeId, "Selected area has been copied to clipboard as a picture.");
        // A host that has set m_showNotice shows the text its own way; otherwise a message box
        // holds the user until it is closed.
        if (m_showNotice)
            m_showNotice(notice);
        else
            (void)MessageBox(notice, CString(), MB_OK | MB_ICONINFORMATION);
    }
    return copied;
}

// ---- Mouse ---------------------------------------------------------------------------------

UINT CSectionViewWnd::KeyFlags()
{
    // Stands in for the flags of a mouse message when RefreshCursor runs without one. A negative
    // key state means the key is down.
    UINT flags = 0;
    if (GetKeyState(static_cast<int>(VK_SHIFT)) < 0)
        flags |= MK_SHIFT;
    if (GetKeyState(static_cast<int>(VK_CONTROL)) < 0)
        flags |= MK_CONTROL;
    return flags;
}

void CSectionViewWnd::SyncCapture()
{
    if (!GetSafeHwnd())
        return;
    // Acts only where capture and drag disagree, so it can be called after any event. When it
    // releases the capture the drag is already over, and OnCaptureChanged then has nothing to
    // stop.
    if (m_view.IsDragging() && GetCapture() != this)
        SetCapture();
    else if (!m_view.IsDragging() && GetCapture() == this)
        ReleaseCapture();
}

void CSectionViewWnd::SetViewCursor(int kind)
{
    switch (kind)
    {
    case CPlot3DViewSection::kCursorZoom:
        ::SetCursor(LoadResourceCursor(kZoomCursor));
        break;
    case CPlot3DViewSection::kCursorMove:
        ::SetCursor(LoadResourceCursor(kMoveCursor));
        break;
    case CPlot3DViewSection::kCursorArea:
        ::SetCursor(LoadResourceCursor(kAreaCursor));
        break;
    case CPlot3DViewSection::kCursorAreaHandle:
        // The selection picks the cursor for the handle under the pointer; if it sets none, the
        // arrow below is used.
        if (m_view.GetAreaSelection().OnSetCursor(this, HTCLIENT))
            break;
        [[fallthrough]];
    default:
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        break;
    }
}

void CSectionViewWnd::OnLButtonDown(UINT flags, CPoint point)
{
    SetFocus();
    // Called besides SetFocus because a window that already has the focus gets no focus message,
    // and the host would not hear of the click.
    if (m_onFocus)
        m_onFocus();
    m_view.OnLButtonDown(flags, point);
    SyncCapture();
    ViewChanged();
}

void CSectionViewWnd::OnLButtonUp(UINT flags, CPoint point)
{
    // Read before the view handles the release, which can end the drag; afterwards it could not be
    // told that the picture had been changing.
    const bool wasDragging = m_view.IsDragging();
    m_view.OnLButtonUp(flags, point);
    SyncCapture();
    if (wasDragging || m_view.GetMode() == CPlot3DViewSection::kModeArea)
        ViewChanged();
    SetViewCursor(m_view.OnSetCursor(point, flags));
}

void CSectionViewWnd::OnLButtonDblClk(UINT flags, CPoint point)
{
    if (m_view.OnLButtonDblClk(flags, point))
    {
        ViewChanged();
        // The window is painted first and the copy posted, so that it starts only after this
        // handler has returned, with any message box it opens.
        UpdateWindow();
        PostMessage(WM_COMMAND, kCopyAreaCommand);
        return;
    }
    ViewChanged();
}

LRESULT CSectionViewWnd::OnMButtonDownMessage(WPARAM wParam, LPARAM lParam)
{
    SetFocus();
    if (m_onFocus)
        m_onFocus();
    // The halves are signed: with the mouse captured, a point left of the window arrives as 65535
    // and must become -1.
    m_view.OnMButtonDown(static_cast<UINT>(wParam), CPoint(static_cast<short>(LOWORD(lParam)),
                                                           static_cast<short>(HIWORD(lParam))));
    SyncCapture();
    return 0;
}

LRESULT CSectionViewWnd::OnMButtonUpMessage(WPARAM wParam, LPARAM lParam)
{
    m_view.OnMButtonUp(static_cast<UINT>(wParam), CPoint(static_cast<short>(LOWORD(lParam)),
                                                         static_cast<short>(HIWORD(lParam))));
    SyncCapture();
    ViewChanged();
    return 0;
}

LRESULT CSectionViewWnd::OnMouseWheelMessage(WPARAM wParam, LPARAM lParam)
{
    // Unlike the button messages, the wheel gives its point in screen coordinates.
    CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    ScreenToClient(&point);
    const CModelViewSettings* settings = m_doc.GetModelViewSettings();
    const bool reverse = settings && settings->m_bReverseMouseWheel;
    // The zoom before and after is compared, so a turn that leaves it as it was, for instance at a
    // limit, costs no new composition.
    const double zoom = m_view.GetZoom();
    (void)m_view.OnMouseWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), point, reverse);
    if (zoom != m_view.GetZoom())
        ViewChanged();
    return 0;
}

void CSectionViewWnd::OnMouseMove(UINT flags, CPoint point)
{
    // Taken before the view handles the move, so that a drag ending within it still gets its last
    // repaint.
    const bool dragging = m_view.IsDragging();
    m_view.OnMouseMove(flags, point);
    // Dragging changes the picture; the pointer alone moves only the cross over it.
    if (dragging)
        ViewChanged();
    const bool crossBefore = m_view.IsCursorCrossShown();
    SetViewCursor(m_view.OnSetCursor(point, flags));
    // Repaints if the cross was shown or is shown now: the old one has to be wiped, the new one
    // drawn. The composition stays valid, so this is only a copy and the overlays.
    if (crossBefore || m_view.IsCursorCrossShown())
        Invalidate();
    if (m_onCursorMoved)
        m_onCursorMoved();
}

void CSectionViewWnd::RefreshCursor()
{
    CPoint point;
    // For changes without a mouse move, such as a key or a command. The pointer's place is asked
    // of the system and may lie outside the window, where the cross is hidden.
    if (!GetSafeHwnd() || !GetCursorPos(&point))
        return;
    ScreenToClient(&point);
    const bool crossBefore = m_view.IsCursorCrossShown();
    if (m_view.GetClientRect().PtInRect(point))
        SetViewCursor(m_view.OnSetCursor(point, KeyFlags()));
    else
        m_view.ShowCursorCross(false);
    if (crossBefore || m_view.IsCursorCrossShown())
        Invalidate();
}

void CSectionViewWnd::OnMouseLeave()
{
    if (!m_view.IsCursorCrossShown())
        return;
    m_view.ShowCursorCross(false);
    Invalidate();
}

void CSectionViewWnd::OnRButtonDown(UINT /*flags*/, CPoint point)
{
    if (m_onFocus)
        m_onFocus();
    m_view.OnRButtonDown();
    SetViewCursor(m_view.GetCursorForPoint(point));
}

void CSectionViewWnd::OnRButtonUp(UINT /*flags*/, CPoint point)
{
    SetViewCursor(m_view.GetCursorForPoint(point));
    // The view decides from the press and the release whether a menu is due.
    if (m_view.OnRButtonUp())
        ShowContextMenu(point);
}

void CSectionViewWnd::ShowContextMenu(CPoint point)
{
    CMenu popup;
    popup.CreatePopupMenu();
    if (const auto data = CResourceStore::Find(kContextMenus))
        for (const TMenuNode& menu : ParseMenuResource(*data, kContextMenus))
        {
            // The resource holds several menus; the items of the one for this view go straight
            // into the pop-up, with one level of submenus.
            if (menu.text.str() != kSectionPopup)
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
                    for (const TMenuNode& subItem : item.items)
                        sub.AppendMenu(MF_STRING, subItem.id, subItem.text.GetString());
                    popup.AppendMenu(MF_POPUP, sub, item.text.GetString());
                }
            }
        }
    CPoint screen = point;
    ClientToScreen(&screen);
    const auto chosen = static_cast<UINT>(
        popup.TrackPopupMenu(TPM_LEFTBUTTON | TPM_RETURNCMD, screen.x, screen.y, this));
    // The menu returns the chosen id and sends no command itself; 0 means it was closed without a
    // choice. RunCommand gives false for ids the view does not know.
    if (chosen == 0 || RunCommand(chosen))
        return;
    // What is not the view's own is the main frame's.
    if (m_postMainCommand)
        m_postMainCommand(chosen);
    else if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_COMMAND, chosen);
}

BOOL CSectionViewWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT /*message*/)
{
    // FALSE leaves the cursor to the default handling: over the scroll bars, over child windows,
    // or without a section. TRUE ends the handling, or the class cursor would replace the one just
    // set.
    if (wnd != this || hitTest != HTCLIENT || !m_view.GetSection())
        return FALSE;
    CPoint point;
    if (!GetCursorPos(&point))
        return FALSE;
    ScreenToClient(&point);
    SetViewCursor(m_view.GetCursorForPoint(point));
    return TRUE;
}

// ---- Keys, scroll bars, focus --------------------------------------------------------------

void CSectionViewWnd::OnKeyDown(UINT key, UINT /*repeat*/, UINT /*flags*/)
{
    const bool shift = GetKeyState(static_cast<int>(VK_SHIFT)) < 0;
    const bool control = GetKeyState(static_cast<int>(VK_CONTROL)) < 0;
    // The result says that the key asks for a copy of the area. It is posted after a repaint, as
    // for a double click.
    const bool copy = m_view.OnKeyDown(key, shift, control);
    SyncCapture();
    ViewChanged();
    // Control can change what the pointer means, and in area mode other keys can too, so the
    // cursor is looked up again.
    if (key == VK_CONTROL || m_view.GetMode() == CPlot3DViewSection::kModeArea)
        RefreshCursor();
    if (copy)
    {
        UpdateWindow();
        PostMessage(WM_COMMAND, kCopyAreaCommand);
    }
}

void CSectionViewWnd::OnKeyUp(UINT key, UINT /*repeat*/, UINT /*flags*/)
{
    if (key == VK_CONTROL && m_view.GetMode() != CPlot3DViewSection::kModeMove)
        RefreshCursor();
}

void CSectionViewWnd::OnSysKeyDown(UINT key, UINT /*repeat*/, UINT /*flags*/)
{
    // Windows reports F10 as a system key, so Shift+F10 does not reach OnKeyDown. The press and
    // release are played to the view as for the mouse, and the menu opens at the window's top left
    // corner.
    if (key == VK_F10 && GetKeyState(static_cast<int>(VK_SHIFT)) < 0)
    {
        m_view.OnRButtonDown();
        if (m_view.OnRButtonUp())
            ShowContextMenu(CPoint(0, 0));
    }
}

void CSectionViewWnd::OnHScroll(UINT code, UINT /*position*/, CWnd* /*bar*/)
{
    SCROLLINFO info;
    info.fMask = SIF_TRACKPOS;
    // The position in the message has 16 bits only: 70000 would arrive as 4464. The scroll info
    // gives the full value.
    const int track = GetScrollInfo(SB_HORZ, &info) ? info.nTrackPos : 0;
    m_view.OnScroll(true, code, track);
    ViewChanged();
}

void CSectionViewWnd::OnVScroll(UINT code, UINT /*position*/, CWnd* /*bar*/)
{
    SCROLLINFO info;
    info.fMask = SIF_TRACKPOS;
    const int track = GetScrollInfo(SB_VERT, &info) ? info.nTrackPos : 0;
    m_view.OnScroll(false, code, track);
    ViewChanged();
}

void CSectionViewWnd::OnSetFocus(CWnd* /*old*/)
{
    m_view.SetFocused(true);
    if (m_onFocus)
        m_onFocus();
    ViewChanged();
    RefreshCursor();
}

void CSectionViewWnd::OnKillFocus(CWnd* /*next*/)
{
    // The drag is stopped first, so that SyncCapture finds none and gives the mouse back.
    m_view.StopDrag(false);
    m_view.SetFocused(false);
    SyncCapture();
    ViewChanged();
}

void CSectionViewWnd::OnCancelMode()
{
    // Windows sends this when, for example, a dialog opens; a drag left running would keep the
    // capture.
    m_view.StopDrag(false);
    SyncCapture();
    ViewChanged();
}

LRESULT CSectionViewWnd::OnCaptureChanged(WPARAM /*wParam*/, LPARAM lParam)
{
    // lParam is the window that now has the capture. If another took it in mid-drag, the button's
    // release would never arrive here, so the drag ends now. There is no capture left to release.
    if (reinterpret_cast<HWND>(lParam) != GetSafeHwnd() && m_view.IsDragging())
    {
        m_view.StopDrag(false);
        ViewChanged();
    }
    return 0;
}
