// CConfigurePanelsDlg: chooses the client window's layout and the view type of each of its
// four panels, restores the defaults into the controls or saves the choice as the defaults.
// OK applies the choice to the client window.
#pragma once

#include "platform/window/CDialog.h"
#include "platform/window/CListCtrl.h"

class CComboBox;
class CMultiPanelWnd;

class CConfigurePanelsDlg : public CDialog
{
public:
    static constexpr int kLayouts = 5;

    /// The window is not owned and must outlive the dialog.
    explicit CConfigurePanelsDlg(CMultiPanelWnd& panels, CWnd* pParentWnd = nullptr);

    /// The layout chosen in the list; -1 when none is.
    int GetSelectedLayout() const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    void OnLayoutClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnComboCloseUp(UINT id);
    void OnRestoreDefault();
    void OnSaveAsDefault();

    DECLARE_MESSAGE_MAP()

private:
    CComboBox& Combo(int panel) const;
    /// Enables the combo boxes of the panels the layout shows.
    void EnablePanels(int layoutId);
    /// Makes the layout visible, selected and focused in the list.
    void SelectLayout(int layoutId);

    CMultiPanelWnd& m_panels;
    CListCtrl m_layouts;
};
