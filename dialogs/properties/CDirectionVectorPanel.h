// CDirectionVectorPanel: a ready-made panel that edits a direction either as three components
// or as two angles (polar angle from the z axis, azimuth from the x axis in the xy plane,
// both in the user's angle unit). Editing one form updates the other and tells the host
// (WM_COMMAND with the panel's control id). Only the components are exchanged; a direction
// typed as components stays as typed, one set through the angles has length 1.
#pragma once

#include "dialogs/properties/CDlgPanelBase.h"

#include "foundation/dialogs/CUnitLabel.h"

class CDirectionVectorPanel : public CDlgPanelBase
{
    DECLARE_DYNAMIC(CDirectionVectorPanel)

public:
    static constexpr UINT kTemplateId = 4110;
    static constexpr int kPolarEdit = 10646;
    static constexpr int kPolarLabel = 10647;
    static constexpr int kAzimuthEdit = 10648;
    static constexpr int kAzimuthLabel = 10649;
    static constexpr int kXEdit = 10650;
    static constexpr int kYEdit = 10652;
    static constexpr int kZEdit = 10654;
    static constexpr int kLastControl = 10655;
    /// Quantity of the angles in the units table.
    static constexpr int kAngleQuantity = 1;

    CDirectionVectorPanel();
    ~CDirectionVectorPanel() override;

    void UpdateUnitLabels() override;

    double m_x = 0.0;
    double m_y = 0.0;
    double m_z = 1.0;
    /// Radians.
    double m_polar = 0.0;
    /// Radians.
    double m_azimuth = 0.0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnEnable(BOOL bEnable);
    void OnComponentChanged(UINT nID);
    void OnAngleChanged(UINT nID);

    DECLARE_MESSAGE_MAP()

private:
    /// Tells the host that the direction changed.
    void NotifyHost();

    /// Set while the panel writes its own edits, whose change notices it then ignores.
    bool m_bGuard = false;
    CUnitLabel m_polarLabel;
    CUnitLabel m_azimuthLabel;
};
