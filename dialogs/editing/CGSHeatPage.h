// CGSHeatPage: the "Heat Transfer" page of the global settings: heat transfer and radiation,
// the radiation model with its patch sizes, the smallest radiating component, and the sun
// (elevation and azimuth with edits and sliders, north direction, heat flux). The sun is
// applied to the settings while the sheet is open, so the views show it as the sliders move;
// Cancel takes it back.
#pragma once

#include "dialogs/editing/CGSPageBase.h"

#include "foundation/dialogs/CUnitLabel.h"
#include "platform/window/CComboBox.h"
#include "platform/window/CSliderCtrl.h"

#include <array>
#include <cstdint>

class CSorvikDoc;

class CGSHeatPage : public CGSPageBase
{
    DECLARE_DYNAMIC(CGSHeatPage)

public:
    /// Radiation list entries.
    enum ERadiation
    {
        kNone = 0,
        kFast = 1,
        kAdvanced = 2,
    };

    CGSHeatPage(CGlobalSettings* settings, CGlobalSettingsDlg* sheet, CSorvikDoc* document);

    BOOL StoreSettings() override;
    void UpdateUnitLabels() override;

    double GetModelSize() const { return m_modelSize; }
    bool IsFastUnavailable() const { return m_bFastUnavailable; }

    /// Slider positions of the angles (degrees; the azimuth shifted by 180), clamped.
    static int ElevationToSlider(double alpha);
    static int AzimuthToSlider(double beta);
    static double SliderToElevation(int pos);
    static double SliderToAzimuth(int pos);
    /// The north list index of a vector (-1 when it is no axis direction), and back.
    static int NorthIndexOf(double x, double y, double z);
    static bool NorthVectorOf(int index, double vector[3]);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void RevertLive() override;
    void OnHeatOrRadiation();
    void OnSolarEnable();
    void OnNorthDirection();
    void OnAngleChange();
    void OnMinSizeChange();
    void OnMinPercentChange();
    /// The Reset button (not the sheet's Cancel, which reaches pages as OnReset).
    void OnResetSizes();
    void OnHScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar);
    /// Paints the items of the radiation list, "Fast" greyed while it is not available.
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    LRESULT OnDrawItemMessage(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    /// Writes the sun fields the page shows into the settings and lets the views show them.
    void ApplySolarLive();
    void EnableSunControls();
    /// The page's sun: solar switch, angles and (an axis) north direction.
    void WriteSun(CGlobalSettings& s) const;
    static void Tell(std::uint64_t hint);

    CSorvikDoc* m_pDocument;
    double m_modelSize = 1.0;
    std::array<CUnitLabel, 6> m_labels;
    CSliderCtrl m_elevationSlider;
    CSliderCtrl m_azimuthSlider;
    CComboBox m_radiationList;
    CComboBox m_northList;
    bool m_bFastUnavailable = false;
    int m_previousRadiation = 0;
    double m_defaultInterior = 0.1;
    double m_defaultEnclosure = 0.3;
    double m_defaultMinimum = 0.01;

    int m_bHeat = 0;
    int m_radiation = 0;
    double m_interiorPatch = 0.0;
    double m_enclosurePatch = 0.0;
    double m_minSize = 0.0;
    double m_minPercent = 0.0;
    int m_bSolar = 0;
    double m_alpha = 0.0;
    double m_beta = 0.0;
    double m_flux = 0.0;
    int m_north = -1;

    // The sun as it was when the page opened, for Cancel. The north vector itself is kept, so
    // one that is no axis direction comes back too.
    int m_bOriginalHeat = 0;
    int m_bOriginalSolar = 0;
    double m_originalAlpha = 0.0;
    double m_originalBeta = 0.0;
    double m_originalNorth[3] = {};

    /// Set while the page itself writes the angle edits.
    bool m_bExchanging = false;
};
