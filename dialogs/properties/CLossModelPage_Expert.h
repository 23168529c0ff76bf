// The custom page (loss model 4): the inertial resistance, the permeability and the percent
// open as they are; CEVTPage_Expert and CPPRPage_Expert are its twins on a vent and on a planar
// porous resistance.
#pragma once

#include "dialogs/properties/CLossModelPage.h"

class CProps_EVT;
class CProps_PPR;

class CLossModelPage_Expert : public CLossModelPage
{
    DECLARE_DYNAMIC(CLossModelPage_Expert)

public:
    static constexpr UINT kTemplate = 277;
    static constexpr int IDC_INERTIAL = 10405;
    static constexpr int IDC_INERTIAL_LABEL = 10406;
    static constexpr int IDC_PERMEABILITY = 10424;
    static constexpr int IDC_PERMEABILITY_LABEL = 10425;

    explicit CLossModelPage_Expert(TPlanarResistanceValues& values);

    BOOL ValidateData() override;
    void Apply() override;

    double m_dInertialResistance = 1.0;
    double m_dPermeability = 1.0;
    double m_dPercent = 100.0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

class CEVTPage_Expert : public CLossModelPage_Expert
{
public:
    explicit CEVTPage_Expert(CProps_EVT& props);
};

class CPPRPage_Expert : public CLossModelPage_Expert
{
public:
    explicit CPPRPage_Expert(CProps_PPR& props);
};
