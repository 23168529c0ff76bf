// CTexturesLibsContainer: the program's textures libraries, where looks find their textures by
// full name when they are read. Until the libraries themselves are built the container holds
// none and finds nothing, so looks keep the names they read and paint with their colours. The
// application registers its one container as the model's texture lookup at start-up.
#pragma once

#include "views/CTexture.h"

#include "model/looks/ITextureLookup.h"

class ITexturesLibsContainerListener;

class CTexturesLibsContainer : public ITextureLookup
{
public:
    /// `listener` (not owned, may be null) hears when textures in use come, go or change.
    explicit CTexturesLibsContainer(ITexturesLibsContainerListener* listener = nullptr)
        : m_pListener(listener)
    {
    }
    CTexturesLibsContainer(const CTexturesLibsContainer&) = delete;
    CTexturesLibsContainer& operator=(const CTexturesLibsContainer&) = delete;
    ~CTexturesLibsContainer() = default;

    /// The texture with that full name, lent to the caller; null when no open library has it
    /// (always, while there are no libraries).
    CTexture* FindTexture(const CString& fullName) override;
    /// The same lookup in the open libraries only, never a stand-in for a missing texture.
    CTexture* FindLibraryTexture(const CString& fullName);

    /// Asks for every modified library, in order, whether to save it; false at the first
    /// refusal. True while there are no libraries.
    [[nodiscard]] bool AskSaveAll();

    ITexturesLibsContainerListener* GetListener() const { return m_pListener; }

private:
    ITexturesLibsContainerListener* m_pListener;
};
