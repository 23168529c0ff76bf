// ITexture: an image texture as looks see it: counted, and known by its full name (the library
// name, the folder names and the texture name joined by slashes). The textures library of the
// views implements it; model code only holds references and stores the name.
#pragma once

#include "foundation/IObjRefCounter.h"

#include "platform/CString.h"

class ITexture : public IObjRefCounter
{
public:
    /// The full name, the form that ITextureLookup::FindTexture reads back.
    virtual void GetFullName(CString& fullName) const = 0;

protected:
    ~ITexture() override = default;
};
