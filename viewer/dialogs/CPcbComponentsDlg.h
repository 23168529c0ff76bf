// CPcbComponentsDlg: the modeless "Printed Circuit Board" window: the powered components of
// one board of the result (name, power, place on the board, size, resistor model, junction
// resistances, temperatures), the board chosen in a combo box. A click makes a component
// current; the list sorts by most columns and copies to the clipboard. It keeps its place and
// widths in the same stored layout as the data-centre window.
#pragma once

#include "viewer/document/IReportDialogs.h"

#include "ui/CSortedHeaderCtrl.h"

#include "foundation/TAxesOrientation.h"
#include "foundation/TPoint3D.h"

#include "platform/window/CComboBox.h"
#include "platform/window/CDialog.h"
#include "platform/window/CListCtrl.h"

#include <vector>

class CDeviceParamValues;
class CFrameLayout;
class CObjManComp;
class CObjManGroupComp;
class CObjManNode;
class CPlot3DDoc;

class CPcbComponentsDlg : public CDialog, public IPcbComponentsDialog
{
    DECLARE_DYNAMIC(CPcbComponentsDlg)

public:
    static constexpr UINT kTemplateId = 366;
    static constexpr int kList = 1362;
    static constexpr int kCopy = 1363;
    static constexpr int kBoards = 1433;
    static constexpr DWORD kListExStyle = 0x4020;

    /// On `board` (null: the first board of the document).
    CPcbComponentsDlg(CPlot3DDoc& doc, CObjManNode* board, CFrameLayout* layout,
                      CWnd* parent = nullptr);
    ~CPcbComponentsDlg() override;

    BOOL CreateModeless();
    BOOL OnInitDialog() override;
    void OnOK() override;
    /// Escape and the close box store the layout and tell the document too.
    void OnCancel() override;
    void PostNcDestroy() override;
    void Close() override { OnCancel(); }

    const std::vector<CObjManGroupComp*>& GetBoards() const { return m_boards; }
    CObjManGroupComp* GetCurrentBoard() const { return m_board; }
    const std::vector<const CObjManComp*>& GetComponents() const { return m_components; }
    CListCtrl& GetList() { return m_list; }
    const CSortedHeaderCtrl& GetHeader() const { return m_header; }
    /// Sorts as a click on the column's heading does; columns 2 to 7 do not sort.
    void SortByColumn(int column);
    /// Orders two components by a column (their indexes into the components); descending
    /// negates.
    int CompareComponents(int first, int second) const;

protected:
    const CDialogTemplate* GetDialogTemplate() override;
    void OnCopy();
    void OnColumnClick(NMHDR* header, LRESULT* result);
    void OnClick(NMHDR* header, LRESULT* result);
    void OnBoardChosen();

    DECLARE_MESSAGE_MAP()

private:
    void Fill();
    void ShowBoardTip();
    void SaveAndForget();
    /// The column's number of a component (its device parameter, or its power); false when
    /// it has none.
    bool ColumnValue(const CObjManComp& component, int column, double& value) const;

    CPlot3DDoc& m_doc;
    CFrameLayout* m_layout; // borrowed
    std::vector<CObjManGroupComp*> m_boards;
    CObjManGroupComp* m_board = nullptr;
    TAxesOrientation m_boardOrientation;
    TPoint3D m_boardCorner;
    std::vector<const CObjManComp*> m_components;
    std::vector<CString> m_headings;
    CListCtrl m_list;
    CComboBox m_boardCombo;
    CSortedHeaderCtrl m_header{TRUE, 15};
    int m_sortColumn = -1;
    bool m_ascending = true;
    bool m_modeless = false;
    bool m_closing = false;
};
