// The grille page (loss model 3): slat thickness, pitch and angle; CEVTPage_Grilles and
// CPPRPage_Grilles are its twins on a vent and on a planar porous resistance. The set derives
// the grille's open-area ratio from pitch and thickness, so the pitch must exceed the
// thickness.
#pragma once

#include "dialogs/properties/CLossModelPage.h"

class CProps_EVT;
class CProps_PPR;

class CLossModelPage_Grilles : public CLossModelPage
{
    DECLARE_DYNAMIC(CLossModelPage_Grilles)

public:
    static constexpr UINT kTemplate = 278;
    static constexpr int IDC_THICKNESS = 10724;
    static constexpr int IDC_THICKNESS_LABEL = 10723;
    static constexpr int IDC_PITCH = 10725;
    static constexpr int IDC_PITCH_LABEL = 10726;
    static constexpr int IDC_ANGLE = 10711;
    static constexpr int IDC_ANGLE_LABEL = 10712;
    /// 60 degrees.
    static constexpr double kMaxAngle = 1.0471975511965976;

    explicit CLossModelPage_Grilles(TPlanarResistanceValues& values);

    BOOL ValidateData() override;
    void Apply() override;

    double m_dThickness = 1.0;
    double m_dPitch = 1.0;
    double m_dAngle = 0.0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

class CEVTPage_Grilles : public CLossModelPage_Grilles
{
public:
    explicit CEVTPage_Grilles(CProps_EVT& props);
};

class CPPRPage_Grilles : public CLossModelPage_Grilles
{
public:
    explicit CPPRPage_Grilles(CProps_PPR& props);
};
