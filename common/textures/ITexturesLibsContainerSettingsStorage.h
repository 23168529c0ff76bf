// ITexturesLibsContainerSettingsStorage: where the list of open textures libraries lives
// between runs (the modeller's profile, the viewer's settings).
#pragma once

#include "platform/CString.h"

#include <vector>

struct TTexturesLibEntry
{
    CString path;
    bool readOnly = false;

    bool operator==(const TTexturesLibEntry&) const = default;
};

class ITexturesLibsContainerSettingsStorage
{
public:
    /// The libraries open at the end of the previous run, in order.
    virtual std::vector<TTexturesLibEntry> GetLibraries() = 0;
    virtual void SetLibraries(const std::vector<TTexturesLibEntry>& libraries) = 0;

protected:
    ITexturesLibsContainerSettingsStorage() = default;
    ITexturesLibsContainerSettingsStorage(const ITexturesLibsContainerSettingsStorage&) = default;
    ITexturesLibsContainerSettingsStorage&
    operator=(const ITexturesLibsContainerSettingsStorage&) = default;
    ~ITexturesLibsContainerSettingsStorage() = default;
};
