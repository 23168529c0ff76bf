// The perforated-plate page (loss model 2): the holes' hydraulic diameter and the percent
// open; CEVTPage_Plates and CPPRPage_Plates are its twins on a vent and on a planar porous
// resistance.
#pragma once

#include "dialogs/properties/CLossModelPage.h"

class CProps_EVT;
class CProps_PPR;

class CLossModelPage_Plates : public CLossModelPage
{
    DECLARE_DYNAMIC(CLossModelPage_Plates)

public:
    static constexpr UINT kTemplate = 274;
    static constexpr int IDC_DIAMETER = 10718;
    static constexpr int IDC_DIAMETER_LABEL = 10715;

    explicit CLossModelPage_Plates(TPlanarResistanceValues& values);

    BOOL ValidateData() override;
    void Apply() override;

    double m_dDiameter = 1.0;
    double m_dPercent = 100.0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

class CEVTPage_Plates : public CLossModelPage_Plates
{
public:
    explicit CEVTPage_Plates(CProps_EVT& props);
};

class CPPRPage_Plates : public CLossModelPage_Plates
{
public:
    explicit CPPRPage_Plates(CProps_PPR& props);
};
