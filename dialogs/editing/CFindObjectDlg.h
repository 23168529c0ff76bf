// CFindObjectDlg: "Find Object": searches the model, the components tree and the objects
// library by name or path, component type and heat power, lists the paths of what it found,
// makes the clicked one the current object and can mark every found object as selected.
#pragma once

#include "dialogs/editing/CFindObjectSearch.h"

#include "platform/window/CComboBox.h"
#include "platform/window/CDialog.h"
#include "platform/window/CListCtrl.h"

#include <vector>

class CNodeObj;
class CSorvikDoc;
class CUnitsTable;
struct NMHDR;

class CFindObjectDlg : public CDialog
{
public:
    static constexpr UINT IDD = 196;
    static constexpr int IDC_TYPE = 10101;
    static constexpr int IDC_TYPE_MODE = 10102;
    static constexpr int IDC_COUNT = 10103;
    static constexpr int IDC_TEXT = 10104;
    static constexpr int IDC_CASE = 10105;
    static constexpr int IDC_NAME_MODE = 10106;
    static constexpr int IDC_THRESHOLD = 10107;
    static constexpr int IDC_POWER_MODE = 10108;
    static constexpr int IDC_POWER_UNIT = 10109;
    static constexpr int IDC_RESULTS = 10110;
    static constexpr int IDC_FIND = 10111;
    static constexpr int IDC_SELECT_FOUND = 11244;
    static constexpr int kQuantityPower = 14;
    /// The type the list shows on opening, whatever was chosen before.
    static constexpr const char* kStartType = "Solid Block";

    CFindObjectDlg(CSorvikDoc* document, CWnd* parent);
    ~CFindObjectDlg() override;

    CListCtrl& GetResults() { return m_results; }
    /// The node of a result row; null for a row outside the list.
    CNodeObj* GetResultNode(int row) const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnFind();
    void OnModeChanged();
    void OnSelectFound();
    void OnResultChanged(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

private:
    void UpdateEnabling();
    void MarkFound();
    int ListWidth() const;

    CSorvikDoc* m_pDocument;
    CUnitsTable* m_pUnits;
    CListCtrl m_results;
    CComboBox m_types;
    TFindObjectSettings m_settings;
    std::vector<CNodeObj*> m_found;
    bool m_bSelectToggled = false;
    bool m_bFilling = false;
};
