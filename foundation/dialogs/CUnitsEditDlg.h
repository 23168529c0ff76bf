// CUnitsEditDlg: edits one quantity's units (name, scale, offset) in place; a unit chosen in the
// list is selected at once. Cancel puts the quantity back exactly as it was when the dialog
// opened, its selected unit included.
#pragma once

#include "platform/CString.h"
#include "platform/window/CDialog.h"
#include "platform/window/CListBox.h"

#include <memory>

class TQuantityDef;

class CUnitsEditDlg : public CDialog
{
public:
    /// The quantity is not owned and must outlive the dialog.
    explicit CUnitsEditDlg(TQuantityDef& quantity, CWnd* pParentWnd = nullptr);
    ~CUnitsEditDlg() override;

protected:
    BOOL OnInitDialog() override;
    /// Name, scale and offset. A scale that is zero or not finite, or an offset that is not
    /// finite, is refused like text that is no number: no unit can have it.
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCancel() override;

    void OnListSelChange();
    void OnAdd();
    void OnRemove();
    void OnUpdate();

    DECLARE_MESSAGE_MAP()

private:
    /// The unit of the list's selected entry, or -1 when none is selected.
    int GetSelectedUnit() const;
    /// Takes name, scale and offset of a unit into the fields and shows them.
    void LoadFields(int unit);
    /// Lists the units again, selecting the entry of unit `unit` (the last entry when the
    /// list is shorter, none for -1) and keeping the top row.
    void RefillList(int unit);
    /// Remove and Update serve every unit but the first, which the quantity always keeps.
    void UpdateButtons();

    TQuantityDef& m_quantity;
    /// The quantity as the dialog found it, put back by Cancel.
    std::unique_ptr<TQuantityDef> m_backup;
    CListBox m_list;
    CString m_name;
    double m_scale = 1.0;
    double m_offset = 0.0;
};
