// ITextureLookup: how looks find a texture by its full name when they are loaded. The views
// register the program's textures library container at start-up; without one, as in batch runs
// and tests, no texture is ever found and looks keep the names they read.
#pragma once

#include "platform/CString.h"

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

/// Registers the lookup (non-owning); null restores the headless one. Returns the lookup
/// registered before (null for the headless one).
ITextureLookup* SetTextureLookup(ITextureLookup* lookup);
/// The registered lookup, or the headless one, which finds nothing.
ITextureLookup& GetTextureLookup();

/// Registers a lookup for the lifetime of this object and then puts back the one before.
class CTextureLookupRegistration
{
public:
    explicit CTextureLookupRegistration(ITextureLookup& lookup)
        : m_previous(SetTextureLookup(&lookup))
    {
    }
    ~CTextureLookupRegistration() { SetTextureLookup(m_previous); }
    CTextureLookupRegistration(const CTextureLookupRegistration&) = delete;
    CTextureLookupRegistration& operator=(const CTextureLookupRegistration&) = delete;

private:
    ITextureLookup* m_previous;
};
