// CSplashWnd: made from a template of its own (a borderless pop-up holding one picture),
// placed at the picture's size in the screen's centre, and ended by its timer.
#include "app/frame/CSplashWnd.h"

#include "app/frame/AppDialogIds.h"

#include "ui/ResourceBitmaps.h"

#include "platform/window/CDialogTemplate.h"
#include "platform/window/CPaintDC.h"
#include "platform/window/IWindowHost.h"

namespace
{
constexpr int kPictureId = 100;
// Off until EnableSplashScreen turns it on, so ShowSplashScreen does nothing before that.
BOOL g_bSplashEnabled = FALSE;
// Does not own the splash, which deletes itself; the destructor resets this pointer.
CSplashWnd* g_pSplash = nullptr;

CDialogTemplate SplashTemplate()
{
    CDialogTemplate tpl;
    tpl.m_id = IDB_SPLASH;
    tpl.m_style = WS_POPUP;
    CControlTemplate picture;
    picture.id = kPictureId;
    picture.kind = EWndKind::Custom;
    // The picture fills the one growing grid cell, so it follows the size OnInitDialog gives the
    // window.
    picture.fillWidth = true;
    picture.fillHeight = true;
    tpl.m_grid.growColumns = {0};
    tpl.m_grid.growRows = {0};
    tpl.m_controls.push_back(picture);
    return tpl;
}
} // namespace

BEGIN_MESSAGE_MAP(CSplashWnd::CPicture, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void CSplashWnd::CPicture::OnPaint()
{
    CPaintDC dc(this);
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    // SelectObject takes a non-const bitmap, hence the cast; the drawing only reads from it.
    memory.SelectObject(const_cast<CBitmap*>(&m_bitmap));
    dc.BitBlt(0, 0, m_bitmap.GetWidth(), m_bitmap.GetHeight(), &memory, 0, 0, SRCCOPY);
    // Releases the bitmap from the memory DC, so that it is free for the next paint and for
    // deletion.
    memory.SelectObject(static_cast<CBitmap*>(nullptr));
}

BOOL CSplashWnd::CPicture::OnEraseBkgnd(CDC*)
{
    // No background: the picture covers the window.
    return TRUE;
}

BEGIN_MESSAGE_MAP(CSplashWnd, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

void CSplashWnd::EnableSplashScreen(BOOL bEnable)
{
    g_bSplashEnabled = bEnable;
}

BOOL CSplashWnd::IsSplashScreenEnabled()
{
    return g_bSplashEnabled;
}

CSplashWnd* CSplashWnd::GetInstance()
{
    return g_pSplash;
}

BOOL CSplashWnd::ShowSplashScreen(CWnd* pParentWnd)
{
    if (!g_bSplashEnabled || g_pSplash)
        return FALSE;
    auto* splash = new CSplashWnd;
    // Loaded before the window is made, because OnInitDialog takes the window's size from the
    // bitmap.
    if (!LoadResourceBitmap(IDB_SPLASH, splash->m_bitmap))
    {
        delete splash;
        return FALSE;
    }
    splash->m_pOwner = pParentWnd;
    // Set before creation, so GetInstance already finds the splash while its window is being set
    // up.
    g_pSplash = splash;
    if (!splash->CreateIndirect(SplashTemplate(), pParentWnd))
    {
        // No window: the object goes at once.
        g_pSplash = nullptr;
        delete splash;
        return FALSE;
    }
    return TRUE;
}

CSplashWnd::~CSplashWnd()
{
    m_bitmap.DeleteObject();
    if (g_pSplash == this)
        g_pSplash = nullptr;
}

BOOL CSplashWnd::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Routes the control's messages to m_picture, whose OnPaint draws the bitmap.
    m_picture.SubclassDlgItem(kPictureId, this);
    const int width = m_bitmap.GetWidth();
    const int height = m_bitmap.GetHeight();
    // Centres the window: a picture 600 wide on a screen of 1920 starts at 660.
    const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    MoveWindow(left, top, width, height, FALSE);
    m_picture.MoveWindow(0, 0, width, height, FALSE);
    ShowWindow(SW_SHOW);
    SetTimer(kTimerId, kShowMs);
    return TRUE;
}

void CSplashWnd::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerId)
        HideSplashScreen();
}

void CSplashWnd::HideSplashScreen()
{
    KillTimer(kTimerId);
    // Copied to a local because DestroyWindow leads to PostNcDestroy, which deletes this object;
    // no member may be touched after that call.
    CWnd* owner = m_pOwner;
    DestroyWindow();
    if (owner && owner->GetSafeHwnd())
        owner->UpdateWindow();
}

void CSplashWnd::PostNcDestroy()
{
    // Requires an object made with new, as ShowSplashScreen does.
    delete this;
}
