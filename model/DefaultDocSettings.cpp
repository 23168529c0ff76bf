// Registration of the source of the application's default document settings.
#include "model/DefaultDocSettings.h"

namespace
{
IDefaultDocSettingsSource* g_source = nullptr;
} // namespace

IDefaultDocSettingsSource* SetDefaultDocSettingsSource(IDefaultDocSettingsSource* source)
{
    IDefaultDocSettingsSource* const previous = g_source;
    g_source = source;
    return previous;
}

bool GetDefaultDocSettings(TDefaultDocSettings& settings)
{
    return g_source && g_source->GetDefaultDocSettings(settings);
}

TDefaultDocSettings GetCurrentDefaultDocSettings()
{
    TDefaultDocSettings settings;
    // A source that answers false may have written part of the record; the built-in values
    // must then stand whole.
    if (!GetDefaultDocSettings(settings))
        settings = TDefaultDocSettings();
    return settings;
}
