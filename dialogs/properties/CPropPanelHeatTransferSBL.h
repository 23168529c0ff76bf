// CPropPanelHeatTransferSBL and CPropPanelHeatTransferSBLPower: the conduction values of a
// solid (conductivity, isotropic or per axis and optionally a temperature table; the power of
// its embedded heat source; density and heat capacity, which transient runs use; the initial
// temperature), the first with the maximum temperature, the second with "Distribute Power among
// selected components" for the edit of several blocks at once. The host fills the working
// values before the panel's window exists and takes them back in its ApplyData.
#pragma once

#include "dialogs/properties/CDependentPropEdit.h"
#include "dialogs/properties/CPowerEditor.h"

#include "dialogs/properties/CDlgPanelBase.h"

#include "foundation/dialogs/CUnitLabel.h"

#include <array>

class IModelDocument;

/// The point check of every temperature table of a material value: 0 when the point is
/// allowed, else the string id of the refusal (a negative argument, then a value not above 0).
UINT ValidatePositiveTablePoint(double argument, double value);

/// Told when a value that names the material changes (the host's caption shows the name).
class ICaptionHost
{
public:
    virtual void RefreshCaption() = 0;

protected:
    ~ICaptionHost() = default;
};

class CPropPanelHeatTransferSBL : public CDlgPanelBase
{
    DECLARE_DYNAMIC(CPropPanelHeatTransferSBL)

public:
    static constexpr UINT kTemplate = 227;
    static constexpr int IDC_ISOTROPIC = 10753;
    static constexpr int IDC_KX = 10471;
    static constexpr int IDC_KY = 10474;
    static constexpr int IDC_KZ = 10476;
    static constexpr int IDC_K_HIDDEN = 11027;
    static constexpr int IDC_K_TABLE = 11028;
    static constexpr int IDC_HEAT_CAPACITY = 10398;
    static constexpr int IDC_DENSITY_TABLE = 11494;
    static constexpr int IDC_HEAT_CAPACITY_TABLE = 11495;
    static constexpr int IDC_INITIAL = 10408;
    static constexpr int IDC_MAX = 11347;
    static constexpr int IDC_DISTRIBUTE = 10741;

    /// `captionHost` may be null.
    CPropPanelHeatTransferSBL(IModelDocument* document, ICaptionHost* captionHost,
                              bool windowBackground = true);
    ~CPropPanelHeatTransferSBL() override;

    /// kx, ky, kz, the initial and (plain panel) the maximum temperature must not be
    /// negative.
    BOOL ValidateData() override;
    void UpdateUnitLabels() override;

    /// The conductivities as the fields show them now (the working values where a field does
    /// not read or the window does not exist).
    void GetShownConductivity(double k[3]) const;
    /// Ticks "Isotropic" when kx = ky = kz, without its handler: for new values, before the
    /// fields are loaded (a ticked box would copy the old kx over the new ky and kz).
    void SetIsotropicFromValues();
    /// The handler of "Isotropic": the per-axis fields and the table follow the box.
    void ApplyIsotropic() { OnIsotropic(); }
    /// Tells the caption host, when there is one.
    void RefreshCaption();

    /// "Material..." over the panel's conduction values and the host's surface values, for a
    /// host whose fields are saved and checked: the picked solid's conductivities (with
    /// `takeDensity` also its density and heat capacity) come into the panel, the picked
    /// surface's values into `emissivity` and `absorptivity`, and the host's fields are
    /// reloaded. False when the pick was cancelled.
    bool PickMaterial(CWnd& host, double& emissivity, double& absorptivity, bool takeDensity);

    /// For a block opened from an imported body: with kx = ky = kz "Isotropic" is locked.
    void LockIsotropic();

    bool IsPowerVariant() const { return m_bPowerVariant; }
    UINT GetTemplateIdOfVariant() const { return m_bPowerVariant ? 284u : kTemplate; }

    // Working values, set by the host before the window exists and read after OK.
    double m_kx = 0.0;
    double m_ky = 0.0;
    double m_kz = 0.0;
    double m_initialTemperature = 0.0;
    double m_maxTemperature = 0.0;
    int m_bIsotropic = 0;
    /// Power variant only.
    int m_bDistributePower = 0;

    CDependentPropEdit m_conductivity;
    CDependentPropEdit m_density;
    CDependentPropEdit m_heatCapacity;
    CPowerEditor m_power;

protected:
    CPropPanelHeatTransferSBL(IModelDocument* document, ICaptionHost* captionHost,
                              bool windowBackground, bool powerVariant);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnIsotropic();
    void OnKxChange();
    void OnCaptionValueChange();
    LRESULT OnCheckChanged(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    ICaptionHost* m_pCaptionHost;
    const bool m_bPowerVariant;
    bool m_bHeatTransfer;
    bool m_bTransient;
    std::array<CUnitLabel, 6> m_labels;
};

class CPropPanelHeatTransferSBLPower : public CPropPanelHeatTransferSBL
{
    DECLARE_DYNAMIC(CPropPanelHeatTransferSBLPower)

public:
    static constexpr UINT kTemplate = 284;
    CPropPanelHeatTransferSBLPower(IModelDocument* document, ICaptionHost* captionHost,
                                   bool windowBackground = true);
};
