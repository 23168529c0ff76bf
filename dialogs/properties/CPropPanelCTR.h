// The four panels of the contact resistance dialog, one per way the layer's resistance is
// given: leads, pins or balls crossing it (their area and conductivity), an interface material
// (its conductivity), a specified resistivity, or an air gap (nothing to give). The dialog
// fills the working values before the windows exist and takes them back in its ApplyData.
#pragma once

#include "dialogs/properties/CDlgPanelBase.h"

#include "foundation/dialogs/CUnitLabel.h"

#include <array>

/// Shows string `messageId` with the error icon and moves the focus to control `id` of the
/// panel or dialog.
void ReportErrorAndFocus(CWnd* dialog, unsigned int messageId, int id);

class CPropPanelCTR_Leads : public CDlgPanelBase
{
    DECLARE_DYNAMIC(CPropPanelCTR_Leads)

public:
    static constexpr UINT kTemplate = 321;
    static constexpr int IDC_AREA = 10900;
    static constexpr int IDC_CONDUCTIVITY = 10471;

    CPropPanelCTR_Leads();
    ~CPropPanelCTR_Leads() override;

    /// Area, then conductivity, must not be negative.
    BOOL ValidateData() override;
    void UpdateUnitLabels() override;

    double m_area = 0.0;
    double m_conductivity = 0.0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    std::array<CUnitLabel, 2> m_labels;
};

class CPropPanelCTR_Interface : public CDlgPanelBase
{
    DECLARE_DYNAMIC(CPropPanelCTR_Interface)

public:
    static constexpr UINT kTemplate = 323;
    static constexpr int IDC_CONDUCTIVITY = 10471;

    CPropPanelCTR_Interface();
    ~CPropPanelCTR_Interface() override;

    /// The conductivity must not be negative.
    BOOL ValidateData() override;
    void UpdateUnitLabels() override;

    double m_conductivity = 0.0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    CUnitLabel m_label;
};

class CPropPanelCTR_Res : public CDlgPanelBase
{
    DECLARE_DYNAMIC(CPropPanelCTR_Res)

public:
    static constexpr UINT kTemplate = 324;
    static constexpr int IDC_RESISTIVITY = 10909;

    CPropPanelCTR_Res();
    ~CPropPanelCTR_Res() override;

    void UpdateUnitLabels() override;

    double m_resistivity = 0.0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    CUnitLabel m_label;
};

class CPropPanelCTR_Air : public CDlgPanelBase
{
    DECLARE_DYNAMIC(CPropPanelCTR_Air)

public:
    static constexpr UINT kTemplate = 325;

    CPropPanelCTR_Air();
    ~CPropPanelCTR_Air() override;
};
