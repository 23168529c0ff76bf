// CToolbarConfigDlg: the buttons of one toolbar with a check mark each; checking or clearing
// one shows or hides that button at once. Reset puts the toolbar's default buttons back;
// Cancel gives every button the visibility it had when the dialog opened.
#pragma once

#include "platform/window/CDialog.h"
#include "platform/window/CListCtrl.h"

#include <vector>

class IToolBarSet;

class CToolbarConfigDlg : public CDialog
{
public:
    /// The toolbars are not owned and must outlive the dialog.
    CToolbarConfigDlg(IToolBarSet& toolbars, int bar, CWnd* pParentWnd = nullptr);

    /// Whether the list's item carries a check mark.
    bool IsItemChecked(int item) const;
    void SetItemChecked(int item, bool checked);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCancel() override;
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnReset();
    DECLARE_MESSAGE_MAP()

private:
    struct TItem
    {
        int button;
        UINT command;
        bool visibleAtOpening;
    };
    /// Sets every check mark from its button's visibility.
    void ShowVisibility();

    IToolBarSet& m_toolbars;
    int m_bar;
    CListCtrl m_list;
    std::vector<TItem> m_items;
    bool m_bFilling = false;
};
