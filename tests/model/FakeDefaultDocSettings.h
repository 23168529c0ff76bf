// The application's default document settings for model tests: present or missing as the test
// sets them.
#pragma once

#include "model/DefaultDocSettings.h"

class CFakeDefaultDocSettings : public IDefaultDocSettingsSource
{
public:
    bool GetDefaultDocSettings(TDefaultDocSettings& settings) const override
    {
        if (!m_bHasDefaults)
            return false;
        settings = m_defaults;
        return true;
    }

    bool m_bHasDefaults = false;
    TDefaultDocSettings m_defaults;
};
