// CUnitSelectionDlg: the small pop-up in which the user picks the display unit of one quantity
// from its list of units. OK (or a double click in the list) makes the chosen unit the
// quantity's selected unit; Cancel leaves the quantity as it was.
#pragma once

#include "platform/window/CDialog.h"
#include "platform/window/CListBox.h"

class TQuantityDef;

class CUnitSelectionDlg : public CDialog
{
public:
    /// The quantity is not owned and must outlive the dialog.
    explicit CUnitSelectionDlg(TQuantityDef& quantity, CWnd* pParentWnd = nullptr);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnListDblClk() { OnOK(); }

    DECLARE_MESSAGE_MAP()

private:
    TQuantityDef& m_quantity;
    CListBox m_list;
};
