// CMultiPanelWnd: panels, layouts, maximising and panel switching of the client area.
#include "app/frame/CMultiPanelWnd.h"

#include "app/frame/CMainFrameLayout.h"
#include "app/frame/IFrameApp.h"
#include "app/frame/PanelViews.h"

#include "document/CSorvikDoc.h"

#include "platform/paint/SysColor.h"
#include "platform/window/CPaintDC.h"
#include "platform/window/IWindowHost.h"

#include <stdexcept>

namespace
{
} // namespace

// Keeps a view in each of the four panels and shows, hides and moves their windows as the layout
// or the maximised state asks. A resize, a layout change, a toggle or a new view type leads to an
// arrange method, which fills m_panelRects and passes them to ShowAndPlacePanels. The two states
// share those rectangles, so they are worked out again at each switch. The active index, the
// switch bar's selection and the keyboard focus are kept in step by ActivatePanel and, when the
// focus moved by other means, by OnUpdate.
BEGIN_MESSAGE_MAP(CMultiPanelWnd, CWnd)
    ON_WM_SIZE()
    ON_WM_PAINT()
END_MESSAGE_MAP()

COLORREF CMultiPanelWnd::GapColor()
{
    // One subtraction takes 0x40 from each of the three colour bytes, so 0xA0A0A0 becomes
    // 0x606060, as long as no byte is below 0x40.
    return GetSysColor(COLOR_BTNSHADOW) - 0x404040;
}

CMultiPanelWnd::CMultiPanelWnd() = default;

CMultiPanelWnd::~CMultiPanelWnd() = default;

std::size_t CMultiPanelWnd::CheckIndex(int index)
{
    // The default types have no value that means "none", so a bad index throws here, whereas
    // GetPanelView answers it with null.
    if (index < 0 || index >= kPanels)
        throw std::out_of_range("panel index");
    return static_cast<std::size_t>(index);
}

BOOL CMultiPanelWnd::CreateClient(CWnd* parent, UINT id, const CMainFrameLayout& layout)
{
    // The window starts with an empty rectangle and gets its real size from the parent later.
    if (!Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(), parent, id))
        return FALSE;
    m_nLayoutId = layout.m_nLayoutId;
    m_nDefaultLayoutId = layout.m_nDefaultLayoutId;
    for (int i = 0; i < kPanels; ++i)
    {
        const auto slot = static_cast<std::size_t>(i);
        m_defaultPanelTypes[slot] = layout.m_defaultPanelTypes[slot];
        const int type = layout.m_panelTypes[slot];
        // The control id follows the view type, not the panel: type 0 gets id 1, and two panels of
        // the same type share an id. Look a panel up by its slot, not by its id.
        m_views[slot] = CreatePanelView(type, *this, static_cast<UINT>(type + 1));
    }
    if (!m_switchBar.CreateBar(kSwitchBarId, this))
        return FALSE;
    m_switchBar.SetItemCount(GetVisiblePanelCount());
    CRect client;
    GetClientRect(&client);
    // An empty client area is not arranged now; the first WM_SIZE with a real width and height
    // does it through OnSize.
    if (client.Width() > 0 && client.Height() > 0)
        Arrange();
    // The project was loaded before the window was made (at start-up, with or without a
    // project named): the views take it as a load, fitted, as a view made later does.
    if (IFrameApp* app = GetFrameApp())
        if (CSorvikDoc* document = app->GetCurrentDocument())
            document->OnUpdate(nullptr, kHintProjectLoaded, nullptr);
    return TRUE;
}

IPanelView* CMultiPanelWnd::GetPanelView(int index) const
{
    return index >= 0 && index < kPanels ? m_views[static_cast<std::size_t>(index)].get() : nullptr;
}

int CMultiPanelWnd::GetPanelType(int index) const
{
    const IPanelView* view = GetPanelView(index);
    return view ? view->GetViewKind() : -1;
}

int CMultiPanelWnd::GetDefaultPanelType(int index) const
{
    return m_defaultPanelTypes.at(CheckIndex(index));
}

void CMultiPanelWnd::SetDefaultPanelType(int index, int type)
{
    m_defaultPanelTypes.at(CheckIndex(index)) = type;
}

// ---- Arrangement -----------------------------------------------------------------------------

void CMultiPanelWnd::OnSize(UINT nType, int cx, int cy)
{
    (void)nType;
    // A zero size, as when the frame is minimised, keeps the last rectangles instead of squeezing
    // the views to nothing.
    if (cx == 0 || cy == 0)
        return;
    Arrange();
    Invalidate();
}

void CMultiPanelWnd::Arrange()
{
    if (m_bMaximised)
        ArrangeMaximisedPanels();
    else
        ArrangeCurrentLayout();
}

void CMultiPanelWnd::ArrangeCurrentLayout()
{
    CRect client;
    GetClientRect(&client);
    // When the layout id is refused, the panels stay shown and placed as they were.
    if (!ArrangePanels(m_nLayoutId, client, m_panelRects))
        return;
    ShowAndPlacePanels();
}

void CMultiPanelWnd::ArrangeMaximisedPanels()
{
    CRect client;
    GetClientRect(&client);
    CRect bar;
    // The bar's rectangle and the panels' rectangles both come back from this call; the bar is
    // moved here because ShowAndPlacePanels moves the views only.
    ArrangeMaximised(client, GetSystemMetrics(SM_CYHSCROLL), bar, m_panelRects);
    m_switchBar.MoveWindow(bar);
    ShowAndPlacePanels();
}

void CMultiPanelWnd::ShowHidePanels()
{
    const int shown = GetVisiblePanelCount();
    for (int i = 0; i < kPanels; ++i)
    {
        IPanelView* view = GetPanelView(i);
        if (!view)
            continue;
        // With two visible panels and panel 1 active, the normal state shows panels 0 and 1, and
        // the maximised state shows panel 1 alone.
        const bool visible = m_bMaximised ? i == m_nActivePanel : i < shown;
        view->GetPanelWnd().ShowWindow(visible ? SW_SHOW : SW_HIDE);
    }
    m_switchBar.ShowWindow(m_bMaximised ? SW_SHOW : SW_HIDE);
}

void CMultiPanelWnd::ShowAndPlacePanels()
{
    ShowHidePanels();
    for (int i = 0; i < kPanels; ++i)
    {
        if (IPanelView* view = GetPanelView(i))
        {
            // Hidden panels are moved too, so ShowHidePanels alone is enough when another panel
            // becomes active in the maximised state.
            const CRect& r = m_panelRects[static_cast<std::size_t>(i)];
            view->GetPanelWnd().SetWindowPos(nullptr, r.left, r.top, r.Width(), r.Height(),
                                             SWP_NOZORDER);
        }
    }
}

void CMultiPanelWnd::OnPaint()
{
    // The paint context is made even when nothing is drawn, since it validates the update region;
    // without it WM_PAINT would keep coming back.
    CPaintDC dc(this);
    if (m_bMaximised)
        return;
    // The panels cover everything but the one-pixel gaps between them.
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(client, GapColor());
}

// ---- Panels --------------------------------------------------------------------------------

void CMultiPanelWnd::ActivatePanel(int index)
{
    if (index < 0 || index >= kPanels)
        return;
    // Set before the focus moves, so that an update arriving once the view has the focus finds the
    // panel already active and OnUpdate returns early.
    m_nActivePanel = index;
    if (IPanelView* view = GetPanelView(index))
        view->GetPanelWnd().SetFocus();
    m_switchBar.SetSelected(index);
    if (m_bMaximised)
        ShowHidePanels();
}

void CMultiPanelWnd::SetPanelType(int index, int type)
{
    if (index < 0 || index >= kPanels)
        return;
    const auto slot = static_cast<std::size_t>(index);
    // The old view is taken out of its slot but kept alive to the end of the method, so
    // GetPanelView gives null for this panel until the new view is in.
    std::unique_ptr<IPanelView> old = std::move(m_views[slot]);
    const bool wasActive =
        old && (old->GetPanelWnd().GetPeer() && old->GetPanelWnd().GetPeer()->HasFocus());
    if (wasActive)
    {
        // The focus leaves the old view before it goes.
        const int next = index + 1 < GetVisiblePanelCount() ? index + 1 : 0;
        // Of four visible panels, panel 3 passes the focus to panel 0. With one visible panel the
        // next one is the emptied slot itself, so no view is found and the focus moves only when
        // the new view takes it.
        if (IPanelView* view = GetPanelView(next))
            view->GetPanelWnd().SetFocus();
        m_switchBar.SetSelected(next);
    }
    m_views[slot] = CreatePanelView(type, *this, static_cast<UINT>(type + 1));
    if (wasActive && m_views[slot])
    {
        m_views[slot]->GetPanelWnd().SetFocus();
        m_switchBar.SetSelected(index);
    }
    Arrange();
    // The new view initialises itself from the document as after a load.
    if (IFrameApp* app = GetFrameApp())
        if (CSorvikDoc* document = app->GetCurrentDocument())
            document->OnUpdate(nullptr, kHintProjectLoaded, nullptr);
    // Unlike Arrange, this places the new view even when the layout id is refused, using the last
    // rectangles.
    ShowAndPlacePanels();
    if (old)
        old->GetPanelWnd().DestroyWindow();
}

void CMultiPanelWnd::SetLayout(int layoutId, BOOL bDefault)
{
    if (bDefault)
    {
        m_nDefaultLayoutId = layoutId;
        return;
    }
    // While maximised, the new id is not taken over; a caller that wants it applied calls
    // ClearMaximised first.
    if (m_bMaximised)
        ArrangeMaximisedPanels();
    else
    {
        m_nLayoutId = layoutId;
        ArrangeCurrentLayout();
        if (GetVisiblePanelCount() != m_switchBar.GetItemCount())
            m_switchBar.SetItemCount(GetVisiblePanelCount());
    }
    Invalidate();
}

void CMultiPanelWnd::ToggleMaximised()
{
    m_bMaximised = !m_bMaximised;
    if (m_bMaximised)
        ArrangeMaximisedPanels();
    else
    {
        // m_nLayoutId was kept during the maximised state, so the former arrangement is rebuilt
        // from it for the present client size.
        ArrangeCurrentLayout();
        if (GetVisiblePanelCount() != m_switchBar.GetItemCount())
            m_switchBar.SetItemCount(GetVisiblePanelCount());
    }
    Invalidate();
}

BOOL CMultiPanelWnd::HandleKeyDown(UINT key, bool ctrl, bool shift)
{
    if (!ctrl || (key != VK_TAB && key != VK_F6))
        return FALSE;
    // With two visible panels, going forward from 1 gives 2, which wraps to 0, and going back from
    // 0 gives -1, which wraps to 1. An active index of 3 left from a four-panel layout goes to 0
    // in either direction, because SetLayout does not change it.
    const int last = GetVisiblePanelCount() - 1;
    int next = shift ? m_nActivePanel - 1 : m_nActivePanel + 1;
    if (next > last)
        next = 0;
    else if (next < 0)
        next = last;
    ActivatePanel(next);
    return TRUE;
}

void CMultiPanelWnd::StoreLayout(CMainFrameLayout& layout) const
{
    // The active panel and the maximised state are not written to the record.
    for (int i = 0; i < kPanels; ++i)
    {
        const auto slot = static_cast<std::size_t>(i);
        // A panel without a view keeps the type the record has.
        if (const int type = GetPanelType(i); type >= 0)
            layout.m_panelTypes[slot] = type;
        layout.m_defaultPanelTypes[slot] = m_defaultPanelTypes[slot];
    }
    layout.m_nLayoutId = m_nLayoutId;
    layout.m_nDefaultLayoutId = m_nDefaultLayoutId;
}

int CMultiPanelWnd::FocusedPanel(int count)
{
    for (int i = 0; i < count && i < kPanels; ++i)
    {
        IPanelView* view = GetPanelView(i);
        CWndPeer* peer = view ? view->GetPanelWnd().GetPeer() : nullptr;
        if (peer && peer->HasFocus())
            return i;
    }
    return -1;
}

void CMultiPanelWnd::OnUpdate(const void* sender, std::uint64_t hints, CObject* object)
{
    (void)object;
    if (sender == this || !(hints & kHintViewMode))
        return;
    // The view that became active is the one with the focus.
    const int panel = FocusedPanel(GetVisiblePanelCount());
    // When the focus is outside the visible panels, the last active panel stays active.
    if (panel < 0 || panel == m_nActivePanel)
        return;
    m_nActivePanel = panel;
    ShowHidePanels();
    m_switchBar.SetSelected(panel);
    Invalidate();
}
