// CAppTextures: the application's textures container and its two ways out: the open
// libraries' list kept in the profile, and the container's notices turned into update hints
// for the windows (a renamed texture also marks the project modified, as it stores textures by
// name).
#pragma once

#include "common/textures/ITexturesLibsContainerListener.h"
#include "common/textures/ITexturesLibsContainerSettingsStorage.h"

#include "platform/CString.h"

#include <memory>
#include <vector>

class CAppObj;
class CTexture;
class CTexturesLibsContainer;

class CAppTextures : public ITexturesLibsContainerListener,
                     public ITexturesLibsContainerSettingsStorage
{
public:
    explicit CAppTextures(CAppObj& app);
    ~CAppTextures();
    CAppTextures(const CAppTextures&) = delete;
    CAppTextures& operator=(const CAppTextures&) = delete;

    /// Makes the container and opens the standard library in `programFolder` and the
    /// libraries open at the end of the last run.
    void Create(const CString& programFolder);
    /// Closes the container (the program ends, after the paintings that hold its textures).
    void Destroy();
    /// Null before start-up and after the end.
    CTexturesLibsContainer* GetContainer() const { return m_pContainer.get(); }
    /// The library texture of that full name; null without one or without a container.
    CTexture* FindLibraryTexture(const CString& fullName) const;

    std::vector<TTexturesLibEntry> GetLibraries() override;
    void SetLibraries(const std::vector<TTexturesLibEntry>& libraries) override;

    void OnTexturesResolved() override;
    void OnTexturesLost() override;
    void OnTextureNamesChanged() override;
    void OnTextureMappingChanged() override;

private:
    CAppObj& m_app;
    std::unique_ptr<CTexturesLibsContainer> m_pContainer;
};
