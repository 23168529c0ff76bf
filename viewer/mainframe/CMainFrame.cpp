// CMainFrame: making, placing, ordering and activating the floating tool frames.
#include "viewer/mainframe/CMainFrame.h"

#include "viewer/mainframe/CFloatingFrame.h"
#include "viewer/mainframe/CToolBar_Variables.h"
#include "viewer/mainframe/FramePlacement.h"
#include "viewer/mainframe/IFloatingFrameWindow.h"
#include "viewer/mainframe/IFrameUpdateTarget.h"
#include "viewer/mainframe/IViewerFrameHost.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/settings/CFrameLayout.h"

#include "platform/CStringTable.h"

#include <algorithm>

namespace
{

// Where Reset All puts the main frame.
constexpr CPoint kResetMainFrame{1, 1};

// Hints of the document: a new file, the units, the variables (refill the variables toolbar);
// the current object, section or variables (select again in it).
constexpr std::uint32_t kNewFile = 0x8000;
// The mask contains the kNewFile bit (0x8000), so a new file both refills the variables toolbar
// and hides the measure dialog in OnUpdate.
constexpr std::uint32_t kRefillHints = 0x9048;
// It shares no bit with kRefillHints. A hint that carries bits of both masks only refills, because
// OnUpdate tests the refill mask first.
constexpr std::uint32_t kSelectHints = 0x90021;

// The framework's title of a document without a name.
constexpr unsigned int kUntitledText = 61443;

// The bars in the order they follow an update.
constexpr EDialogBar kUpdateOrder[] = {EDialogBar::Info, EDialogBar::Section, EDialogBar::Transient,
                                       EDialogBar::Measure, EDialogBar::Visual};

CRect PlacementRect(const CWndPlacement& placement)
{
    return CRect(placement.m_left, placement.m_top, placement.m_right, placement.m_bottom);
}

} // namespace

CMainFrame::CMainFrame(IViewerFrameHost& host, CFrameLayout& layout)
    : m_host(host), m_layout(layout)
{
}

CMainFrame::~CMainFrame()
{
    // Clears the document's pointer to this frame, which would otherwise dangle once the frame is
    // gone.
    SetDocument(nullptr);
}

bool CMainFrame::Create()
{
    // The enum's order is the creation order. The loop runs from 0 to MeasureDialog, so a part
    // numbered after MeasureDialog would not be made until this bound is changed.
    for (int part = 0; part <= static_cast<int>(EMainFramePart::MeasureDialog); ++part)
        if (!m_host.CreatePart(static_cast<EMainFramePart>(part)))
            return false;
    return true;
}

void CMainFrame::SetDocument(CPlot3DDoc* doc)
{
    // The old document lets go before the new one is attached. Setting the same document again
    // clears its pointer and then sets it back, so it ends up attached.
    if (m_doc)
        m_doc->SetMainFrame(nullptr);
    m_doc = doc;
    if (m_doc)
        m_doc->SetMainFrame(this);
}

void CMainFrame::SetUpdateTarget(EDialogBar bar, IFrameUpdateTarget* target)
{
    // The enum value is the index into the six-entry m_targets, so a bar's value must stay below
    // 6.
    m_targets[static_cast<int>(bar)] = target;
}

IFrameUpdateTarget* CMainFrame::GetTarget(EDialogBar bar) const
{
    return m_targets[static_cast<int>(bar)];
}

void CMainFrame::OnUpdate(IPlotUpdateReceiver* sender, std::uint32_t hint)
{
    // Comes before the targets are read below, so a target registered during this call still gets
    // the current update.
    m_host.MakeUpdateBars();
    if (m_variablesBar)
    {
        // Refilling wins over selecting. A hint in neither mask, such as kMeasureHint (0x8000000),
        // leaves the toolbar alone and only goes on to the bars.
        if (hint & kRefillHints)
            m_variablesBar->Refill();
        else if (hint & kSelectHints)
            m_variablesBar->UpdateSelection(false);
    }
    if (hint & kNewFile)
        m_host.ShowBar(EDialogBar::Measure, false);
    // A bar without a target is skipped. The probe bar is not in kUpdateOrder, so a target set for
    // it gets no call from here.
    for (const EDialogBar bar : kUpdateOrder)
        if (IFrameUpdateTarget* target = GetTarget(bar))
            target->OnDocumentUpdate(sender, hint);
}

std::optional<CPoint> CMainFrame::PreCreateWindow()
{
    CWndPlacement* placement = m_layout.GetMainFramePlacement();
    if (!placement)
        return CPoint(1, 1);
    (void)ForgetUnreachablePlacement(*placement, m_host.GetScreens());
    // The state is read only now because the call above may have just unset a placement that no
    // screen shows.
    if (placement->m_state == -1)
        return CPoint(1, 1);
    // A normal placement with left 40 and top 60 gives (40, 60). Any state other than -1 and 0
    // falls through to no position at all.
    if (placement->m_state == 0)
        return CPoint(placement->m_left, placement->m_top);
    return std::nullopt;
}

// The state is gathered afresh on every call and nothing is cached, so the command rules see the
// bars and frames as they are at that moment.
TMainFrameState CMainFrame::GetState() const
{
    TMainFrameState state;
    state.timeSteps = m_doc ? m_doc->GetTimeStepCount() : 0;
    state.toolsBarShown = m_host.IsPaneShown(kToolsBarCommand);
    state.variablesBarShown = m_host.IsPaneShown(kVariablesBarCommand);
    state.infoBarShown = m_host.IsBarShown(EDialogBar::Info);
    state.sectionBarShown = m_host.IsBarShown(EDialogBar::Section);
    state.probeBarShown = m_host.IsBarShown(EDialogBar::Probe);
    state.visualBarShown = m_host.IsBarShown(EDialogBar::Visual);
    state.transientBarShown = m_host.IsBarShown(EDialogBar::Transient);
    state.measureExists = m_host.HasBar(EDialogBar::Measure);
    state.measureShown = m_host.IsBarShown(EDialogBar::Measure);
    // The views live in their frames.
    state.sceneViewExists = FindKind(EFloatingFrameKind::Model) != nullptr;
    state.sectionViewExists = FindKind(EFloatingFrameKind::Section) != nullptr;
    state.frameNotMinimized = m_frames.CanMinimizeAll();
    state.frameMinimized = m_frames.CanRestoreAll();
    state.unitsSetupRunning = m_toolsBar.IsUnitsPressed();
    return state;
}

TCommandState CMainFrame::GetCommandState(UINT id) const
{
    if (const TMainFrameCommand* command = FindMainFrameCommand(id))
        return command->rule(GetState());
    // The whole id range is offered without looking the frame up. A command whose frame has gone
    // is accepted by OnWindowCommand and does nothing.
    if (id >= kFirstWindowCommand && id <= kLastWindowCommand)
        return {true, false};
    if (id == kMoreWindowsCommand)
        return {!m_frames.GetMoreWindows().empty(), false};
    return {false, false};
}

void CMainFrame::ShowInfoBar(bool show)
{
    // Goes straight to the host: HasKeptPlace is true for the info bar, so the placing step in
    // ShowBar would not run for it anyway.
    m_host.ShowBar(EDialogBar::Info, show);
}

void CMainFrame::ShowProbeBar(bool show)
{
    ShowBar(EDialogBar::Probe, show);
}

void CMainFrame::ShowVisualBar(bool show)
{
    ShowBar(EDialogBar::Visual, show);
}

void CMainFrame::HideTransientBar()
{
    m_host.ShowBar(EDialogBar::Transient, false);
}

bool CMainFrame::IsMeasureDialogVisible() const
{
    return m_host.HasBar(EDialogBar::Measure) && m_host.IsBarShown(EDialogBar::Measure);
}

void CMainFrame::RefreshVariableBars(bool refill, bool showInPalette)
{
    if (!m_variablesBar)
        return;
    if (refill)
        m_variablesBar->Refill();
    else
        m_variablesBar->UpdateSelection(showInPalette);
}

void CMainFrame::UpdateTitles(const CString& documentTitle)
{
    const CString title =
        documentTitle.IsEmpty() ? LoadResStringOr(kUntitledText, "Untitled") : documentTitle;
    // AddFloatingFrame gives a window only its frame's own title; the document's part is put in
    // front here. With document title "A" and frame title "B" the window shows "A - B".
    for (CFloatingFrame* frame : m_frames.GetCreationOrder())
        if (frame->GetWindow() && frame->GetKind() != EFloatingFrameKind::Palette)
            frame->GetWindow()->SetWindowTitle(title + " - " + frame->GetTitle());
}

CString CMainFrame::GetMessageString(UINT id) const
{
    const auto count = static_cast<UINT>(m_frames.GetCreationOrder().size());
    // The upper end is inclusive because the first id belongs to the main frame. With three
    // frames, four ids get the prompt: kFirstWindowCommand up to kFirstWindowCommand + 3.
    if (id >= kFirstWindowCommand && id <= kFirstWindowCommand + count)
        return "Activates this window";
    return CString();
}

void CMainFrame::PostCommand(UINT id)
{
    m_host.PostFrameCommand(id);
}

bool CMainFrame::ToggleBar(EDialogBar bar)
{
    if (!m_host.HasBar(bar))
        return false;
    // Uses the frame's own ShowBar, not the host's, so a bar that appears without a kept place is
    // first put beside the palette.
    ShowBar(bar, !m_host.IsBarShown(bar));
    return true;
}

// True means that the id was recognised, not that anything changed: a bar command returns true
// even when the bar has no window.
bool CMainFrame::OnCommand(UINT id)
{
    switch (id)
    {
    case kToolsBarCommand:
    case kVariablesBarCommand:
        m_host.ShowPane(id, !m_host.IsPaneShown(id));
        return true;
    case kInfoBarCommand:
        ToggleBar(EDialogBar::Info);
        return true;
    case kSectionBarCommand:
        if (ToggleBar(EDialogBar::Section))
            m_host.FocusBar(EDialogBar::Section);
        return true;
    case kSectionBarNoFocusCommand:
        ToggleBar(EDialogBar::Section);
        return true;
    case kMeasureCommand:
        // The views hear of it only when the dialog was really toggled. The null sender singles
        // out no view as the origin.
        if (ToggleBar(EDialogBar::Measure) && m_doc)
            m_doc->NotifyViews(nullptr, kMeasureHint);
        return true;
    case kProbeBarCommand:
        ToggleBar(EDialogBar::Probe);
        m_host.FocusMainFrame();
        return true;
    case kVisualBarCommand:
        ToggleBar(EDialogBar::Visual);
        m_host.FocusMainFrame();
        return true;
    case kTransientBarCommand:
        // With no document or fewer than two time steps the command is still consumed, but the bar
        // stays as it is.
        if (m_doc && m_doc->GetTimeStepCount() >= 2)
            ToggleBar(EDialogBar::Transient);
        return true;
    case kUnitsCommand:
        RunUnitsSetup();
        return true;
    case kMinimizeAllCommand:
        MinimizeAll();
        return true;
    case kRestoreAllCommand:
        RestoreAll();
        return true;
    case kResetAllWindowsCommand:
        ResetAll();
        return true;
    default:
        return OnWindowCommand(id);
    }
}

void CMainFrame::RunUnitsSetup()
{
    // A second request while the dialog runs (its key from another window) changes nothing.
    if (m_toolsBar.IsUnitsPressed())
        return;
    // The pressed state doubles as the guard against a second run and is what GetState reports as
    // unitsSetupRunning, so it must be set before the dialog starts.
    m_toolsBar.SetUnitsPressed(true);
    m_host.PressToolButton(kUnitsCommand, true);
    const bool confirmed = m_host.RunUnitsSetup();
    // Reset on cancel as well as on confirmation, and before the views are notified, so that code
    // reached by the update no longer sees the set-up as running.
    m_toolsBar.SetUnitsPressed(false);
    m_host.PressToolButton(kUnitsCommand, false);
    if (!confirmed)
        return;
    if (m_doc)
        m_doc->NotifyViews(nullptr, CPlot3DDoc::hintUnits);
    // Saving does not depend on a document: a confirmed choice is kept even when there are no
    // views to tell.
    m_host.SaveUnitsTable();
}

CSize CMainFrame::GetScreenSize() const
{
    const std::vector<CRect> screens = m_host.GetScreens();
    // The first rectangle in the host's list counts as the screen; without any screen the size is
    // a default CSize.
    return screens.empty() ? CSize() : screens.front().Size();
}

CFloatingFrame* CMainFrame::FindKind(EFloatingFrameKind kind) const
{
    // With several frames of one kind, such as section frames, the one created first is returned.
    for (CFloatingFrame* frame : m_frames.GetCreationOrder())
        if (frame->GetKind() == kind)
            return frame;
    return nullptr;
}

CFloatingFrame* CMainFrame::Create(std::unique_ptr<CFloatingFrame> frame, CWndPlacement* placement,
                                   bool topmost)
{
    // The flag has to be in the placement before AddFloatingFrame, which reads it to make the
    // window topmost; OnActivateApp reads it again later. Without a placement, `topmost` has no
    // effect.
    if (placement)
        placement->m_bKeepOnTop = topmost ? 1 : 0;
    // Taken before the move empties the pointer. When adding fails the frame has already been
    // deleted, so null is returned in place of this address.
    CFloatingFrame* raw = frame.get();
    return AddFloatingFrame(std::move(frame), placement) ? raw : nullptr;
}

CFloatingFrame* CMainFrame::CreateModelFrame()
{
    CFloatingFrame* frame = Create(std::make_unique<CModelFrame>(GetScreenSize()),
                                   m_layout.GetModelFramePlacement(), false);
    ShowBar(EDialogBar::Visual, true);
    return frame;
}

CFloatingFrame* CMainFrame::CreateSectionFrame()
{
    CWndPlacement* placement = m_layout.NextSectionFramePlacement();
    CFloatingFrame* frame =
        Create(std::make_unique<CSectionFrame>(GetScreenSize()), placement, false);
    if (!frame)
    {
        // A frame that never got a window does not pass through OnFloatingFrameDestroyed, where a
        // section placement is normally given back, so the pool's entry is released here.
        m_layout.ReleaseSectionFramePlacement(placement);
        return nullptr;
    }
    ShowBar(EDialogBar::Probe, true);
    ShowBar(EDialogBar::Section, true);
    return frame;
}

CFloatingFrame* CMainFrame::CreatePaletteFrame()
{
    return Create(std::make_unique<CPaletteFrame>(GetScreenSize()),
                  m_layout.GetPaletteFramePlacement(), true);
}

CFloatingFrame* CMainFrame::CreateObjectsManagerFrame()
{
    return Create(std::make_unique<quenvale::CObjectsManagerFrame>(GetScreenSize()),
                  m_layout.GetObjectsManagerPlacement(), true);
}

CFloatingFrame* CMainFrame::CreateXyPlotFrame()
{
    return Create(std::make_unique<CXyPlotFrame>(GetScreenSize()),
                  m_layout.GetXyPlotFramePlacement(), false);
}

void CMainFrame::CloseFloatingFrames()
{
    // The front is read again on each pass because destroying a frame removes it from this very
    // list; an iterator held across the call would be invalid.
    while (!m_frames.GetCreationOrder().empty())
        DestroyFloatingFrame(m_frames.GetCreationOrder().front());
}

void CMainFrame::DestroyFloatingFrame(CFloatingFrame* frame)
{
    // Compares the pointer only, so a frame that is already gone is turned away without being
    // touched.
    if (m_frames.IndexOf(frame) < 0)
        return;
    m_host.DestroyFloatingWindow(*frame);
    // If destroying the window has already reported back, the frame is deleted by now. The call
    // then finds it in neither list and returns before using the pointer.
    OnFloatingFrameDestroyed(frame);
}

CRect CMainFrame::NewFrameRect(const CFloatingFrame& frame) const
{
    const std::vector<CFloatingFrame*>& created = m_frames.GetCreationOrder();
    // The frame must already be listed. At position 2 it is placed beside the frame at position 1;
    // at position 0 there is nothing before it. A direct predecessor without a window also counts
    // as none, and no earlier frame is tried.
    const int at = m_frames.IndexOf(&frame);
    CRect previous;
    const CRect* before = nullptr;
    if (at > 0)
    {
        const CFloatingFrame* prior = created[static_cast<std::size_t>(at - 1)];
        if (prior->GetWindow())
        {
            previous = prior->GetWindow()->GetWindowRect();
            before = &previous;
        }
    }
    return FirstFrameRect(frame, m_host.GetMainFrameRect(), before, GetScreenSize());
}

bool CMainFrame::AddFloatingFrame(std::unique_ptr<CFloatingFrame> owned, CWndPlacement* placement)
{
    CFloatingFrame* frame = owned.get();
    // The frame is owned, listed and given its placement before the host makes the window, so a
    // call that comes back during creation finds it in the lists.
    m_owned.push_back(std::move(owned));
    m_frames.Add(frame);
    frame->SetPlacement(placement);
    IFloatingFrameWindow* window = m_host.CreateFloatingWindow(*frame, frame->GetTitle());
    if (!window)
    {
        (void)m_frames.Remove(frame);
        // This deletes the frame, so it has to leave both lists first; otherwise they would keep a
        // dangling pointer.
        std::erase_if(m_owned, [frame](const auto& item) { return item.get() == frame; });
        return false;
    }
    frame->SetWindow(window);
    // Stays hidden until one of the branches below has given it its rectangle.
    window->Hide();
    if (placement)
        (void)ForgetUnreachablePlacement(*placement, m_host.GetScreens());
    // Tested after the reachability check, so a placement just forgotten is treated like one that
    // was never saved.
    if (!placement || placement->m_state == -1)
    {
        const CRect rect = NewFrameRect(*frame);
        window->ShowAt(rect);
        // A palette at a new place draws all four bars beside it, including those with a place of
        // their own. The branch for a saved palette moves only the bars without one.
        if (frame->GetKind() == EFloatingFrameKind::Palette)
            PlaceBarsBeside(rect);
    }
    else
    {
        // A frame saved minimised comes back as a normal window.
        window->ApplyPlacement(PlacementRect(*placement), placement->m_state == 1);
        // Bars without a place of their own still go beside the palette.
        if (frame->GetKind() == EFloatingFrameKind::Palette)
            PlaceUnplacedBarsBeside(window->GetWindowRect());
    }
    if (placement && placement->m_bKeepOnTop == 1)
        window->SetTopmost(true);
    return true;
}

void CMainFrame::OnFloatingFrameDestroyed(CFloatingFrame* frame)
{
    bool cycled = false;
    // A second report for the same frame ends here, before the pointer is used, which is what lets
    // DestroyFloatingFrame call this unconditionally.
    if (!m_frames.Remove(frame, &cycled))
        return;
    frame->SetWindow(nullptr);
    // Only section frames take their placement from a pool, so only theirs is given back. This
    // must happen while the frame still exists to be asked for it.
    if (frame->GetKind() == EFloatingFrameKind::Section)
        m_layout.ReleaseSectionFramePlacement(frame->GetPlacement());
    // Deletes the frame; nothing after this line may use it. The activation below therefore relies
    // on the flag saved by Remove.
    std::erase_if(m_owned, [frame](const auto& item) { return item.get() == frame; });
    if (cycled)
        m_host.ActivateMainFrame();
}

void CMainFrame::OnFloatingFrameActivated(CFloatingFrame* frame)
{
    // Activation of a minimised window is ignored, so it changes neither the z-order nor the cycle
    // index.
    if (frame->GetWindow() && !frame->GetWindow()->IsMinimized())
        m_frames.OnFrameActivated(frame);
}

void CMainFrame::OnFloatingFramePlaced(CFloatingFrame* frame)
{
    m_host.RaiseMainFrame();
    frame->StorePlacement();
}

void CMainFrame::OnFloatingFrameMinimized(CFloatingFrame* /*frame*/)
{
    m_host.ActivateMainFrame();
}

void CMainFrame::OnMainFrameActivated()
{
    m_frames.OnMainFrameActivated();
    if (!m_bReactivate)
        return;
    // Cleared before raising, so that if raising activates the main frame again, the frames are
    // not raised a second time. Minimised frames are not restored here.
    m_bReactivate = false;
    ShowFloatingFrames(true, false);
}

void CMainFrame::OnActivateApp(bool active)
{
    const std::vector<CFloatingFrame*>& zOrder = m_frames.GetZOrder();
    const auto keepsOnTop = [](const CFloatingFrame* frame)
    { return frame->GetPlacement() && frame->GetPlacement()->m_bKeepOnTop == 1; };
    if (active)
    {
        m_host.SetMainFrameTopmost();
        // Goes from back to front, since each window made topmost lands above the one before. For
        // the order A, B, first B and then A is handled, which leaves A on top.
        for (auto it = zOrder.rbegin(); it != zOrder.rend(); ++it)
            if ((*it)->GetWindow() && keepsOnTop(*it))
                (*it)->GetWindow()->SetTopmost(true);
    }
    else
    {
        m_host.SendMainFrameToBottom();
        // Goes from front to back, since each window sent to the bottom lands below the one
        // before. After the main frame, A and then B are sent down, giving main frame, A, B from
        // the top.
        for (CFloatingFrame* frame : zOrder)
            if (frame->GetWindow() && !keepsOnTop(frame))
                frame->GetWindow()->SendToBottom();
    }
    // Coming to the front arms one raising of the frames, done at the next activation of the main
    // frame. Going inactive disarms it, along with a request left by OnFilesDropped.
    m_bReactivate = active;
}

void CMainFrame::CycleFrames(bool forward)
{
    CFloatingFrame* target = m_frames.Cycle(forward);
    // Null is the main frame's turn in the cycle; a frame without a window is handled the same
    // way.
    if (!target || !target->GetWindow())
    {
        m_host.ActivateMainFrame();
        return;
    }
    // Restored first because OnFloatingFrameActivated ignores minimised windows and would not move
    // the frame to the front of the z-order.
    if (target->GetWindow()->IsMinimized())
        target->GetWindow()->Restore();
    target->GetWindow()->Activate();
}

bool CMainFrame::OnWindowCommand(UINT id)
{
    CFloatingFrame* frame = nullptr;
    bool isMainFrame = false;
    if (id == kShowThisWindowCommand)
        isMainFrame = true;
    else if (!m_frames.FindWindowCommand(id, frame, isMainFrame))
        return false;
    // An id that belongs to the list but whose frame is gone leaves both values unset: neither
    // branch runs, yet the command counts as handled.
    if (isMainFrame)
        m_host.ActivateMainFrame();
    else if (frame)
        frame->GetWindow()->Activate();
    return true;
}

void CMainFrame::ShowFloatingFrames(bool show, bool restore)
{
    if (!show)
    {
        m_host.HideFloatingWindows();
        return;
    }
    // A copy, because raising or restoring a window can activate it, and OnFloatingFrameActivated
    // then reorders the live list under the loop. The copy also serves as the order to put back
    // below.
    const std::vector<CFloatingFrame*> order = m_frames.GetZOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it)
    {
        IFloatingFrameWindow* window = (*it)->GetWindow();
        if (!window)
            continue;
        if (restore && window->IsMinimized())
            window->Restore();
        else
            window->Raise();
    }
    // Plain raising ends here, without touching the z-order list or activating the main frame.
    if (!restore)
        return;
    // Activations reported during the loop may have reshuffled the list; the user's earlier order
    // is put back before the main frame is activated.
    m_frames.RestoreZOrder(order);
    m_host.ActivateMainFrame();
}

void CMainFrame::MinimizeAll()
{
    // Copied for the same reason as in ShowFloatingFrames: minimising one window can activate
    // another and change the live list.
    const std::vector<CFloatingFrame*> order = m_frames.GetZOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if ((*it)->GetWindow() && !(*it)->GetWindow()->IsMinimized())
            (*it)->GetWindow()->Minimize();
    m_host.ActivateMainFrame();
}

void CMainFrame::ResetAll()
{
    // Made before the loop so that it is placed with the others. If it cannot be made, the
    // remaining frames are still reset.
    if (!FindKind(EFloatingFrameKind::Palette))
        (void)CreatePaletteFrame();
    // Moved before its rectangle is read, because the places of the frames are worked out from
    // that rectangle.
    m_host.MoveMainFrame(kResetMainFrame);
    const CRect mainFrame = m_host.GetMainFrameRect();
    const CSize screen = GetScreenSize();
    CRect previous;
    bool first = true;
    for (CFloatingFrame* frame : m_frames.GetCreationOrder())
    {
        IFloatingFrameWindow* window = frame->GetWindow();
        if (!window)
            continue;
        window->Restore();
        // `first` is a flag, not an index, so frames without a window are passed over. If the
        // first listed frame has none, the second is placed as the first and the third goes beside
        // the second.
        const CRect rect = FirstFrameRect(*frame, mainFrame, first ? nullptr : &previous, screen);
        window->ShowAt(rect);
        if (frame->GetKind() == EFloatingFrameKind::Palette)
            PlaceBarsBeside(rect);
        previous = rect;
        first = false;
    }
}

bool CMainFrame::HasKeptPlace(EDialogBar bar)
{
    // Stays null for the info bar and the measure dialog, which then count as having a place and
    // are not moved. An empty rectangle counts as none: left 10 and right 10 gives false, while 10
    // to 210 across and 20 to 120 down gives true.
    CWndPlacement* kept = nullptr;
    if (bar == EDialogBar::Probe)
        kept = m_layout.GetProbeWindowPlacement();
    else if (bar == EDialogBar::Section)
        kept = m_layout.GetSectionInfoBarPlacement();
    else if (bar == EDialogBar::Visual)
        kept = m_layout.GetVisualBarPlacement();
    else if (bar == EDialogBar::Transient)
        kept = m_layout.GetTransientBarPlacement();
    // What the bars place themselves at when they are made.
    return !kept || (kept->m_left < kept->m_right && kept->m_top < kept->m_bottom);
}

void CMainFrame::ShowBar(EDialogBar bar, bool show)
{
    const CFloatingFrame* palette = FindKind(EFloatingFrameKind::Palette);
    // Only a hidden bar that has a window and no kept place is moved, and before it is shown, so
    // it does not appear at its old position first. A bar already on screen stays where it is.
    if (show && palette && palette->GetWindow() && m_host.HasBar(bar) && !m_host.IsBarShown(bar) &&
        !HasKeptPlace(bar))
        PlaceBarsBeside(palette->GetWindow()->GetWindowRect(), bar);
    m_host.ShowBar(bar, show);
}

void CMainFrame::PlaceBarsBeside(const CRect& palette, std::optional<EDialogBar> only)
{
    // Only the section and visualization bars' heights place other bars (those below them);
    // a bar is otherwise only there or not, so no window is made here just to be measured.
    const auto present = [this](EDialogBar bar) -> std::optional<CSize>
    {
        if (!m_host.HasBar(bar))
            return std::nullopt;
        // A bar that exists but whose size is unknown still counts as present, with a default
        // size.
        return m_host.GetBarSize(bar).value_or(CSize());
    };
    // Tells whether this call moves the bar: each one when `only` is empty, otherwise just the one
    // named.
    const auto placed = [&only](EDialogBar bar) { return !only || *only == bar; };
    TPaletteBars bars;
    bars.probe = present(EDialogBar::Probe);
    bars.transient = present(EDialogBar::Transient);
    // The visualization bar's real size is needed only when the transient bar is there and is
    // being moved, as its place depends on it.
    bars.visual = bars.transient && placed(EDialogBar::Transient)
                      ? m_host.NeedBarSize(EDialogBar::Visual)
                      : present(EDialogBar::Visual);
    // Only the section bar's height counts: the bars go down one column.
    const auto sectionHeight = [this]() -> std::optional<CSize>
    {
        const std::optional<int> height = m_host.NeedBarHeight(EDialogBar::Section);
        return height ? std::optional<CSize>(CSize(0, *height)) : std::nullopt;
    };
    // Needed when a visualization or transient bar is being moved. Moving only the probe bar asks
    // for no height, while moving only the transient bar asks for both the visualization and
    // section heights. `bars.visual` must be set before this test.
    bars.section = (bars.visual && placed(EDialogBar::Visual)) ||
                           (bars.transient && placed(EDialogBar::Transient))
                       ? sectionHeight()
                       : present(EDialogBar::Section);
    // The whole column is worked out even for a single bar, since its place depends on the others;
    // `move` then drops the places of bars not asked for.
    const TPaletteBarPlaces places = PlaceBarsBesidePalette(palette, bars, GetScreenSize().cx);
    const auto move = [&](EDialogBar bar, const std::optional<CPoint>& place)
    {
        if (place && (!only || *only == bar))
            m_host.MoveBar(bar, *place);
    };
    move(EDialogBar::Probe, places.probe);
    move(EDialogBar::Section, places.section);
    move(EDialogBar::Visual, places.visual);
    move(EDialogBar::Transient, places.transient);
}

void CMainFrame::PlaceUnplacedBarsBeside(const CRect& palette)
{
    // Handled one at a time so that bars with a kept place stay put. They still take part in the
    // layout that gives the others their places.
    for (const EDialogBar bar :
         {EDialogBar::Probe, EDialogBar::Section, EDialogBar::Visual, EDialogBar::Transient})
        if (!HasKeptPlace(bar))
            PlaceBarsBeside(palette, bar);
}
