// CConfigurePanelsDlg: the layout list with its pictures, the four panel-type boxes, the
// default buttons and what OK applies.
#include "app/frame/CConfigurePanelsDlg.h"

#include "app/frame/AppDialogIds.h"
#include "app/frame/CMultiPanelWnd.h"
#include "app/frame/PanelArrangement.h"

#include "platform/CStringTable.h"
#include "platform/window/CComboBox.h"
#include "platform/window/DDX.h"

#include <string>

namespace
{
// Keeps the user's choice of layout and panel types in the dialog's controls until a button passes
// it to the panels window. Opening the dialog fills the controls from the window's current state,
// while a click in the list or a restore of the defaults changes the controls alone. Saving the
// defaults and pressing OK both read the controls back and hand the values to the window. A list
// index doubles as the layout id and a combo box index as the panel type, so the order in which
// items are inserted matters.
constexpr UINT IDS_LAYOUT_NAME = 61851;
constexpr int kPanels = CMultiPanelWnd::kPanels;
} // namespace

BEGIN_MESSAGE_MAP(CConfigurePanelsDlg, CDialog)
    ON_NOTIFY(NM_CLICK, IDC_PANEL_LAYOUTS, OnLayoutClick)
    ON_CONTROL_RANGE(CBN_CLOSEUP, IDC_PANEL_TYPE1, IDC_PANEL_TYPE1 + kPanels - 1, OnComboCloseUp)
    ON_BN_CLICKED(IDC_PANEL_RESTORE_DEFAULT, OnRestoreDefault)
    ON_BN_CLICKED(IDC_PANEL_SAVE_DEFAULT, OnSaveAsDefault)
END_MESSAGE_MAP()

CConfigurePanelsDlg::CConfigurePanelsDlg(CMultiPanelWnd& panels, CWnd* pParentWnd)
    : CDialog(IDD_CONFIGURE_PANELS, pParentWnd), m_panels(panels)
{
}

void CConfigurePanelsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PANEL_LAYOUTS, m_layouts);
}

// The boxes have consecutive control ids, so panel 2 is IDC_PANEL_TYPE1 + 2. The panel must lie in
// 0 to kPanels - 1 and the dialog window must exist, because the result is dereferenced at once.
CComboBox& CConfigurePanelsDlg::Combo(int panel) const
{
    return *static_cast<CComboBox*>(GetDlgItem(IDC_PANEL_TYPE1 + panel));
}

BOOL CConfigurePanelsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The program has no pictures of the layouts, so each item names its layout.
    for (int layout = 0; layout < kLayouts; ++layout)
    {
        CString text = LoadResString(IDS_LAYOUT_NAME);
        // Names count from one while ids count from zero: layout 0 reads as number 1.
        text.Replace("%d", std::to_string(layout + 1).c_str());
        m_layouts.InsertItem(layout, text);
    }

    for (int panel = 0; panel < kPanels; ++panel)
    {
        CComboBox& combo = Combo(panel);
        combo.ResetContent();
        // Strings go in by ascending type so that the selection index equals the type; a sorted
        // box would break this.
        for (int type = 0; type < kPanelTypeCount; ++type)
            combo.AddString(LoadResString(PanelNameId(type)));
        combo.SetCurSel(m_panels.GetPanelType(panel));
    }
    SelectLayout(m_panels.GetLayoutId());
    EnablePanels(m_panels.GetLayoutId());
    GotoDlgCtrl(&m_layouts);
    // FALSE keeps the focus that was just given to the list.
    return FALSE;
}

int CConfigurePanelsDlg::GetSelectedLayout() const
{
    return m_layouts.GetNextItem(-1, LVNI_SELECTED);
}

void CConfigurePanelsDlg::SelectLayout(int layoutId)
{
    if (layoutId < 0 || layoutId >= kLayouts)
        return;
    m_layouts.EnsureVisible(layoutId, FALSE);
    m_layouts.SetItemState(layoutId, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// For a layout of two panels, boxes 0 and 1 are enabled and 2 and 3 disabled. A disabled box keeps
// its selection, and OnOK still applies it.
void CConfigurePanelsDlg::EnablePanels(int layoutId)
{
    const int count = PanelCountOfLayout(layoutId);
    for (int panel = 0; panel < kPanels; ++panel)
        Combo(panel).EnableWindow(panel < count);
}

void CConfigurePanelsDlg::OnLayoutClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* info = reinterpret_cast<const NMITEMACTIVATE*>(pNMHDR);
    *pResult = 0;
    // A click beside the items arrives with index -1 and leaves the choice alone.
    if (info->iItem < 0 || info->iItem >= kLayouts)
        return;
    SelectLayout(info->iItem);
    EnablePanels(info->iItem);
}

void CConfigurePanelsDlg::OnComboCloseUp(UINT)
{
    GotoDlgCtrl(&m_layouts);
}

void CConfigurePanelsDlg::OnRestoreDefault()
{
    const int layout = m_panels.GetDefaultLayoutId();
    SelectLayout(layout);
    EnablePanels(layout);
    for (int panel = 0; panel < kPanels; ++panel)
        Combo(panel).SetCurSel(m_panels.GetDefaultPanelType(panel));
    GotoDlgCtrl(&m_layouts);
}

void CConfigurePanelsDlg::OnSaveAsDefault()
{
    const int layout = GetSelectedLayout();
    if (layout >= 0)
        m_panels.SetLayout(layout, TRUE);
    for (int panel = 0; panel < kPanels; ++panel)
    {
        const int type = Combo(panel).GetCurSel();
        // GetCurSel gives a negative index when nothing is selected; that panel's default then
        // stays.
        if (type >= 0)
            m_panels.SetDefaultPanelType(panel, type);
    }
    GotoDlgCtrl(&m_layouts);
}

void CConfigurePanelsDlg::OnOK()
{
    for (int panel = 0; panel < kPanels; ++panel)
    {
        const int type = Combo(panel).GetCurSel();
        // An unchanged type is skipped, so SetPanelType runs just for panels that really change.
        if (type >= 0 && type != m_panels.GetPanelType(panel))
            m_panels.SetPanelType(panel, type);
    }
    const int layout = GetSelectedLayout();
    if (layout >= 0)
    {
        // The active panel must be one the new layout shows.
        if (PanelCountOfLayout(layout) - 1 < m_panels.GetActivePanel())
            m_panels.ActivatePanel(0);
        m_panels.ClearMaximised();
        m_panels.SetLayout(layout, FALSE);
    }
    CDialog::OnOK();
}
