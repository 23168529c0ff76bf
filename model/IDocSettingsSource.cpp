// Registration of the settings source, and the readers that treat a missing source as "no
// settings".
#include "model/IDocSettingsSource.h"

namespace
{
IDocSettingsSource* g_source = nullptr;
} // namespace

IDocSettingsSource* SetDocSettingsSource(IDocSettingsSource* source)
{
    IDocSettingsSource* const previous = g_source;
    g_source = source;
    return previous;
}

bool GetDocGlobalSettings(const IModelDocument* document, TDocGlobalSettings& settings)
{
    if (!document || !g_source)
        return false;
    TDocGlobalSettings read;
    if (!g_source->GetGlobalSettings(*document, read))
        return false;
    settings = read;
    return true;
}

bool GetAppDefaultDocSettings(TDefaultDocSettings& settings)
{
    if (!g_source)
        return false;
    TDefaultDocSettings read;
    if (!g_source->GetDefaultDocSettings(read))
        return false;
    settings = read;
    return true;
}
