// Registration of the application's default document settings.
#include "model/IDefaultDocSettings.h"

namespace
{
const IDefaultDocSettings* g_settings = nullptr;
} // namespace

const IDefaultDocSettings* SetDefaultDocSettings(const IDefaultDocSettings* settings)
{
    const IDefaultDocSettings* const previous = g_settings;
    g_settings = settings;
    return previous;
}

const IDefaultDocSettings* GetDefaultDocSettings()
{
    return g_settings;
}

const IDefaultDocSettings& GetDefaultDocSettingsOrBuiltIn()
{
    static const CBuiltInDocSettings builtIn;
    return g_settings ? *g_settings : builtIn;
}
