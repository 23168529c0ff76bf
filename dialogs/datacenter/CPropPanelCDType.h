// CPropPanelCDType: the General page of the cooling device's dialog: name, nameplate, colour,
// the device's status and its flow rate. The device's model (which the library sets) travels
// through the page unchanged.
#pragma once

#include "dialogs/datacenter/CCoolMdlPage.h"

#include <cstdint>

class CPropPanelCDType : public CCoolMdlPage
{
    DECLARE_DYNAMIC(CPropPanelCDType)

public:
    CPropPanelCDType();
    ~CPropPanelCDType() override;

    bool HasNameFields() const override { return true; }
    void LoadFromLayout() override;
    void SaveToLayout() override;
    BOOL ValidateData() override;

    std::int32_t m_nModel = 0;
    /// 0 fully operational, 1 cooling failed, 2 cooling and fans failed.
    int m_nStatus = 0;
    double m_flowRate = 0.0;
    COLORREF m_color = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
