// CTexturesLibsContainer: the program's textures libraries, where looks find their textures by
// full name when they are read. Until the libraries themselves are built the container holds
// none and finds nothing, so looks keep the names they read and paint with their colours. The
// application registers its one container as the model's texture lookup at start-up.
#pragma once

#include "views/CTexture.h"

#include "model/looks/ITextureLookup.h"

class CTexturesLibsContainer : public ITextureLookup
{
public:
    CTexturesLibsContainer() = default;
    CTexturesLibsContainer(const CTexturesLibsContainer&) = delete;
    CTexturesLibsContainer& operator=(const CTexturesLibsContainer&) = delete;
    ~CTexturesLibsContainer() = default;

    /// The texture with that full name, lent to the caller; null when no open library has it
    /// (always, while there are no libraries).
    CTexture* FindTexture(const CString& fullName) override;
};
