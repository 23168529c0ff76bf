// ITextureLookup: how looks find a texture by its full name when they are loaded. The views
// register the program's textures library container at start-up; without one, as in batch runs
// and tests, no texture is ever found and looks keep the names they read.
#pragma once

#include "platform/CString.h"
#include "platform/TRegistry.h"

class ITexture;

class ITextureLookup
{
public:
    /// The texture with that full name, lent to the caller (who adds a reference to keep it);
    /// null when there is none.
    virtual ITexture* FindTexture(const CString& fullName) = 0;

protected:
    ITextureLookup() = default;
    ITextureLookup(const ITextureLookup&) = default;
    ITextureLookup& operator=(const ITextureLookup&) = default;
    ~ITextureLookup() = default;
};

/// Headless: finds nothing.
template <> ITextureLookup& TRegistry<ITextureLookup>::Headless();
