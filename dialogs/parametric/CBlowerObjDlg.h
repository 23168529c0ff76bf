// CBlowerObjDlg: the blower fan's dialog ("Blower Fan Properties"): the housing's five lengths
// and the faces with inlets, and the fan operating block. "&Library" takes a blower from the
// blowers library: its flow rate, power and lengths.
#pragma once

#include "dialogs/parametric/CParametricDlgBase.h"
#include "dialogs/parametric/FanOperatingBlock.h"

class CBlowerObj;
class CBlowerObjLayout;
class CProps_FAN;

class CBlowerObjDlg : public CParametricDlgBase
{
    DECLARE_DYNAMIC(CBlowerObjDlg)

public:
    static constexpr UINT kTemplate = 1767;
    static constexpr int IDC_LENGTH = 11445;
    static constexpr int IDC_WIDTH = 11446;
    static constexpr int IDC_INLET_DIAMETER = 11449;
    static constexpr int IDC_OUTLET_HEIGHT = 11451;
    static constexpr int IDC_THICKNESS = 11454;
    static constexpr int IDC_INLET_ZMIN = 11455;
    static constexpr int IDC_INLET_ZMAX = 11456;
    static constexpr int IDC_LIBRARY = 11440;
    static constexpr const char* kLibraryFileName = "Blowers.hdb";
    /// "H should be less or equal than W", "At least one Outlet should be cheked".
    static constexpr unsigned int kOutletAboveWidthId = 1769;
    static constexpr unsigned int kNoInletId = 1770;

    CBlowerObjDlg(CBlowerObj* object, IModelDocument* document, CWnd* parent);
    ~CBlowerObjDlg() override;

    /// The blowers library beside the program's other libraries; empty without a folder.
    static CString GetLibraryPath();

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL ValidateData() override;

    CFanOperatingBlock& GetBlock() { return m_block; }
    double GetFlowArea() const { return m_block.GetFlowArea(); }

protected:
    BOOL OnInitDialog() override;
    void WriteWorkingCopy() override;

    void OnFailedFan();
    void OnFlowSpec();
    void OnVelocityChange();
    void OnLibrary();

    DECLARE_MESSAGE_MAP()

private:
    CBlowerObjLayout* Working() const;
    void UpdateControls();

    CProps_FAN* m_pFanProps = nullptr;
    CFanOperatingBlock m_block;
    double m_dLength = 0.0;
    double m_dWidth = 0.0;
    double m_dInletDiameter = 0.0;
    double m_dOutletHeight = 0.0;
    double m_dThickness = 0.0;
    int m_bInletZMin = 0;
    int m_bInletZMax = 0;
};
