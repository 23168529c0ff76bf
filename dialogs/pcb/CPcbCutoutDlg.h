// CPcbCutoutDlg: the modal "PCB Board Cutout" dialog over one cut-out of the older parametric
// board: its name and extent, changed only when the dialog ends with OK.
#pragma once

#include "platform/CString.h"
#include "platform/window/CDialog.h"

class CPcbBoardCutout_Rect;
class CUnitsTable;

class CPcbCutoutDlg : public CDialog
{
public:
    static constexpr UINT IDD = 4303;
    static constexpr int IDC_NAME = 12321;
    static constexpr int IDC_XMIN = 12322;
    static constexpr int IDC_XMAX = 12323;
    static constexpr int IDC_YMIN = 12324;
    static constexpr int IDC_YMAX = 12325;
    static constexpr int IDC_POSITION = 12326;

    CPcbCutoutDlg(CPcbBoardCutout_Rect* cutout, CWnd* parent);
    ~CPcbCutoutDlg() override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    CPcbBoardCutout_Rect* m_pCutout;
    const CUnitsTable* m_pUnits;
    CString m_strName;
    double m_xMin = 0.0;
    double m_xMax = 0.0;
    double m_yMin = 0.0;
    double m_yMax = 0.0;
};
