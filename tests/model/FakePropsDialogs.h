// Property dialogs for model tests: record which set, document and power-panel state they were
// opened with, and answer OK or Cancel as the test chooses.
#pragma once

#include "model/IPropsDialogs.h"

class CFakePropsDialogs : public IPropsDialogs
{
public:
    bool RunPropsDialog(CModelProps& props, CCompObj*, IModelDocument* document, CWnd*,
                        int* distributePower) override
    {
        m_pProps = &props;
        m_pDocument = document;
        m_bPowerPanel = distributePower != nullptr;
        if (distributePower)
        {
            m_nPanelStateIn = *distributePower;
            // The dialog leaves the check box state in the int whatever button ends it.
            *distributePower = m_nPanelStateOut;
        }
        return m_bConfirm;
    }
    CWnd* CreatePropsDialog(CModelProps& props, CCompObj*, IModelDocument*, CWnd*) override
    {
        m_pProps = &props;
        return m_pWindow;
    }

    bool m_bConfirm = true;
    int m_nPanelStateOut = 0;
    int m_nPanelStateIn = -1;
    CModelProps* m_pProps = nullptr;
    IModelDocument* m_pDocument = nullptr;
    bool m_bPowerPanel = false;
    CWnd* m_pWindow = reinterpret_cast<CWnd*>(&m_pWindow);
};
