// CImageSizeDlg: the enabling by mode, the recalculation on each choice and the width typed
// with the aspect kept.
#include "viewer/dialogs/CImageSizeDlg.h"

#include "viewer/dialogs/ViewerDialogTemplate.h"

#include "viewer/settings/CImageSize.h"

#include "ui/NumericExchange.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

#include <cmath>
#include <cstdlib>

// Keeps the size fields and the caller's CImageSize in step while the user chooses a mode. A click
// on a mode or on the aspect box updates its member and runs Recalculate, which stores the fields,
// lets CImageSize compute the size and writes it back. Typing a width only adjusts the height on
// screen, and that pair reaches the settings with the next recalculation or with OK.
BEGIN_MESSAGE_MAP(CImageSizeDlg, CDialog)
    ON_BN_CLICKED(CImageSizeDlg::kScreen, OnModeClicked)
    ON_BN_CLICKED(CImageSizeDlg::kPrint, OnModeClicked)
    ON_BN_CLICKED(CImageSizeDlg::kCustom, OnModeClicked)
    ON_BN_CLICKED(CImageSizeDlg::kKeepAspect, OnKeepAspectClicked)
    ON_EN_CHANGE(CImageSizeDlg::kWidth, OnWidthChanged)
END_MESSAGE_MAP()

CImageSizeDlg::CImageSizeDlg(CImageSize& size, int viewWidth, int viewHeight, int screenDpi,
                             CWnd* parent)
    : CDialog(kTemplateId, parent), m_size(size), m_viewWidth(viewWidth), m_viewHeight(viewHeight),
      m_screenDpi(screenDpi), m_ratio(viewWidth > 0 ? double(viewHeight) / double(viewWidth) : 1.0)
{
}

const CDialogTemplate* CImageSizeDlg::GetDialogTemplate()
{
    // The viewer's own template, kept apart from the modeller's numbers.
    return FindViewerDialogTemplate("quenvale/dialogs/135-image-size.json");
}

void CImageSizeDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, kScreen, m_mode);
    DDX_Text(pDX, kWidth, m_width);
    DDX_Text(pDX, kHeight, m_height);
    DDX_Check(pDX, kKeepAspect, m_keepAspect);
}

BOOL CImageSizeDlg::OnInitDialog()
{
    m_mode = m_size.m_sizeMode;
    m_width = m_size.m_width;
    m_height = m_size.m_height;
    m_keepAspect = m_size.m_bKeepAspect;
    // The members must be filled before this call, which loads them into the controls; Recalculate
    // then reads them back from there.
    const BOOL result = CDialog::OnInitDialog();
    ApplyEnabling();
    Recalculate();
    return result;
}

void CImageSizeDlg::ApplyEnabling()
{
    const bool custom = m_mode == CImageSize::kCustom;
    if (CWnd* width = GetDlgItem(kWidth))
        width->EnableWindow(custom);
    if (CWnd* keep = GetDlgItem(kKeepAspect))
        keep->EnableWindow(custom);
    // With the aspect kept, the height follows from the width, so it can be typed only in custom
    // mode without that option.
    if (CWnd* height = GetDlgItem(kHeight))
        height->EnableWindow(custom && !m_keepAspect);
}

void CImageSizeDlg::Recalculate()
{
    ApplyEnabling();
    // If a field does not read, the settings and the shown size stay as they are, though the
    // enabling has already been updated.
    if (!UpdateData(TRUE))
        return;
    m_size.m_sizeMode = m_mode;
    m_size.m_width = m_width;
    m_size.m_height = m_height;
    m_size.m_bKeepAspect = m_keepAspect;
    m_size.UpdateFromView(m_viewWidth, m_viewHeight, m_screenDpi);
    m_width = m_size.m_width;
    m_height = m_size.m_height;
    WriteSize();
}

void CImageSizeDlg::WriteSize()
{
    // Setting the width raises the same change notification as typing; the flag stops
    // OnWidthChanged from replacing the computed height.
    m_writing = true;
    SetDlgItemInt(kWidth, m_width);
    SetDlgItemInt(kHeight, m_height);
    m_writing = false;
}

void CImageSizeDlg::OnModeClicked()
{
    // Relies on the three radio buttons having consecutive ids: kPrint, 1443, gives mode 1. The
    // member is set first because Recalculate applies the enabling before it reads the controls.
    for (int id = kScreen; id <= kCustom; ++id)
        if (IsDlgButtonChecked(id))
            m_mode = id - kScreen;
    Recalculate();
}

void CImageSizeDlg::OnKeepAspectClicked()
{
    m_keepAspect = IsDlgButtonChecked(kKeepAspect) ? 1 : 0;
    Recalculate();
}

void CImageSizeDlg::OnWidthChanged()
{
    if (m_writing || !m_keepAspect)
        return;
    double width = 0;
    // While the width is empty or half typed the height keeps its last value, and no message
    // interrupts the typing. For an 800 by 600 view the ratio is 0.75, so a width of 1001 gives
    // 750.75 and a height of 751.
    if (!GetDlgItemDouble(this, kWidth, width, false))
        return;
    // Halves round away from zero.
    SetDlgItemDouble(this, kHeight, std::round(width * m_ratio));
}

void CImageSizeDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    m_size.m_sizeMode = m_mode;
    m_size.m_width = m_width;
    m_size.m_height = m_height;
    m_size.m_bKeepAspect = m_keepAspect;
    m_size.UpdateFromView(m_viewWidth, m_viewHeight, m_screenDpi);
    EndDialog(IDOK);
}
