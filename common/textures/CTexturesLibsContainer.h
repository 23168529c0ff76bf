// CTexturesLibsContainer: the program's textures: the open libraries, the standard library the
// program opens itself, the two built-in textures and the tree of missing textures. Looks refer
// to a texture by its full path and get it back here; a path that no open library has gets a
// placeholder in the missing tree, which becomes the real texture (the same object) when its
// library returns. Every library command of the textures manager ends here, with its questions
// and messages.
#pragma once

#include "common/textures/CTexture.h"
#include "common/textures/ITexturesLibsContainerSettingsStorage.h"

#include "common/looks/ITextureLookup.h"

#include "platform/CObject.h"
#include "platform/CString.h"

#include <memory>
#include <vector>

class CTexturesFolder;
class CTexturesLib;
class CTextureResource;
class ITexturesLibsContainerListener;

class CTexturesLibsContainer : public CObject, public ITextureLookup
{
    DECLARE_DYNAMIC(CTexturesLibsContainer)

public:
    /// Both may be null (nothing stored, nobody told).
    CTexturesLibsContainer(ITexturesLibsContainerSettingsStorage* settings,
                           ITexturesLibsContainerListener* listener);
    CTexturesLibsContainer(const CTexturesLibsContainer&) = delete;
    CTexturesLibsContainer& operator=(const CTexturesLibsContainer&) = delete;
    /// Closes every library; placeholders still held elsewhere are left without folder.
    ~CTexturesLibsContainer() override;

    /// The process's container, the last one made; null when none lives.
    static CTexturesLibsContainer* GetInstance();

    /// Opens the standard library beside the programs, then the libraries stored last time.
    void LoadLibraries(const CString& programFolder);

    /// The texture at the full path, lent; a placeholder when no open library has it (the
    /// same one each time), never null.
    CTexture* FindTexture(const CString& path) override;
    /// The texture at the full path in the open libraries only; null when none has it.
    CTexture* FindLibraryTexture(const CString& path);

    CTexturesLib* OpenLibrary(const CString& path, bool readOnly, bool standard, bool store);
    CTexturesLib* NewLibrary();
    [[nodiscard]] bool CloseLibrary(CTexturesLib* library);
    [[nodiscard]] bool SaveLibrary(CTexturesLib* library);
    [[nodiscard]] bool SaveLibraryAs(CTexturesLib* library, const CString& path);
    [[nodiscard]] bool AskSaveLibrary(CTexturesLib* library);
    [[nodiscard]] bool AskSaveAll();
    void StoreLibrariesList();

    // Editing (not in the viewer).
    CTexture* AddTextureFromFile(CTexturesFolder* folder, const CString& path);
    [[nodiscard]] bool DeleteTexture(CTexture* texture);
    [[nodiscard]] bool DeleteFolder(CTexturesFolder* folder);
    [[nodiscard]] bool RenameTexture(CTexture* texture, const CString& newName);
    [[nodiscard]] bool RenameFolder(CTexturesFolder* folder, const CString& newName);
    [[nodiscard]] bool SetTextureMapping(CTexture* texture, bool stretch, double scale);

    /// Frees every decoded image and its GL objects (before the views go).
    void DeleteGLTextures();
    /// Uploads every texture (the two built-in ones and those of every open library) into the
    /// current rendering context, so that a new context draws without decoding mid-frame.
    void CreateGLTexturesOfContext();
    /// Deletes the GL objects of the current rendering context (before it is deleted).
    void DeleteGLTexturesOfContext();

    /// The folder below `root` with the same path as `folder`; made when missing and `create`.
    static CTexturesFolder* MirrorFolder(CTexturesFolder* root, const CTexturesFolder* folder,
                                         bool create);
    /// The placeholder in the mirror of the texture's folder with the texture's name.
    static CTexture* FindMirrorTexture(CTexturesFolder* root, const CTexture* texture);
    /// Moves the textures in use of `folder` (and below) to `target` as placeholders.
    void MoveUsedToMissing(CTexturesFolder* folder, CTexturesFolder* target);
    /// Turns the placeholders of `missingFolder` back into the textures of `libraryFolder`.
    void ResolveMissing(CTexturesFolder* libraryFolder, CTexturesFolder* missingFolder);

    const std::vector<CTexturesLib*>& GetLibraries() const { return m_libraries; }
    CTexturesLib* FindLibrary(const CString& name) const;
    CTexturesFolder* GetMissingRoot() const { return m_pMissingRoot.get(); }
    CTexture* GetPlaceholderTexture() const;
    CTexture* GetSecondTexture() const;
    const CString& GetTempFolder() const { return m_strTempFolder; }
    void SetTempFolder(const CString& folder) { m_strTempFolder = folder; }
    ITexturesLibsContainerListener* GetListener() const { return m_pListener; }

private:
    ITexturesLibsContainerSettingsStorage* m_pSettings;
    ITexturesLibsContainerListener* m_pListener;
    CString m_strTempFolder;
    std::vector<CTexturesLib*> m_libraries;
    std::unique_ptr<CTexturesFolder> m_pMissingRoot;
    CTextureResource* m_pPlaceholder = nullptr;
    CTextureResource* m_pSecond = nullptr;
};
