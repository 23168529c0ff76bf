// CGSEnvPage: the "Environment" page of the global settings: reference temperature and
// pressure (the pressure given, or following from an altitude), gravity and the length scale
// (an expert field). Leaving the page after the reference temperature changed offers to reset
// the initial temperature of every component, as one undoable edit.
#pragma once

#include "dialogs/editing/CGSPageBase.h"

#include "foundation/dialogs/CUnitLabel.h"

#include <array>

class CGSEnvPage : public CGSPageBase
{
    DECLARE_DYNAMIC(CGSEnvPage)

public:
    CGSEnvPage(CGlobalSettings* settings, CGlobalSettingsDlg* sheet);

    BOOL StoreSettings() override;
    void UpdateUnitLabels() override;
    BOOL OnKillActive() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    /// Shows the length scale measured from the model when it is automatic; its edit is enabled
    /// only when it is not.
    void UpdateLengthScale();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnPressureMode();
    void OnAutoLengthScale();
    void OnAltitudeChange();

    DECLARE_MESSAGE_MAP()

private:
    /// The reference temperature the reset question compares with.
    double m_baseTemperature = 0.0;
    std::array<CUnitLabel, 5> m_labels;
    double m_temperature = 0.0;
    double m_pressure = 0.0;
    int m_byAltitude = 0;
    double m_altitude = 0.0;
    double m_g[3] = {};
    double m_lengthScale = 1.0;
    BOOL m_bAutoLengthScale = FALSE;
    /// Set while the page's own exchange writes or reads the fields.
    bool m_bExchanging = false;
};
