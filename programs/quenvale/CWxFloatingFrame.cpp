// CWxFloatingFrame: a floating tool frame on the toolkit.
#include "CWxFloatingFrame.h"

#include "CWxCurrentObjectPane.h"
#include "CWxMainFrame.h"

#include <algorithm>

#include <wx/aui/auibar.h>
#include <wx/splitter.h>
#include <wx/treectrl.h>

#include "viewer/document/CPlot3DDoc.h"
#include "viewer/mainframe/CFloatingFrame.h"
#include "viewer/mainframe/CMainFrame.h"
#include "viewer/mainframe/CToolBar_Main.h"

#include "viewer/document/CPlot3DDoc.h"

#include "common/wx/CWxStatusBar.h"
#include "common/wx/SvgResourceBitmaps.h"

#include "platform/TRegistry.h"
#include "platform/window/WindowMessages.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxPeer.h"
#include "platform/wx/WxText.h"

namespace quenvale
{
namespace
{
/// The objects manager's tree control.
constexpr int kObjectsTreeId = 1001;
// A free function, because its result is needed for the wxFrame base before any member of
// CWxFloatingFrame exists. The palette gets neither a resize border nor a maximise box.
long FrameStyle(const CFloatingFrame& frame)
{
    long style =
        wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxFRAME_FLOAT_ON_PARENT | wxFRAME_NO_TASKBAR;
    if (frame.GetKind() != EFloatingFrameKind::Palette)
        style |= wxRESIZE_BORDER | wxMAXIMIZE_BOX;
    // The 3-D and section frames close with their views only.
    if (frame.CanClose())
        style |= wxCLOSE_BOX;
    return style;
}
/// A frame's own toolbar is 30 pixels high, taller where the toolkit needs it.
int FrameBarHeight(const wxWindow& bar)
{
    // ViewArea and PlaceFrameBar both take the height from here, so the bar and the view meet
    // without gap or overlap. With a minimum of 30, a best height of 24 gives 30 and one of 36
    // gives 36.
    return std::max(bar.GetBestSize().y, CToolBar_Main::kHeight);
}
} // namespace

// Makes an empty window: a Show... method adds the view later, and CreateFrameBar the bars after
// that. Both references are kept, so the main frame and the CFloatingFrame must stay alive while
// events can still reach this window.
CWxFloatingFrame::CWxFloatingFrame(CWxMainFrame& main, CFloatingFrame& frame, const wxString& title)
    : wxFrame(&main, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, FrameStyle(frame)),
      m_main(main), m_frame(frame)
{
    const CSize minimum = frame.GetMinTrackSize();
    // -1 leaves a direction without a limit: a minimum of 200 by 0 becomes (200, -1), which limits
    // the width only.
    SetMinSize(wxSize(minimum.cx > 0 ? minimum.cx : -1, minimum.cy > 0 ? minimum.cy : -1));
    if (frame.GetMaxTrackWidth() > 0)
        SetMaxSize(wxSize(frame.GetMaxTrackWidth(), -1));
    DragAcceptFiles(true);
    Bind(wxEVT_DROP_FILES, [this](wxDropFilesEvent& event) { m_main.OnDropFiles(event); });
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) { m_main.FilterKey(event); });
    Bind(wxEVT_ACTIVATE, &CWxFloatingFrame::OnActivate, this);
    // Moves and sizes share one handler, which tells them apart by the event type.
    Bind(wxEVT_MOVE, &CWxFloatingFrame::OnPlaced, this);
    Bind(wxEVT_SIZE, &CWxFloatingFrame::OnPlaced, this);
    Bind(wxEVT_ICONIZE, &CWxFloatingFrame::OnIconize, this);
    Bind(wxEVT_CLOSE_WINDOW, &CWxFloatingFrame::OnClose, this);
}

// Works once: a second call finds a bar and returns. The view already fills the client by then, so
// the layout at the end is what makes room for the new bar.
void CWxFloatingFrame::CreateFrameBar()
{
    if (m_frameBar || m_statusBar)
        return;
    const TFrameToolBar bar = GetFrameToolBar(m_frame.GetKind());
    m_frameBar = m_main.CreateFrameToolBar(this, bar);
    m_frameBarAtBottom = bar.bottom;
    // The status bar where the frame's view writes; the palette and the objects manager show
    // none.
    if (m_frame.ShowsStatusBar())
    {
        m_statusBar = new CWxStatusBar(this, m_main, 1, 0, {});
        SetStatusBar(m_statusBar);
        (void)m_status.Create(m_statusBar);
        Bind(wxEVT_IDLE, &CWxFloatingFrame::OnIdle, this);
    }
    PlaceChildren();
}

// The status texts are polled in idle time rather than pushed by the view. Skip lets the toolkit's
// own idle work go on.
void CWxFloatingFrame::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    if (m_sceneView && m_sceneView->GetSafeHwnd() && m_statusBar)
        m_sceneView->UpdateStatusBar(m_status);
}

// For a client of 400 by 300 and a bar of 30, the view gets 400 by 270, starting at y = 30 under a
// top bar or at y = 0 over a bottom one. Both sizes stay at least 1, even when the client is
// smaller than the bar.
wxRect CWxFloatingFrame::ViewArea() const
{
    const wxSize size = GetClientSize();
    const int bar = m_frameBar ? FrameBarHeight(*m_frameBar) : 0;
    return wxRect(0, m_frameBarAtBottom ? 0 : bar, std::max(size.x, 1), std::max(size.y - bar, 1));
}

void CWxFloatingFrame::PlaceFrameBar()
{
    if (!m_frameBar)
        return;
    const wxSize size = GetClientSize();
    const int height = FrameBarHeight(*m_frameBar);
    // A bottom bar of 30 in a client 300 high starts at y = 270. In a client lower than the bar it
    // starts at 0, not at a negative place.
    m_frameBar->SetSize(0, m_frameBarAtBottom ? std::max(size.y - height, 0) : 0,
                        std::max(size.x, 1), height);
}

CWxFloatingFrame::~CWxFloatingFrame()
{
    // The views' windows go with their objects, while the frame's window is still there; the
    // objects manager's tree lets go of its window before the window goes, and its pane goes
    // while what it shows is there.
    m_objectsView.reset();
    // The splitter takes the description pane with it, and the pane's destructor calls Detach on
    // the view it shows. So this must come before m_currentView is reset.
    if (m_objectsSplitter)
        m_objectsSplitter->Destroy();
    m_currentView.reset();
    m_treePeer.reset();
    m_sceneView.reset();
    m_sectionView.reset();
    // The document holds a plain pointer to the toolbar, so the toolbar is taken off its list
    // before it is deleted.
    if (m_xyToolBarDoc && m_xyToolBar)
        m_xyToolBarDoc->RemoveView(m_xyToolBar.get());
    m_xyToolBar.reset();
    if (m_xyTableView && m_xyTableView->GetSafeHwnd())
        m_xyTableView->DestroyWindow();
    m_xyTableView.reset();
    m_rangeView.reset();
    if (m_xyPlotView && m_xyPlotView->GetSafeHwnd())
        m_xyPlotView->DestroyWindow();
    m_xyPlotView.reset();
    // Last, because the views above are children of this window. The peer is a member and is still
    // there at this point.
    if (m_frameWnd.GetSafeHwnd())
        (void)m_frameWnd.UnsubclassWindow();
}

// A frame holds one scene view: a later call returns the first and ignores its arguments. The new
// view stays in a local pointer until its window is made, so a failure leaves m_sceneView null and
// the call can be repeated.
CPlot3DViewScene* CWxFloatingFrame::ShowSceneView(CPlot3DDoc& doc,
                                                  const CPlot3DViewScene::TEnvironment& environment)
{
    if (m_sceneView)
        return m_sceneView.get();
    if (!MakeFrameWindow())
        return nullptr;
    const wxRect area = ViewArea();
    auto view = std::make_unique<CPlot3DViewScene>(doc, environment);
    // wxRect's right and bottom edges lie inside the rectangle, CRect's lie just outside, hence
    // the + 1: x = 0 with a width of 400 has GetRight() 399 and needs 400 here.
    if (!view->CreateView(&m_frameWnd,
                          CRect(area.x, area.y, area.GetRight() + 1, area.GetBottom() + 1), 1))
        return nullptr;
    m_sceneView = std::move(view);
    return m_sceneView.get();
}

// Wraps this wxFrame itself in a peer and ties m_frameWnd to it, which gives the CWnd-based views
// a parent. Each Show... method calls it first; once it has succeeded, later calls return at once.
// It fails when the registered window host is not the wx one.
bool CWxFloatingFrame::MakeFrameWindow()
{
    if (m_frameWnd.GetSafeHwnd())
        return true;
    auto* host = dynamic_cast<CWxHost*>(&TRegistry<IWindowHost>::Get());
    if (!host)
        return false;
    m_framePeer = CWxPeer::Create(*host, EWndKind::Custom, 0, WS_VISIBLE, nullptr, this);
    return m_framePeer && m_frameWnd.SubclassWindow(m_framePeer->GetHandle());
}

// Follows ShowSceneView's pattern: one view per frame, kept only when its window could be made.
// The client size is raised to at least 1 by 1 for the creation.
CSectionViewWnd* CWxFloatingFrame::ShowSectionView(CPlot3DDoc& doc, CSectionViewSettings* settings,
                                                   const CUnitsTable* units,
                                                   std::function<const TPaletteEntry*()> palette)
{
    if (m_sectionView)
        return m_sectionView.get();
    if (!MakeFrameWindow())
        return nullptr;
    const wxSize size = GetClientSize();
    auto view = std::make_unique<CSectionViewWnd>(doc, settings, units);
    view->SetPaletteSource(std::move(palette));
    if (!view->CreateView(&m_frameWnd, CRect(0, 0, std::max(size.x, 1), std::max(size.y, 1)), 1))
        return nullptr;
    m_sectionView = std::move(view);
    return m_sectionView.get();
}

// Only the graph is required. If the toolbar or the table cannot be made, its pointer stays null,
// the frame works without it and the other XY methods test for that.
CXyPlotViewPlot* CWxFloatingFrame::ShowXyPlotView(CPlot3DDoc& doc,
                                                  const CXyPlotViewSettings* settings,
                                                  CXyPlotViewTableLayout* layout)
{
    if (m_xyPlotView)
        return m_xyPlotView.get();
    if (!MakeFrameWindow())
        return nullptr;
    const wxSize size = GetClientSize();
    auto view = std::make_unique<CXyPlotViewPlot>(doc, settings);
    if (!view->CreateView(&m_frameWnd, CRect(0, 0, std::max(size.x, 1), std::max(size.y, 1)), 1))
        return nullptr;
    m_xyPlotView = std::move(view);
    // The toolbar over the graph: its chevron's popup is made in the frame's window, where
    // it shows whole.
    static const bool s_pictures =
        AddSvgResourceBitmap("quenvale", CXyPlotToolBarWnd::kButtonsBitmap, 0xFF00FF);
    (void)s_pictures;
    m_xyBarSource = std::make_unique<CPlotDocXyPlotBarSource>(doc, [this] { SetFocus(); });
    auto bar = std::make_unique<CXyPlotToolBarWnd>(*m_xyBarSource);
    if (bar->CreateBar(&m_frameWnd, CRect(0, 0, std::max(size.x, 1), CXyPlotToolBarWnd::kHeight), 3,
                       &m_frameWnd))
    {
        m_xyToolBar = std::move(bar);
        // The popup comes above the graph and the table, which were made before it.
        m_xyToolBar->GetChevBar().SetDropListener(
            [](CChevDrop& drop)
            {
                if (wxWindow* window = CWxHost::WindowOf(drop.GetPeer()))
                    window->Raise();
            });
        // CallAfter runs the command from the event loop, once the toolbar's own handler has
        // returned, and not in the middle of the click.
        m_xyToolBar->SetCommandRunner([this](UINT id)
                                      { CallAfter([this, id] { RunXyToolBarCommand(id); }); });
        // The document is captured by reference and must outlive the toolbar.
        m_xyToolBar->SetStateQuery([this, &doc](UINT id) { return XyToolBarState(doc, id); });
        doc.AddView(m_xyToolBar.get());
        m_xyToolBarDoc = &doc;
    }
    // The table's row markers.
    static const bool s_markers = []
    {
        for (UINT id : {CXyPlotViewTable::kUserPointBitmap, CXyPlotViewTable::kIntermediateBitmap,
                        CXyPlotViewTable::kSelectedUserPointBitmap,
                        CXyPlotViewTable::kSelectedIntermediateBitmap})
            (void)AddSvgResourceBitmap("quenvale", id, 0xFF00FF);
        return true;
    }();
    (void)s_markers;
    auto table = std::make_unique<CXyPlotViewTable>(doc);
    // The height of 1 is provisional; PlaceXyPanes below gives the table its real place.
    if (table->CreateView(&m_frameWnd, CRect(0, 0, std::max(size.x, 1), 1), 2))
    {
        m_xyTableView = std::move(table);
        m_xyTableView->ApplyColumnLayout(layout);
        m_xyTableView->OnUpdate(nullptr, CPlot3DDoc::hintDocument);
        // Each pane shows the sample selected in the other.
        m_xyPlotView->SetSelectionListener([this](int sample)
                                           { m_xyTableView->SelectRow(sample, false); });
        m_xyTableView->SetSelectionListener([this](int sample)
                                            { m_xyPlotView->SelectPoint(sample); });
    }
    PlaceXyPanes();
    m_xyPlotView->RefreshPlot();
    if (m_xyTableView)
        m_xyTableView->RefreshTable();
    return m_xyPlotView.get();
}

// The graph takes three fifths of the height under the toolbar. With a client 530 high and a bar
// of 30, 500 remain: 300 for the graph, 200 for the table. At the least height of 2 each still
// gets 1, since 2 * 3 / 5 is 1. Without a table the graph takes it all. In a frame without XY
// panes nothing is moved.
void CWxFloatingFrame::PlaceXyPanes()
{
    const wxSize size = GetClientSize();
    const int top = m_xyToolBar && m_xyToolBar->GetSafeHwnd() ? m_xyToolBar->GetBarHeight() : 0;
    if (top > 0)
        m_xyToolBar->MoveWindow(0, 0, std::max(size.x, 1), top);
    const int below = std::max(size.y - top, 2);
    const int graph = m_xyTableView ? below * 3 / 5 : below;
    if (m_xyPlotView && m_xyPlotView->GetSafeHwnd())
        m_xyPlotView->MoveWindow(0, top, size.x, std::max(graph, 1));
    if (m_xyTableView && m_xyTableView->GetSafeHwnd())
        m_xyTableView->MoveWindow(0, top + graph, size.x, std::max(below - graph, 1));
}

void CWxFloatingFrame::RunXyToolBarCommand(UINT id)
{
    // The && stops at the first pane that accepts the command, so the main frame gets only what
    // both panes refused.
    if (!(m_xyTableView && m_xyTableView->RunCommand(id)) &&
        !(m_xyPlotView && m_xyPlotView->RunCommand(id)))
        (void)m_main.RunCommand(id);
    // A mode or a switch may have changed.
    if (m_xyToolBar && m_xyToolBar->GetStrip().GetSafeHwnd())
        m_xyToolBar->GetStrip().Invalidate();
}

void CWxFloatingFrame::ActivateOtherXyPane()
{
    if (!m_xyPlotView || !m_xyPlotView->GetSafeHwnd())
        return;
    CWnd* focus = CWnd::GetFocus();
    // The focus may sit in a child window of the table, which counts as the table too. When
    // neither pane has the focus, it goes to the table if there is one.
    const bool inTable = focus && m_xyTableView && m_xyTableView->GetSafeHwnd() &&
                         (focus == m_xyTableView.get() || m_xyTableView->IsChild(focus));
    if (inTable || !m_xyTableView || !m_xyTableView->GetSafeHwnd())
        (void)m_xyPlotView->SetFocus();
    else
        (void)m_xyTableView->SetFocus();
}

// Asks in the order in which RunXyToolBarCommand tries the panes, so the state shown belongs to
// the pane that would run the command. The document's XY part comes last, and the first one that
// knows the id fills in both flags.
TChevButtonState CWxFloatingFrame::XyToolBarState(const CPlot3DDoc& doc, UINT id) const
{
    bool enabled = false;
    bool checked = false;
    if ((m_xyTableView && m_xyTableView->GetCommandState(id, enabled, checked)) ||
        (m_xyPlotView && m_xyPlotView->GetCommandState(id, enabled, checked)) ||
        doc.GetXyPlotPart().GetCommandState(id, enabled, checked))
        return {enabled, checked};
    return {};
}

namespace
{
/// Tenths of a degree: text turned a quarter counter-clockwise.
constexpr int kTurnedUp = 900;
} // namespace

CRangeView* CWxFloatingFrame::ShowRangeView(CPlot3DDoc& doc, CUnitsTable& units,
                                            const CPaletteTable* palettes)
{
    if (m_rangeView)
        return m_rangeView.get();
    if (!MakeFrameWindow())
        return nullptr;
    // The scales write their labels along the bar, reading upwards: the program's turned
    // label font.
    if (!m_rangeLabelFont.GetSafeHandle())
        (void)m_rangeLabelFont.CreateFont(12, 0, kTurnedUp, kTurnedUp, FW_NORMAL, 0, 0, 0,
                                          ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    // Before CreateFrameBar has run, this is the whole client; the layout done there then shrinks
    // the view by the toolbar.
    const wxRect area = ViewArea();
    auto view = std::make_unique<CRangeView>(doc, units, palettes, &m_rangeLabelFont);
    if (!view->CreateView(&m_frameWnd,
                          CRect(area.x, area.y, area.GetRight() + 1, area.GetBottom() + 1), 1))
        return nullptr;
    m_rangeView = std::move(view);
    return m_rangeView.get();
}

// The tree is a real wxTreeCtrl wrapped in a peer, so that the manager's view can drive it through
// a window handle. The description pane beside it is a toolkit window that talks to m_currentView
// directly.
quenvale::CObjectsManagerView* CWxFloatingFrame::ShowObjectsManager(CPlot3DDoc& doc)
{
    if (m_objectsView)
        return m_objectsView.get();
    if (!MakeFrameWindow())
        return nullptr;
    // The pictures the tree composes its items from.
    static const bool s_pictures = []
    {
        for (UINT id : {quenvale::CObjectsManagerView::kStateBitmap,
                        quenvale::CObjectsManagerView::kMarkerBitmap})
            (void)AddSvgResourceBitmap("quenvale", id, 0xFF00FF);
        for (UINT id : {quenvale::CObjectsManagerView::kKindBitmap,
                        quenvale::CObjectsManagerView::kActiveBitmap})
            (void)AddSvgResourceBitmap("quenvale", id, 0xFFFFFF);
        return true;
    }();
    (void)s_pictures;
    auto* host = dynamic_cast<CWxHost*>(&TRegistry<IWindowHost>::Get());
    auto* splitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, GetClientSize(),
                                          wxSP_3D | wxSP_LIVE_UPDATE);
    auto* tree = new wxTreeCtrl(splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxTR_HIDE_ROOT | wxTR_SINGLE | wxTR_HAS_BUTTONS |
                                    wxTR_LINES_AT_ROOT | wxTR_EDIT_LABELS | wxBORDER_THEME);
    // wxTreeCtrl allows a single root. This one is hidden, so the items under it look like
    // top-level ones.
    tree->AddRoot(wxEmptyString);
    m_treePeer = CWxPeer::Create(*host, EWndKind::TreeView, kObjectsTreeId,
                                 WS_VISIBLE | WS_CHILD | TVS_HASBUTTONS | TVS_HASLINES |
                                     TVS_LINESATROOT | TVS_EDITLABELS,
                                 m_framePeer.get(), tree);
    m_objectsView = std::make_unique<quenvale::CObjectsManagerView>(doc);
    if (!m_treePeer || !m_objectsView->AttachTree(m_treePeer->GetHandle()))
    {
        m_objectsView.reset();
        return nullptr;
    }
    // Made before the pane, which keeps a reference to it and attaches itself in its constructor.
    m_currentView = std::make_unique<CCurrentObjectView>(doc, doc.GetBuiltInUnits());
    auto* pane = new CWxCurrentObjectPane(splitter, *m_currentView);
    splitter->SetMinimumPaneSize(40);
    // The tree starts with half the width: 300 of a client of 600. The user can then drag the sash
    // until a pane is down to 40.
    splitter->SplitVertically(tree, pane, GetClientSize().x / 2);
    m_objectsSplitter = splitter;
    return m_objectsView.get();
}

CString CWxFloatingFrame::GetWindowTitle() const
{
    return FromWx(wxFrame::GetTitle());
}

void CWxFloatingFrame::SetWindowTitle(const CString& title)
{
    SetTitle(ToWx(title));
}

CRect CWxFloatingFrame::GetWindowRect() const
{
    const wxRect rect = GetRect();
    // The same step from inclusive to exclusive edges as for the views, so that Width() and
    // Height() match the window's size and the rectangle can be given back to ShowAt.
    return CRect(rect.GetLeft(), rect.GetTop(), rect.GetRight() + 1, rect.GetBottom() + 1);
}

void CWxFloatingFrame::ShowAt(const CRect& rect)
{
    SetSize(rect.left, rect.top, rect.Width(), rect.Height());
    Show();
    // Must follow SetSize, because DoSetSize forgets any place asked for earlier.
    KeepPlaceOnceShown(rect);
}

// The normal rectangle is set even for a maximised frame, so that there is a place to restore to.
// Only a frame that is not maximised is held to its rectangle.
void CWxFloatingFrame::ApplyPlacement(const CRect& normal, bool maximized)
{
    SetSize(normal.left, normal.top, normal.Width(), normal.Height());
    Show();
    if (maximized)
        Maximize(true);
    else
        KeepPlaceOnceShown(normal);
}

// Notes the place and the time, then checks once from the event loop. Later checks come with each
// move event, through OnPlaced.
void CWxFloatingFrame::KeepPlaceOnceShown(const CRect& rect)
{
    m_askedPlace = wxRect(rect.left, rect.top, rect.Width(), rect.Height());
    m_askedAt = wxGetUTCTimeMillis();
    CallAfter([this] { GoToAskedPlace(); });
}

// A frame asked for at (100, 80) and found at (0, 0) after 50 ms is put back; found there after
// 2500 ms it stays, and the asked place is forgotten.
void CWxFloatingFrame::GoToAskedPlace()
{
    // A window manager places a new window when it maps it, well within this time.
    constexpr long kPlacingMilliseconds = 2000;
    if (!m_askedPlace)
        return;
    if ((wxGetUTCTimeMillis() - m_askedAt).ToLong() > kPlacingMilliseconds)
    {
        m_askedPlace.reset();
        return;
    }
    // Only the position is compared, not the size. The asked place is kept here, so a further move
    // within the time is answered too.
    if (!IsShown() || IsIconized() || wxFrame::IsMaximized() ||
        GetPosition() == m_askedPlace->GetPosition())
        return;
    // The manager may move the window more than once while it maps it.
    m_movingBack = true;
    SetSize(*m_askedPlace);
    m_movingBack = false;
}

// The toolkit routes the program's own SetSize and Move calls through here, while a move by the
// window manager arrives only as an event. That is how the two are told apart.
void CWxFloatingFrame::DoSetSize(int x, int y, int width, int height, int sizeFlags)
{
    if (!m_movingBack)
        m_askedPlace.reset();
    wxFrame::DoSetSize(x, y, width, height, sizeFlags);
}

// Undoes one state per call, the minimised one first: a frame minimised while maximised comes back
// maximised, and a second call returns it to its normal size.
void CWxFloatingFrame::Restore()
{
    if (IsIconized())
        Iconize(false);
    else if (wxFrame::IsMaximized())
        Maximize(false);
}

void CWxFloatingFrame::Raise()
{
    Show();
    wxFrame::Raise();
}

// Differs from Raise in that it also asks for the keyboard focus.
void CWxFloatingFrame::Activate()
{
    Show();
    wxFrame::Raise();
    SetFocus();
}

void CWxFloatingFrame::SetTopmost(bool topmost)
{
    // The current style is read first so that only the stay-on-top bit changes.
    const long style = GetWindowStyleFlag();
    SetWindowStyleFlag(topmost ? style | wxSTAY_ON_TOP : style & ~wxSTAY_ON_TOP);
}

void CWxFloatingFrame::OnActivate(wxActivateEvent& event)
{
    event.Skip();
    // Losing the activation is not reported, and after Detach nothing is.
    if (event.GetActive() && !m_detached)
        m_main.GetFrame().OnFloatingFrameActivated(&m_frame);
}

// Run after each size event and whenever a bar is added. It passes over what the frame does not
// have, so one method serves all kinds of frame.
void CWxFloatingFrame::PlaceChildren()
{
    const wxSize size = GetClientSize();
    PlaceFrameBar();
    const wxRect area = ViewArea();
    if (m_sceneView && m_sceneView->GetSafeHwnd())
        m_sceneView->MoveWindow(area.x, area.y, area.width, area.height);
    if (m_rangeView && m_rangeView->GetSafeHwnd())
        m_rangeView->MoveWindow(area.x, area.y, area.width, area.height);
    if (m_sectionView && m_sectionView->GetSafeHwnd())
        m_sectionView->MoveWindow(0, 0, size.x, size.y);
    PlaceXyPanes();
    if (m_objectsSplitter)
        m_objectsSplitter->SetSize(0, 0, size.x, size.y);
}

void CWxFloatingFrame::OnPlaced(wxEvent& event)
{
    // A move may be the window manager's doing, so the asked place is checked before the main
    // frame is told where the window is.
    if (event.GetEventType() == wxEVT_MOVE)
        GoToAskedPlace();
    // The toolkit would stretch a lone child over the whole client, the toolbar too; a frame
    // with a toolbar of its own places its children itself.
    if (!(m_frameBar && event.GetEventType() == wxEVT_SIZE))
        event.Skip();
    if (event.GetEventType() == wxEVT_SIZE)
        PlaceChildren();
    // Events also arrive while the CFloatingFrame does not have this window as its own; those are
    // not passed on.
    if (!m_detached && m_frame.GetWindow() == this)
        m_main.GetFrame().OnFloatingFramePlaced(&m_frame);
}

void CWxFloatingFrame::OnIconize(wxIconizeEvent& event)
{
    event.Skip();
    // The same event also comes when the frame is restored, hence the test.
    if (event.IsIconized() && !m_detached)
        m_main.GetFrame().OnFloatingFrameMinimized(&m_frame);
}

// Three ways out: a frame that may not be closed refuses, as long as the event allows a veto; a
// detached one destroys itself; otherwise the main frame is asked to end it, and nothing of this
// object is used after that call.
void CWxFloatingFrame::OnClose(wxCloseEvent& event)
{
    if (!m_frame.CanClose() && event.CanVeto())
    {
        event.Veto();
        return;
    }
    if (m_detached)
    {
        Destroy();
        return;
    }
    m_main.GetFrame().DestroyFloatingFrame(&m_frame);
}
} // namespace quenvale
