// CCoolDeviceDlg: the cooling device's dialog, two pages over the working copy of its layout:
// General and the CRAC's Thermal Model page. "Reset Device" puts the defaults of the device's
// model into the working copy.
#pragma once

#include "dialogs/datacenter/CCoolMdlDlgBase.h"
#include "dialogs/datacenter/CPropPanelCDType.h"
#include "dialogs/datacenter/CPropPanelCRAC.h"

class CCoolDevice;

class CCoolDeviceDlg : public CCoolMdlDlgBase
{
    DECLARE_DYNAMIC(CCoolDeviceDlg)

public:
    CCoolDeviceDlg(CCoolDevice* object, IModelDocument* document, CWnd* parent, bool libraryView);
    ~CCoolDeviceDlg() override;

    static int GetRememberedPage();

    CPropPanelCDType& GetGeneralPage() { return m_general; }
    CPropPanelCRACTherm& GetThermalPage() { return m_thermal; }

    /// The working copy takes its model's defaults and the pages show them.
    void OnResetDevice();

protected:
    int& RememberedPage() override;
    bool IsWorkingSameAsInitial() const override;
    void TakeLibraryItem(const CString& name) override;
    DECLARE_MESSAGE_MAP()

private:
    CPropPanelCDType m_general;
    CPropPanelCRACTherm m_thermal;
};
