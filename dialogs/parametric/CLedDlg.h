// CLedDlg: the LED's dialog. The size, the resistances, the current and the efficiency are
// held as the dialog's own values and written back on Apply; the forward voltage, a constant
// or a table over the junction temperature, is edited through a binder on the dialog's copy.
#pragma once

#include "dialogs/parametric/CParametricDlgBase.h"
#include "dialogs/properties/CDependentPropEdit.h"

#include "foundation/TPoint3D.h"

class CLedLayout;
class CLedObj;

class CLedDlg : public CParametricDlgBase
{
    DECLARE_DYNAMIC(CLedDlg)

public:
    static constexpr UINT kTemplate = 1691;
    static constexpr int IDC_LED_NAME = 11332;
    static constexpr int IDC_WIDTH = 11326;
    static constexpr int IDC_LENGTH = 11343;
    static constexpr int IDC_THICKNESS = 11327;
    static constexpr int IDC_R_BOARD = 11333;
    static constexpr int IDC_R_CASE = 11334;
    static constexpr int IDC_R_SIDE = 11411;
    static constexpr int IDC_CURRENT = 11337;
    static constexpr int IDC_VOLTAGE = 11338;
    static constexpr int IDC_VOLTAGE_TABLE = 11340;
    static constexpr int IDC_EFFICIENCY = 11339;
    static constexpr int kQuantityResistance = 22;
    static constexpr int kQuantityCurrent = 31;
    static constexpr int kQuantityVoltage = 32;
    static constexpr int kQuantityTemperature = 19;

    CLedDlg(CLedObj* object, IModelDocument* document, CWnd* parent);
    ~CLedDlg() override;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL ValidateData() override;

    /// The dialog's values, as the controls last wrote them.
    TPoint3D m_size;
    double m_resistance[3] = {0.0, 0.0, 0.0};
    double m_current = 0.0;
    double m_efficiency = 0.0;
    /// The binder of the forward voltage; its value is the dialog's copy.
    CDependentPropEdit m_voltage;

protected:
    BOOL OnInitDialog() override;
    void WriteWorkingCopy() override;

private:
    CLedLayout* Working() const;
};
