// CInternalSettingsDlg: "Internal Settings", reached by its accelerator only: a dialog over the
// solver settings that shows nothing to change.
#pragma once

#include "platform/window/CDialog.h"

class CSolverSettings;

class CInternalSettingsDlg : public CDialog
{
public:
    static constexpr UINT IDD = 210;

    CInternalSettingsDlg(CSolverSettings& settings, CWnd* parent)
        : CDialog(IDD, parent), m_settings(settings)
    {
    }

    CSolverSettings& GetSettings() const { return m_settings; }

private:
    CSolverSettings& m_settings;
};
