// CTexturesFolder: a folder of a textures library, or of the container's tree of missing
// textures: named sub-folders and textures, no two entries of one name. A library folder holds
// one reference to each of its textures; a folder of the missing tree holds none (placeholders
// live as long as their users and leave the folder when the last one goes).
#pragma once

#include "platform/CObject.h"
#include "platform/CString.h"

#include <vector>

class CTexture;
class CTexturesLib;
class CTexturesLibsContainer;

class CTexturesFolder : public CObject
{
    DECLARE_SERIAL(CTexturesFolder)

public:
    /// Most sub-folders, and most textures, that one folder of a library file may hold.
    static constexpr int kMaxEntries = 1000;

    CTexturesFolder() = default;
    /// A folder named `name` of `container` outside any library (the missing tree).
    CTexturesFolder(CTexturesLibsContainer* container, const CString& name);
    CTexturesFolder(const CTexturesFolder&) = delete;
    CTexturesFolder& operator=(const CTexturesFolder&) = delete;
    /// Deletes the sub-folders and gives back the folder's references to its textures
    /// (placeholders of the missing tree are detached instead: see DetachPlaceholders).
    ~CTexturesFolder() override;

    const CString& GetName() const { return m_strName; }
    void SetName(const CString& name) { m_strName = name; }
    CTexturesFolder* GetParent() const { return m_pParent; }
    CTexturesLib* GetLibrary() const { return m_pLibrary; }
    CTexturesLibsContainer* GetContainer() const { return m_pContainer; }
    /// Parent, library and container from `parent`.
    void SetParent(CTexturesFolder* parent);

    const std::vector<CTexturesFolder*>& GetFolders() const { return m_folders; }
    const std::vector<CTexture*>& GetTextures() const { return m_textures; }

    /// Appends `folder` and makes this its parent.
    void AddFolder(CTexturesFolder* folder);
    /// Appends `texture` (no reference added).
    void AddTexture(CTexture* texture);
    bool IsNameFree(const CString& name) const;
    CTexturesFolder* FindFolder(const CString& name) const;
    CTexture* FindTexture(const CString& name) const;
    /// Take the entry out of the list without deleting or releasing it; false when absent.
    bool RemoveFolder(CTexturesFolder* folder);
    bool RemoveTexture(CTexture* texture);
    bool RemoveTextureAt(int index);
    /// Puts `newTexture` where `oldTexture` stands; false when that is absent.
    bool ReplaceTexture(CTexture* oldTexture, CTexture* newTexture);
    /// This folder's textures, then those of each sub-folder in order.
    void CollectTextures(std::vector<CTexture*>& textures) const;
    /// The library's name and the folder names joined with "/"; the missing root's is empty.
    CString GetPath() const;
    /// The texture at `path` below this folder ("a/b/name"); with `create`, missing folders
    /// are made and a missing texture becomes a new placeholder.
    CTexture* FindByPath(const CString& path, bool create);
    /// Whether someone besides its folder holds a texture here or below.
    bool HasTexturesInUse() const;
    /// A placeholder's last user let it go: it leaves, and empty folders are pruned.
    void OnTextureGone(CTexture* texture);
    /// Without textures and sub-folders, and with a parent: leaves the parent, lets it prune
    /// itself likewise, and deletes itself.
    void PruneIfEmpty();
    /// Frees the decoded images (and their GL objects) here and below.
    void FreeImages();
    /// Deletes the GL objects of the current rendering context here and below.
    void DeleteContextTextures();
    /// For the missing tree as its container goes: every placeholder here and below forgets
    /// its folder, library and container, so that releasing it later touches nothing freed.
    void DetachPlaceholders();

    void Serialize(CArchive& ar) override;

protected:
    /// Reads or writes the sub-folders and textures.
    void SerializeContents(CArchive& ar);

    CString m_strName;
    CTexturesFolder* m_pParent = nullptr;
    CTexturesLib* m_pLibrary = nullptr;
    CTexturesLibsContainer* m_pContainer = nullptr;
    std::vector<CTexturesFolder*> m_folders;
    std::vector<CTexture*> m_textures;
};
