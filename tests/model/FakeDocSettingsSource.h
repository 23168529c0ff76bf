// A settings source for model tests: the global settings of one chosen document and the
// application's defaults, each present or missing as the test sets them.
#pragma once

#include "model/IDocSettingsSource.h"

class CFakeDocSettingsSource : public IDocSettingsSource
{
public:
    bool GetGlobalSettings(const IModelDocument& document,
                           TDocGlobalSettings& settings) const override
    {
        if (&document != m_pDocument)
            return false;
        settings = m_global;
        return true;
    }
    bool GetDefaultDocSettings(TDefaultDocSettings& settings) const override
    {
        if (!m_bHasDefaults)
            return false;
        settings = m_defaults;
        return true;
    }

    /// The one document that has global settings; null for none.
    const IModelDocument* m_pDocument = nullptr;
    TDocGlobalSettings m_global;
    bool m_bHasDefaults = false;
    TDefaultDocSettings m_defaults;
};
