// CPropPanelHeatTransferPLT and CPropPanelHeatTransferPLTPower: the conduction values of a
// plate (in-plane and through-plane conductivity, equal while "Isotropic" is ticked, and the
// power of its embedded heat source), the second with "Distribute Power among selected
// components" for the edit of several plates at once. The host fills the working values before
// the panel's window exists and takes them back in its ApplyData.
#pragma once

#include "dialogs/properties/CPowerEditor.h"

#include "dialogs/properties/CDlgPanelBase.h"

#include "foundation/dialogs/CUnitLabel.h"

#include <array>

class IModelDocument;

class CPropPanelHeatTransferPLT : public CDlgPanelBase
{
    DECLARE_DYNAMIC(CPropPanelHeatTransferPLT)

public:
    static constexpr UINT kTemplate = 226;
    static constexpr int IDC_ISOTROPIC = 10753;
    static constexpr int IDC_IN_PLANE = 10471;
    static constexpr int IDC_THROUGH_PLANE = 10476;
    static constexpr int IDC_DISTRIBUTE = 10741;

    explicit CPropPanelHeatTransferPLT(IModelDocument* document, bool windowBackground = true);
    ~CPropPanelHeatTransferPLT() override;

    /// Neither conductivity may be negative.
    BOOL ValidateData() override;
    void UpdateUnitLabels() override;

    bool IsPowerVariant() const { return m_bPowerVariant; }
    /// Ticks "Isotropic" exactly when the two working conductivities are equal, without its
    /// handler: for new values, before the fields are loaded (a ticked box would copy the old
    /// in-plane value over the new through-plane one).
    void SetIsotropicFromValues();
    /// The handler of "Isotropic": the through-plane field follows the box.
    void ApplyIsotropic() { OnIsotropic(); }

    // Working values, set by the host before the window exists and read after OK.
    double m_inPlane = 0.0;
    double m_throughPlane = 0.0;
    int m_bIsotropic = 0;
    /// Power variant only.
    int m_bDistributePower = 0;
    CPowerEditor m_power;

protected:
    CPropPanelHeatTransferPLT(IModelDocument* document, bool windowBackground, bool powerVariant);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnIsotropic();
    void OnInPlaneChange();
    LRESULT OnCheckChanged(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    const bool m_bPowerVariant;
    bool m_bHeatTransfer;
    std::array<CUnitLabel, 2> m_labels;
};

class CPropPanelHeatTransferPLTPower : public CPropPanelHeatTransferPLT
{
    DECLARE_DYNAMIC(CPropPanelHeatTransferPLTPower)

public:
    static constexpr UINT kTemplate = 285;
    explicit CPropPanelHeatTransferPLTPower(IModelDocument* document,
                                            bool windowBackground = true);
};
