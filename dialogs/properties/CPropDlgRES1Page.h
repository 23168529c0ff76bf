// CPropDlgRES1Page: the resistor model's dialog: the three thermal resistances from the
// junction (to the board, the case and the sides), the body's power through the power row,
// and its surface and transient values. The power type, like the power, reaches the resistor's
// heat source only with OK or Apply.
#pragma once

#include "dialogs/properties/CPowerEditor.h"
#include "dialogs/properties/TSavedProps.h"
#include "dialogs/properties/ThermalSettings.h"

#include "dialogs/properties/CPropDlgBase.h"

#include "foundation/dialogs/CUnitLabel.h"

#include <array>

class CProps_RES;
class IModelDocument;

class CPropDlgRES1Page : public CPropDlgBase
{
    DECLARE_DYNAMIC(CPropDlgRES1Page)

public:
    static constexpr UINT kTemplate = 493;
    static constexpr int IDC_R_BOARD = 11090;
    static constexpr int IDC_R_CASE = 11089;
    static constexpr int IDC_R_SIDE = 11409;
    static constexpr int IDC_HEAT_CAPACITY = 11417;
    static constexpr int IDC_EMISSIVITY = 10373;
    static constexpr int IDC_SOLAR = 11241;
    static constexpr int IDC_INITIAL = 10408;
    static constexpr int IDC_MAX = 11347;

    CPropDlgRES1Page(CProps_RES& props, IModelDocument* document, CWnd* parent);
    ~CPropDlgRES1Page() override;

    /// Resistances >= 0; 0 < emissivity < 1 always; the solar absorptivity in [0, 1] when the
    /// sun is in use; maximum temperature >= 0 K; in a transient run with heat transfer the
    /// initial temperature >= 0 K, density and heat capacity > 0.
    BOOL ValidateData() override;
    void UpdateUnitLabels() override;
    void ApplyData() override;
    /// Cancel after Apply: the set gets back what it held when the dialog opened.
    void RevertData() override;

    CPowerEditor& GetPowerEditor() { return m_editor; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    LRESULT OnCheckChanged(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    CProps_RES& m_props;
    TSavedProps m_saved;
    CPowerEditor m_editor;
    TThermalSettings m_settings;
    std::array<CUnitLabel, 8> m_labels;
    double m_resistanceJC;
    double m_resistanceJB;
    double m_resistanceJS;
    double m_emissivity;
    double m_solarAbsorptivity;
    double m_initialTemperature;
    double m_maxTemperature;
    double m_density;
    double m_heatCapacity;
};
