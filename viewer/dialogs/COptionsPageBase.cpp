// COptionsPageBase: creation as a child of the Options dialog, the data exchange as load and
// store, change reports and the background.
#include "viewer/dialogs/COptionsPageBase.h"

#include "viewer/dialogs/ViewerDialogTemplate.h"

#include "viewer/dialogs/COptionsDlg.h"

#include "viewer/document/CPlot3DDoc.h"

#include "foundation/dialogs/WindowUtils.h"

#include "platform/paint/SysColor.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CSliderCtrl.h"

namespace
{
// Shared base of the option pages, tying a page to its dialog, its settings and the document's
// views. CreatePage records the dialog and makes the window; Load and Store then run one data
// exchange in its two directions. User changes go back to the dialog through ReportChange.
constexpr double kSliderThumbFraction = 0.6;
constexpr int kSliderTickIntervals = 10;
} // namespace

COptionsPageBase::COptionsPageBase(UINT templateId, const char* resource)
    : CDialogEx(templateId), m_resource(resource)
{
    m_bChildWindow = true;
}

const CDialogTemplate* COptionsPageBase::GetDialogTemplate()
{
    return FindViewerDialogTemplate(m_resource);
}

BOOL COptionsPageBase::CreatePage(COptionsDlg& owner, CWnd* parent)
{
    // Set before Create, because a derived page's OnInitDialog runs inside it and already reaches
    // the settings and services through the owner.
    m_owner = &owner;
    return Create(m_nIDTemplate, parent ? parent : &owner);
}

BOOL COptionsPageBase::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetBackgroundColor(GetSysColor(COLOR_WINDOW));
    return TRUE;
}

void COptionsPageBase::Load()
{
    (void)UpdateData(FALSE);
}

void COptionsPageBase::Store()
{
    (void)UpdateData(TRUE);
}

void COptionsPageBase::ReportChange()
{
    // A sub-page passes its parent page here, so the dialog hears of the parent instead.
    if (m_owner)
        m_owner->OnPageChanged(m_reported ? m_reported : this);
}

void COptionsPageBase::NotifyViews(std::uint32_t hint) const
{
    if (m_owner)
        if (CPlot3DDoc* doc = m_owner->GetServices().document)
            doc->NotifyViews(nullptr, hint);
}

quenvale::CAppProfile& COptionsPageBase::Profile() const
{
    // There is no null test, so CreatePage must have run first.
    return *m_owner->GetServices().profile;
}

void COptionsPageBase::SetUpSlider(int id, int low, int high)
{
    auto* slider = DynamicDowncast<CSliderCtrl>(GetDlgItem(id));
    if (!slider)
        return;
    SetSliderThumbLength(slider->GetSafeHwnd(), kSliderThumbFraction);
    slider->SetRange(low, high);
    SetSliderTicks(slider->GetSafeHwnd(), kSliderTickIntervals);
}
