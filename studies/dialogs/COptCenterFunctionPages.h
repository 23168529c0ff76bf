// The optimiser sheet's "Objective Function" and "Constraints" pages. Each row names a model
// object and one of the functions it can give: the objective rows with the sense and weight
// of the function, the constraint rows with the relation and the limit the function must keep
// (in the display unit of its quantity, which the Units cell changes).
#pragma once

#include "studies/dialogs/COptCenterRowPage.h"

class CFont;
class CUnitsTable;

class COptCenterObjectivePage : public COptCenterRowPage
{
public:
    static constexpr UINT IDD = 310;
    static constexpr int IDC_GRID = 10874;
    static constexpr int IDC_ADD_OBJECT = 10875;
    static constexpr int IDC_REMOVE = 10876;
    static constexpr int IDC_REMOVE_ALL = 10877;
    enum : int
    {
        kObjectColumn = 0,
        kFunctionColumn = 1,
        kSenseColumn = 2,
        kWeightColumn = 3,
    };

    COptCenterObjectivePage(CSorvikDoc& document, COptCenter& study, COptCenterDlg& sheet);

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
    bool ApplyNumber(int col, int row, double value) override;
    std::vector<CString> GetColumnTitles() const override;
    std::vector<int> GetColumnWidths(int usable) const override;
    bool ColoursEveryRow() const override { return false; }
    DECLARE_MESSAGE_MAP()
};

class COptCenterConstraintsPage : public COptCenterRowPage
{
public:
    static constexpr UINT IDD = 333;
    static constexpr int IDC_GRID = 10790;
    static constexpr int IDC_ADD_OBJECT = 10818;
    static constexpr int IDC_REMOVE = 10943;
    static constexpr int IDC_REMOVE_ALL = 10944;
    enum : int
    {
        kObjectColumn = 0,
        kFunctionColumn = 1,
        kTypeColumn = 2,
        kLimitColumn = 3,
        kUnitColumn = 4,
    };
    /// The Units column's width.
    static constexpr int kUnitColumnWidth = 60;
    static constexpr COLORREF kUnitColour = RGB(0, 0, 255);
    /// The first command id of the units menu.
    static constexpr UINT kFirstUnitCommand = 1;

    COptCenterConstraintsPage(CSorvikDoc& document, COptCenter& study, COptCenterDlg& sheet);

    /// The Units cell of the current row: the menu of its quantity's units; another unit
    /// becomes the display unit and every limit is written again in it.
    void ChooseUnit();
    /// Reads a row's limit back from its cell (in the display unit).
    void ReadLimit(int row);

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
    bool ApplyNumber(int col, int row, double value) override;
    std::vector<CString> GetColumnTitles() const override;
    std::vector<int> GetColumnWidths(int usable) const override;
    bool ColoursEveryRow() const override { return false; }
    void DecorateRow(int row) override;
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()

private:
    /// The limit in the display unit of the function's quantity.
    double ToDisplay(int function, double value) const;
    double FromDisplay(int function, double value) const;
    CString UnitName(int function) const;
    /// Gives the row a new limit, the case map following when it uses the row.
    void SetLimit(int row, double limit);

    CUnitsTable& m_units;
};
