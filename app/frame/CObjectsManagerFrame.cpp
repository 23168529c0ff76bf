// The objects manager's frame: placement, creation through the main frame's host, routing and
// the layout it leaves behind.
#include "app/frame/CObjectsManagerFrame.h"

#include "app/frame/CFrameCommandStages.h"
#include "app/frame/CMainFrameLayout.h"
#include "app/frame/CMainFrameWnd.h"
#include "app/frame/IFrameApp.h"
#include "app/frame/IMainFrameHost.h"
#include "app/frame/IObjectsManagerWindow.h"

#include "platform/window/WindowMessages.h"

namespace
{
// Opens the floating window at its stored or default placement, gives the window's tree to the
// tree view, and puts that view on the command route. Create goes from window to tree to route, so
// a failure on the way leaves no route entry behind. Destroy and a close by the user both pass
// through OnWindowDestroyed, which reads the splitter and placement while the window still exists
// and writes them to the layout record that the next Create starts from.
constexpr UINT kKeyH = 0x48;
constexpr UINT kKeyLowerH = 0x68;
} // namespace

CObjectsManagerFrame::CObjectsManagerFrame(IFrameApp& app, CMainFrameWnd& mainFrame)
    : m_app(app), m_mainFrame(mainFrame), m_view(app)
{
}

CObjectsManagerFrame::~CObjectsManagerFrame()
{
    // The route is cleared just when it still points at this view, so an entry that replaced it
    // survives.
    if (m_bRouted && m_app.GetCommandRoute().GetObjectsManager() == &m_view)
        m_app.GetCommandRoute().SetObjectsManager(nullptr);
    m_view.Detach();
}

WINDOWPLACEMENT CObjectsManagerFrame::InitialPlacement(const WINDOWPLACEMENT& stored,
                                                       int storedSplitter, int& splitterPos)
{
    WINDOWPLACEMENT placement;
    placement.length = kWindowPlacementLength;
    placement.flags = 1;
    placement.showCmd = static_cast<unsigned int>(SW_SHOWNORMAL);
    placement.rcNormalPosition = {0, 0, kDefaultWidth, kDefaultHeight};
    // 900 * 0.4 gives 360 pixels for the left column.
    splitterPos = static_cast<int>(kDefaultWidth * 0.4);
    if (CMainFrameLayout::IsValid(stored))
    {
        placement = stored;
        splitterPos = storedSplitter;
    }
    // A placement stored while minimized or maximized still opens as a normal window, because the
    // show command is overwritten here.
    placement.showCmd = static_cast<unsigned int>(SW_SHOWNORMAL);
    return placement;
}

int CObjectsManagerFrame::SplitterColumnWidth(int splitterPos, int width)
{
    // With a width of 900, a position of 360 stays 360, while -1 or 1000 gives 450.
    return splitterPos == -1 || splitterPos > width ? width / 2 : splitterPos;
}

BOOL CObjectsManagerFrame::Create(IMainFrameHost& host)
{
    const CMainFrameLayout& layout = m_app.GetMainFrameLayout();
    const WINDOWPLACEMENT placement = InitialPlacement(
        layout.m_objectsManagerPlacement, layout.m_nObjectsManagerSplitterPos, m_nSplitterPos);
    const auto& normal = placement.rcNormalPosition;
    const CRect rect(normal.left, normal.top, normal.right, normal.bottom);
    m_pWindow = host.CreateObjectsManagerWindow(*this, rect,
                                                SplitterColumnWidth(m_nSplitterPos, rect.Width()));
    if (!m_pWindow)
        return FALSE;
    if (!m_view.AttachTree(m_pWindow->GetTreeWindow()))
    {
        // The window exists but its tree could not be taken over, so it is closed here and the
        // frame stays without a window.
        m_pWindow->Close();
        m_pWindow = nullptr;
        return FALSE;
    }
    m_pWindow->SetPlacement(placement);
    m_app.GetCommandRoute().SetObjectsManager(&m_view);
    m_bRouted = true;
    return TRUE;
}

void CObjectsManagerFrame::Destroy()
{
    // OnWindowDestroyed sets m_pWindow to null, so the pointer is kept here for the Close that
    // follows.
    IObjectsManagerWindow* window = m_pWindow;
    OnWindowDestroyed();
    if (window)
        window->Close();
}

void CObjectsManagerFrame::OnWindowDestroyed()
{
    if (!m_pWindow)
        return;
    CMainFrameLayout& layout = m_app.GetMainFrameLayout();
    // A negative position is not stored, and the record keeps its earlier value.
    if (const int pos = m_pWindow->GetSplitterPos(); pos >= 0)
        layout.m_nObjectsManagerSplitterPos = pos;
    layout.m_objectsManagerPlacement = m_pWindow->GetPlacement();
    // When the whole program closes, the shown flag stays as it was.
    if (!m_mainFrame.IsClosing())
        layout.m_bObjectsManagerShown = 0;
    if (m_bRouted && m_app.GetCommandRoute().GetObjectsManager() == &m_view)
        m_app.GetCommandRoute().SetObjectsManager(nullptr);
    m_bRouted = false;
    m_view.Detach();
    m_pWindow = nullptr;
}

BOOL CObjectsManagerFrame::PreTranslateKeyDown(UINT key, bool ctrl, bool shift)
{
    if (!ctrl && !shift && m_view.PreTranslateKeyDown(key))
        return TRUE;
    // The information page's detail switch; the page takes it when it is there.
    return ctrl && shift && (key == kKeyH || key == kKeyLowerH);
}
