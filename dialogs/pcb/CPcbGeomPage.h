// CPcbGeomPage: the "Board Geometry" page of the board editor: the object's name, the board's
// rectangular outline and thickness, and its list of rectangular cut-outs.
#pragma once

#include "platform/CString.h"
#include "platform/window/CListCtrl.h"
#include "platform/window/CPropertyPage.h"

class CPcbBoardCutout_Rect;
class CPcbBoardGeom;
class CPcbLayoutDlg;
class CUnitsTable;

class CPcbGeomPage : public CPropertyPage
{
public:
    static constexpr UINT IDD = 4306;
    static constexpr int IDC_NAME = 12301;
    static constexpr int IDC_XMIN = 12302;
    static constexpr int IDC_XMAX = 12303;
    static constexpr int IDC_YMIN = 12304;
    static constexpr int IDC_YMAX = 12305;
    static constexpr int IDC_THICKNESS = 12306;
    static constexpr int IDC_DIMENSIONS = 12307;
    static constexpr int IDC_CUTOUTS = 12308;
    static constexpr int IDC_ADD = 12309;
    static constexpr int IDC_EDIT = 12310;
    static constexpr int IDC_REMOVE = 12312;
    static constexpr int IDC_REMOVE_ALL = 12313;

    explicit CPcbGeomPage(CPcbLayoutDlg& sheet);
    ~CPcbGeomPage() override;

    CListCtrl& GetList() { return m_list; }

    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    /// Insert in the list posts "A&dd", Delete posts "&Remove".
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnAdd();
    void OnEdit();
    void OnRemove();
    void OnRemoveAll();
    void OnChanged() { SetModified(TRUE); }
    void OnListDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

private:
    /// The row's texts: the name, then x min, x max, y min, y max in the display unit.
    void WriteRow(int row, const CPcbBoardCutout_Rect& cutout);
    int GetSelectedRow() const;
    void SelectRow(int row);

    CPcbLayoutDlg& m_sheet;
    CPcbBoardGeom* m_pGeom;
    const CUnitsTable* m_pUnits;
    CListCtrl m_list;
    CString m_strName;
    double m_xMin = 0.0;
    double m_xMax = 0.0;
    double m_yMin = 0.0;
    double m_yMax = 0.0;
    double m_thickness = 0.0;
};
