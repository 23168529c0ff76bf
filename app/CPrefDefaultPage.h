// CPrefDefaultPage: the "Default Settings" page of the Options sheet: the 13 values new
// documents start from, in a grid of name, value and unit. A value is edited in place (a
// number in an edit box, checked when the edit ends; a choice in a drop-down list), and the
// unit column offers the quantity's units, which change the whole program's unit at once.
#pragma once

#include "app/CPreferencesDlg.h"

#include "ui/CInPlaceEditors.h"
#include "ui/CMyUG.h"

#include <array>
#include <vector>

class CUnitsTable;

class CPrefDefaultPage : public CPrefUtilPage,
                         private CMyUG::IUGhelper,
                         private CInPlaceComboBox::ICompletionListener
{
    DECLARE_DYNAMIC(CPrefDefaultPage)

public:
    static constexpr int kRows = 13;

    CPrefDefaultPage(CAppProfile* profile, CSorvikDoc* document);
    ~CPrefDefaultPage() override;

    void LoadFromProfile() override;
    /// Every row's value into the profile's default document settings.
    void OnOK() override;

    /// The row's value as the page holds it (SI), or its choice index.
    double GetValue(int row) const { return m_values[static_cast<std::size_t>(row)]; }
    int GetChoice(int row) const { return m_choices[static_cast<std::size_t>(row)]; }
    CMyUG& GetGrid() { return m_grid; }
    /// Starts editing the current cell: an edit box for a number, a list for a choice, the
    /// unit menu in the unit column.
    void StartCellEdit();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT OnResetCell(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    /// The grid, which hands the end of an in-place edit to the page.
    class CGrid : public CMyUG
    {
    public:
        CPrefDefaultPage* m_pPage = nullptr;

    protected:
        BOOL OnEditFinish(int col, int row, const CString& text, BOOL cancelled) override;
        /// A new size gives the columns the new width.
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    };

    struct TRow
    {
        unsigned int name;
        /// -1 for none.
        int quantity;
        std::vector<unsigned int> choices;
    };

    void FillGrid();
    /// Shares the grid's width out among the columns, when it changed since the last time.
    void SizeColumns();
    CString ValueText(int row) const;
    /// The typed number checked and taken; false (message shown, cell reset) when refused.
    bool OnTextEditEnd(int row, const CString& text);
    void ChooseUnit(int row);

    // CMyUG::IUGhelper
    void OnClick(const CGridClick& click) override;
    void OnDoubleClick(const CGridClick& click) override;
    void OnKeyDown(UINT* vcKey) override;
    void OnCharDown(UINT* vcKey) override;
    void OnCellChange(const CGridCellChange& change) override;
    void OnTabBackward() override;
    void OnTabForward() override;
    // CInPlaceComboBox::ICompletionListener
    BOOL OnEditEnd(int reason, CInPlaceComboBox* editor) override;

    static const std::array<TRow, kRows>& Rows();

    CUnitsTable* m_pUnits;
    CGrid m_grid;
    std::array<double, kRows> m_values{};
    std::array<int, kRows> m_choices{};
    /// The row of the open choice list; -1 for none.
    int m_comboRow = -1;
    /// The grid width the columns were last sized to; -1 before the first time.
    int m_columnsWidth = -1;
};
