// COptCenterParamPage: the optimiser sheet's "Parameterization" page. Each row names a model
// object, one of the properties it lets a study drive, and the user parameter whose values
// that property takes. The property list follows what the chosen object supports, the
// parameter list what the property's quantity is; "New Parameter..." opens the user
// parameters dialog to choose or make one.
#pragma once

#include "studies/dialogs/COptCenterRowPage.h"

#include <functional>

class CCmdParameter;
class CCmdParametersLib;

class COptCenterParamPage : public COptCenterRowPage
{
public:
    static constexpr UINT IDD = 309;
    static constexpr int IDC_GRID = 10867;
    static constexpr int IDC_ADD_OBJECT = 10864;
    static constexpr int IDC_PARAMETERS = 10863;
    static constexpr int IDC_REMOVE = 10865;
    static constexpr int IDC_REMOVE_ALL = 10866;
    static constexpr UINT kNewParameterId = 1203;

    /// Chooses a parameter of a quantity (-1: any) in the user parameters dialog; null when
    /// none was chosen.
    using TParameterChooser = std::function<CCmdParameter*(CWnd* parent, int quantity)>;

    COptCenterParamPage(CSorvikDoc& document, COptCenter& study, COptCenterDlg& sheet);

    /// Replaces the user parameters dialog (tests).
    void SetParameterChooser(TParameterChooser chooser) { m_chooser = std::move(chooser); }

protected:
    int GetRowCount() const override;
    CNodeObj* GetRowObject(int row) const override;
    bool IsRowValid(int row, CString& reason) const override;
    std::vector<CString> GetRowTexts(int row) const override;
    void AppendEmptyRow() override;
    void AppendObjectRow(CNodeObj* object) override;
    void InsertRowCopy(int row, CNodeObj* object) override;
    void DeleteRow(int row) override;
    void DeleteAllRows() override;
    bool IsRowInMap(int row) const override;
    void SetRowObject(int row, CNodeObj* object) override;
    bool OpenColumnEditor(int col, int row, const CRect& cell) override;
    bool ApplyListChoice(int col, int row, CInPlaceComboBox& list, int item) override;
    std::vector<CString> GetColumnTitles() const override;
    std::vector<int> GetColumnWidths(int usable) const override;
    bool MayCloseList() const override { return !m_bChoosing; }

    void OnParameters();
    DECLARE_MESSAGE_MAP()

private:
    CCmdParametersLib* GetLibrary() const;

    TParameterChooser m_chooser;
    /// Set while the user parameters dialog runs from the parameter list.
    bool m_bChoosing = false;
    CString m_strNewParameter;
};
