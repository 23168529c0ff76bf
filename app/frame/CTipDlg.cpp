// CTipDlg and its tip panel: the tips from the file, the profile's next index and start-up
// choice, and the panel's drawing.
#include "app/frame/CTipDlg.h"

#include "app/frame/AppDialogIds.h"
#include "app/frame/TMiscSettings.h"

#include "ui/ResourceBitmaps.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/paint/CBitmap.h"
#include "platform/paint/CBrush.h"
#include "platform/paint/CFont.h"
#include "platform/paint/CPen.h"
#include "platform/paint/SysColor.h"
#include "platform/window/CPaintDC.h"

#include <utility>

// Shows one tip at a time from a tip file in a panel that paints itself, and records where to
// continue next time. OnInitDialog attaches the panel to its control, loads the tips and picks the
// start index from the settings. The Next button advances m_nCurrent, and ShowTip hands the text
// to the panel and has it repainted. The settings object is changed only in OnOK, so stepping
// through tips alone leaves it as it was.
BEGIN_MESSAGE_MAP(CTipWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void CTipWnd::OnPaint()
{
    // Constructed before the early returns, because BeginPaint validates the update region;
    // without it Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty())
        return;
    // Drawn off-screen in one piece, so the panel never flickers between tips.
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap picture;
    // Made compatible with the paint DC, since a new memory DC holds a monochrome bitmap and would
    // yield a monochrome picture.
    if (!picture.CreateCompatibleBitmap(&dc, client.Width(), client.Height()))
        return;
    memory.SelectObject(&picture);
    Paint(memory, client);
    dc.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
    memory.SelectObject(static_cast<CBitmap*>(nullptr));
}

BOOL CTipWnd::OnEraseBkgnd(CDC*)
{
    // Reports the background as erased, because OnPaint covers the whole client area anyway.
    return TRUE;
}

void CTipWnd::Paint(CDC& dc, const CRect& rect) const
{
    const int l = rect.left;
    const int t = rect.top;
    const int r = rect.right;
    const int b = rect.bottom;
    // The layout is proportional: a 350 by 200 rectangle at 0, 0 gives x7 = 50 and y4 = 50, so the
    // body text runs from 61, 71 to 330, 180.
    const int x7 = l + (r - l) / 7;
    const int y4 = t + (b - t) / 4;
    const COLORREF workspace = GetSysColor(COLOR_APPWORKSPACE);

    dc.FillSolidRect(rect, GetSysColor(COLOR_WINDOW));
    CBrush border(workspace);
    dc.FrameRect(rect, &border);
    dc.FillSolidRect(CRect(l, t, x7, b), workspace);
    CBitmap icon;
    if (LoadResourceBitmap(IDI_TIP, icon))
    {
        CDC source;
        source.CreateCompatibleDC(&dc);
        source.SelectObject(&icon);
        // The offset of 16 centres a 32-pixel picture: in a column 50 wide it starts at 9 and
        // leaves 9 on the right.
        dc.BitBlt((x7 - l) / 2 - 16, (y4 - t) / 2 - 16, icon.GetWidth(), icon.GetHeight(), &source,
                  0, 0, SRCCOPY);
        source.SelectObject(static_cast<CBitmap*>(nullptr));
    }
    CPen line;
    line.CreatePen(PS_SOLID, 1, workspace);
    CPen* oldPen = dc.SelectObject(&line);
    dc.MoveTo(x7, y4 + 1);
    dc.LineTo(r, y4 + 1);
    // The old pen goes back first, because a GDI object must not be destroyed while it is selected
    // in a DC.
    dc.SelectObject(oldPen);

    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    CFont heading;
    heading.CreateFont(20, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, 0, 0, 0, 0, 0, "Times New Roman");
    CFont* oldFont = dc.SelectObject(&heading);
    CRect headingRect(x7 + 11, t, r, y4);
    dc.DrawText(LoadResString(IDS_TIP_HEADING), &headingRect, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    CFont body;
    body.CreateFont(16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, 0, 0, 0, 0, 0, "Arial");
    dc.SelectObject(&body);
    CRect textRect(x7 + 11, y4 + 21, r - 20, b - 20);
    dc.DrawText(m_tip, &textRect, DT_WORDBREAK | DT_LEFT);
    // oldFont was saved before heading was selected, so this one call releases body, and heading
    // was already replaced.
    dc.SelectObject(oldFont);
}

BEGIN_MESSAGE_MAP(CTipDlg, CDialog)
    ON_BN_CLICKED(IDC_TIP_NEXT, OnNextTip)
END_MESSAGE_MAP()

CTipDlg::CTipDlg(TMiscSettings& settings, std::filesystem::path tipFile, CWnd* pParentWnd)
    : CDialog(IDD_TIP, pParentWnd), m_settings(settings), m_path(std::move(tipFile))
{
}

std::filesystem::path CTipDlg::DefaultTipFile(const std::filesystem::path& programFolder)
{
    return programFolder / LoadResString(IDS_TIP_FILE).GetString();
}

int CTipDlg::LoadTips()
{
    // Replaces the tips and the error text together, so GetLoadError always belongs to the latest
    // read.
    m_file = ReadTipFile(m_path);
    return static_cast<int>(m_file.tips.size());
}

BOOL CTipDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CheckDlgButton(IDC_TIP_STARTUP, m_settings.bShowTipOfTheDay ? BST_CHECKED : BST_UNCHECKED);
    m_panel.SubclassDlgItem(IDC_TIP_PANEL, this);
    const int count = LoadTips();
    // A refused file is explained before the dialog closes; a missing or empty one closes it
    // without a message.
    if (count == 0)
    {
        if (!m_file.error.IsEmpty())
        {
            CString text = LoadResString(IDS_TIP_FILE_BAD);
            text.Replace("%1", m_path.string().c_str());
            text.Replace("%2", m_file.error.GetString());
            AfxMessageBox(text, MB_OK | MB_ICONWARNING);
        }
        EndDialog(IDCANCEL);
        return TRUE;
    }
    m_nCurrent = m_settings.nNextTip;
    // The saved index may not fit the present file: 12 with only 10 tips starts again at 0.
    if (m_nCurrent < 0 || m_nCurrent >= count)
        m_nCurrent = 0;
    ShowTip();
    return TRUE;
}

void CTipDlg::ShowTip()
{
    if (m_nCurrent >= 0 && m_nCurrent < static_cast<int>(m_file.tips.size()))
        m_panel.SetTip(m_file.tips[static_cast<std::size_t>(m_nCurrent)]);
    // The text is stored even when the panel has no window yet; only the repaint needs one.
    if (m_panel.GetSafeHwnd())
        m_panel.Invalidate(FALSE);
}

void CTipDlg::OnNextTip()
{
    const int count = static_cast<int>(m_file.tips.size());
    if (count == 0)
        return;
    // Wraps round, so with 10 tips index 9 is followed by 0. The check above keeps the modulo from
    // dividing by zero.
    m_nCurrent = (m_nCurrent + 1) % count;
    ShowTip();
}

void CTipDlg::OnOK()
{
    m_settings.bShowTipOfTheDay = IsDlgButtonChecked(IDC_TIP_STARTUP) == BST_CHECKED ? 1 : 0;
    const int count = static_cast<int>(m_file.tips.size());
    // Stores the index after the tip on screen, so the next start continues there rather than
    // repeating it.
    m_settings.nNextTip = count > 0 ? (m_nCurrent + 1) % count : 0;
    CDialog::OnOK();
}
