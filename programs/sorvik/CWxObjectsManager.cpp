// The objects manager's window on wx, and its picture strips.
#include "CWxObjectsManager.h"

#include "CWxMainFrame.h"
#include "CWxObjectInfoPage.h"

#include "app/CAppObj.h"
#include "app/frame/CObjectInfoPage.h"
#include "app/frame/CObjectsManagerFrame.h"
#include "app/frame/CObjectsManagerView.h"

#include "dialogs/check/ModelCheckIds.h"
#include "dialogs/datacenter/DataCenterDialogIds.h"
#include "dialogs/datacenter/CDCLibDlg.h"
#include "dialogs/editing/CEditMaterialsDlg.h"
#include "dialogs/packages/CChipsLibDlg.h"
#include "dialogs/packages/PackagePictures.h"
#include "exchange/artwork/dialog/CDXFImportView.h"
#include "solver/CBatchProcDlg.h"
#include "studies/dialogs/CIconedStatusLineWnd.h"

#include "common/wx/SvgResourceBitmaps.h"

#include "ui/ResourceBitmaps.h"

#include "platform/CResourceStore.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxPeer.h"
#include "platform/wx/WxText.h"

#include "platform/window/IWindowHost.h"

#include <wx/bmpbndl.h>
#include <wx/splitter.h>
#include <wx/treectrl.h>

#include <cstdio>
#include <string>

namespace
{
constexpr int kTreeId = 1;
constexpr int kMinPaneSize = 20;
/// The tree's indent per level, in pixels.
constexpr int kTreeIndent = 28;
} // namespace

CWxObjectsManager::CWxObjectsManager(CWxMainFrame& owner, CObjectsManagerFrame& frame,
                                     const wxRect& rect, int splitter)
    : wxFrame(&owner, wxID_ANY, CObjectsManagerFrame::kTitle, rect.GetPosition(), rect.GetSize(),
              // A tool window owned by the main frame: it stays in front of it.
              wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER | wxMAXIMIZE_BOX | wxCLOSE_BOX |
                  wxFRAME_FLOAT_ON_PARENT | wxFRAME_TOOL_WINDOW),
      m_owner(owner), m_frame(frame), m_pInfoPage(std::make_unique<CObjectInfoPage>(owner.GetApp()))
{
    SetMinSize(
        wxSize(CObjectsManagerFrame::kMinTrackSize.cx, CObjectsManagerFrame::kMinTrackSize.cy));
    m_splitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxSP_3D | wxSP_LIVE_UPDATE);
    m_tree = new wxTreeCtrl(m_splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxTR_HIDE_ROOT | wxTR_SINGLE | wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT |
                                wxTR_EDIT_LABELS | wxBORDER_THEME);
    m_tree->AddRoot(wxEmptyString);
    m_tree->SetIndent(kTreeIndent);
    m_info = new CWxObjectInfoPage(m_splitter, *m_pInfoPage);
    m_splitter->SetMinimumPaneSize(kMinPaneSize);
    m_splitter->SplitVertically(m_tree, m_info, splitter);

    auto& host = dynamic_cast<CWxHost&>(TRegistry<IWindowHost>::Get());
    m_framePeer = CWxPeer::Create(host, EWndKind::Custom, 0, WS_VISIBLE, nullptr, this);
    m_treePeer = m_framePeer->AdoptChild(CWxPeer::Create(
        host, EWndKind::TreeView, kTreeId,
        WS_VISIBLE | WS_CHILD | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS,
        m_framePeer.get(), m_tree));
    Bind(wxEVT_CHAR_HOOK, &CWxObjectsManager::OnCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, &CWxObjectsManager::OnCloseWindow, this);
}

CWxObjectsManager::~CWxObjectsManager()
{
    // The page's window lets go of the page as it goes, so it must go while the page is there.
    DestroyChildren();
}

HWND CWxObjectsManager::GetTreeWindow() const
{
    return m_treePeer ? m_treePeer->GetHandle() : nullptr;
}

int CWxObjectsManager::GetSplitterPos() const
{
    return m_splitter && m_splitter->IsSplit() ? m_splitter->GetSashPosition() : -1;
}

WINDOWPLACEMENT CWxObjectsManager::GetPlacement() const
{
    WINDOWPLACEMENT placement;
    const wxRect r = GetRect();
    placement.length = kWindowPlacementLength;
    placement.showCmd = IsMaximized() ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    placement.ptMaxPosition = {-1, -1};
    placement.ptMinPosition = {-1, -1};
    placement.rcNormalPosition = {r.x, r.y, r.x + r.width, r.y + r.height};
    return placement;
}

void CWxObjectsManager::SetPlacement(const WINDOWPLACEMENT& placement)
{
    const auto& r = placement.rcNormalPosition;
    SetSize(r.left, r.top, r.right - r.left, r.bottom - r.top);
    if (placement.showCmd == static_cast<unsigned int>(SW_SHOWMAXIMIZED))
        Maximize();
    Show();
    Raise();
}

void CWxObjectsManager::Close()
{
    // The frame has stored its layout already; the window only goes.
    m_closing = true;
    Hide();
    Destroy();
}

void CWxObjectsManager::OnCharHook(wxKeyEvent& event)
{
    const UINT vk = CWxPeer::VirtualKeyOf(event);
    const bool ctrl = event.ControlDown();
    const bool shift = event.ShiftDown();
    // Keys typed into the label's edit box are the box's.
    if (vk == 0 || m_tree->GetEditControl() || m_owner.GetMainFrameWnd().AreAcceleratorsTaken())
    {
        event.Skip();
        return;
    }
    if (ctrl && shift && vk == 'H')
    {
        m_pInfoPage->ToggleDetails();
        return;
    }
    if (m_frame.PreTranslateKeyDown(vk, ctrl, shift))
        return;
    if (m_owner.HandleAccelerator(vk, ctrl, shift, event.AltDown()))
        return;
    event.Skip();
}

void CWxObjectsManager::OnCloseWindow(wxCloseEvent& event)
{
    (void)event;
    if (m_closing)
        return;
    m_closing = true;
    // The frame reads the placement and splitter before the window goes.
    m_owner.GetMainFrameWnd().OnObjectsManagerDestroyed();
    Destroy();
}

void LoadObjectsManagerBitmaps()
{
    struct TStrip
    {
        UINT id;
        std::uint32_t transparent;
    };
    constexpr std::uint32_t kMagenta = 0xFF00FF;
    constexpr std::uint32_t kWhite = 0xFFFFFF;
    static const TStrip kStrips[] = {
        {CObjectsManagerView::kOverlayBitmap, kMagenta},
        {CObjectsManagerView::kKindBitmap, kWhite},
        {CObjectsManagerView::kMarkerBitmap, kMagenta},
        {CObjectsManagerView::kAppearanceBitmap, kMagenta},
        {CObjectsManagerView::kTickBitmap, kMagenta},
        {CObjectsManagerView::kNotesBitmap, kMagenta},
        // The batch queue dialog's row pictures are loaded with them, at the main window's
        // start.
        {CBatchProcDlg::kMarkerBitmap, kMagenta},
        {CBatchProcDlg::kRestartBitmap, kMagenta},
        {CBatchProcDlg::kStateBitmap, kMagenta},
        // The materials library's tree pictures.
        {CEditMaterialsDlg::kImageStrip, kMagenta},
        // The data-centre library's tree pictures and its icon buttons' faces.
        {CDCLibDlg::kImageStrip, kMagenta},
        {CDCLibDlg::kFirstIconBitmap + 0, kMagenta},
        {CDCLibDlg::kFirstIconBitmap + 1, kMagenta},
        {CDCLibDlg::kFirstIconBitmap + 2, kMagenta},
        {CDCLibDlg::kFirstIconBitmap + 3, kMagenta},
        {CDCLibDlg::kFirstIconBitmap + 4, kMagenta},
        {CDCLibDlg::kFirstIconBitmap + 5, kMagenta},
        // The IC packages library's tree pictures and its tool buttons' faces.
        {CChipsLibDlg::kImageStrip, kMagenta},
        {CChipsLibDlg::kToolBitmaps[0], kMagenta},
        {CChipsLibDlg::kToolBitmaps[1], kMagenta},
        {CChipsLibDlg::kToolBitmaps[2], kMagenta},
        {CChipsLibDlg::kToolBitmaps[3], kMagenta},
        {CChipsLibDlg::kToolBitmaps[4], kMagenta},
        // The pictures of the data-centre dialogs' pages.
        {dc::IDB_CRAC_ALPHA, kWhite},
        {dc::IDB_RACK_DUCT, kWhite},
        {dc::IDB_SIDE_FIRST + 0, kWhite},
        {dc::IDB_SIDE_FIRST + 1, kWhite},
        {dc::IDB_SIDE_FIRST + 2, kWhite},
        {dc::IDB_SIDE_FIRST + 3, kWhite},
        {dc::IDB_SIDE_FIRST + 4, kWhite},
        {dc::IDB_SIDE_FIRST + 5, kWhite},
        // The Model Check window's category pictures and the mates' marks.
        {mc::IDB_CATEGORY_IMAGES, kWhite},
        {mc::IDB_MATE_IMAGES, kWhite},
        // The package pages' pictures.
        {kBgaPackagePicture, kWhite},
        {kDipPackagePicture, kWhite},
        {kQfpPackagePicture, kWhite},
        {kTO220PackagePicture, kWhite},
        // The study pages' status icons (the Case Map's cases and the rows' status line).
        {CIconedStatusLineWnd::kIconBitmap, kWhite},
        // The artwork preview's orientation gadget.
        {CDXFImportView::kAxesBitmap, kMagenta},
        {CDXFImportView::kLettersBitmap, kMagenta},
    };
    for (const TStrip& strip : kStrips)
        (void)AddSvgResourceBitmap("sorvik", strip.id, strip.transparent);
}
