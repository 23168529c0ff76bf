// The folder tree of a textures library and of the missing textures, and its stored form.
#include "common/textures/CTexturesFolder.h"

#include "common/textures/CTexture.h"
#include "common/textures/CTexturesLib.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"

#include <algorithm>
#include <cstdint>
#include <memory>

IMPLEMENT_SERIAL(CTexturesFolder, CObject, VERSIONABLE_SCHEMA | 0)

CTexturesFolder::CTexturesFolder(CTexturesLibsContainer* container, const CString& name)
    : m_strName(name), m_pContainer(container)
{
}

CTexturesFolder::~CTexturesFolder()
{
    for (CTexturesFolder* folder : m_folders)
        delete folder;
    m_folders.clear();
    std::vector<CTexture*> textures;
    textures.swap(m_textures);
    if (!m_pLibrary)
    {
        // Placeholders are not held by this tree; whoever still holds one keeps it, without
        // a folder.
        m_textures.swap(textures);
        DetachPlaceholders();
        return;
    }
    for (CTexture* texture : textures)
    {
        // One still held elsewhere outlives this folder: it must not point back to it.
        if (texture->GetRefCount() > 1)
            texture->SetFolder(nullptr);
        texture->Release();
    }
}

void CTexturesFolder::SetParent(CTexturesFolder* parent)
{
    m_pParent = parent;
    m_pLibrary = parent ? parent->m_pLibrary : nullptr;
    m_pContainer = parent ? parent->m_pContainer : nullptr;
}

void CTexturesFolder::AddFolder(CTexturesFolder* folder)
{
    m_folders.push_back(folder);
    folder->SetParent(this);
}

void CTexturesFolder::AddTexture(CTexture* texture)
{
    m_textures.push_back(texture);
}

bool CTexturesFolder::IsNameFree(const CString& name) const
{
    return !FindFolder(name) && !FindTexture(name);
}

CTexturesFolder* CTexturesFolder::FindFolder(const CString& name) const
{
    for (CTexturesFolder* folder : m_folders)
    {
        if (folder->m_strName == name)
            return folder;
    }
    return nullptr;
}

CTexture* CTexturesFolder::FindTexture(const CString& name) const
{
    for (CTexture* texture : m_textures)
    {
        if (texture->GetName() == name)
            return texture;
    }
    return nullptr;
}

bool CTexturesFolder::RemoveFolder(CTexturesFolder* folder)
{
    const auto found = std::find(m_folders.begin(), m_folders.end(), folder);
    if (found == m_folders.end())
        return false;
    m_folders.erase(found);
    return true;
}

bool CTexturesFolder::RemoveTexture(CTexture* texture)
{
    const auto found = std::find(m_textures.rbegin(), m_textures.rend(), texture);
    if (found == m_textures.rend())
        return false;
    m_textures.erase(std::next(found).base());
    return true;
}

bool CTexturesFolder::RemoveTextureAt(int index)
{
    if (index < 0 || index >= static_cast<int>(m_textures.size()))
        return false;
    m_textures.erase(m_textures.begin() + index);
    return true;
}

bool CTexturesFolder::ReplaceTexture(CTexture* oldTexture, CTexture* newTexture)
{
    const auto found = std::find(m_textures.begin(), m_textures.end(), oldTexture);
    if (found == m_textures.end())
        return false;
    *found = newTexture;
    return true;
}

void CTexturesFolder::CollectTextures(std::vector<CTexture*>& textures) const
{
    textures.insert(textures.end(), m_textures.begin(), m_textures.end());
    for (const CTexturesFolder* folder : m_folders)
        folder->CollectTextures(textures);
}

CString CTexturesFolder::GetPath() const
{
    const CString parentPath = m_pParent ? m_pParent->GetPath() : CString();
    return parentPath.IsEmpty() ? m_strName : parentPath + "/" + m_strName;
}

CTexture* CTexturesFolder::FindByPath(const CString& path, bool create)
{
    const int slash = path.Find('/');
    if (slash >= 0)
    {
        const CString name = path.Left(slash);
        CTexturesFolder* folder = FindFolder(name);
        if (!folder)
        {
            if (!create)
                return nullptr;
            folder = new CTexturesFolder(m_pContainer, name);
            AddFolder(folder);
        }
        return folder->FindByPath(path.Mid(slash + 1), create);
    }
    if (CTexture* texture = FindTexture(path))
        return texture;
    if (!create)
        return nullptr;
    auto* const texture = new CTexture(this);
    AddTexture(texture);
    texture->SetName(path);
    texture->MarkMissing();
    return texture;
}

bool CTexturesFolder::HasTexturesInUse() const
{
    for (const CTexture* texture : m_textures)
    {
        if (texture->GetRefCount() > 1)
            return true;
    }
    return std::any_of(m_folders.begin(), m_folders.end(),
                       [](const CTexturesFolder* folder) { return folder->HasTexturesInUse(); });
}

void CTexturesFolder::OnTextureGone(CTexture* texture)
{
    if (RemoveTexture(texture))
        PruneIfEmpty();
}

void CTexturesFolder::PruneIfEmpty()
{
    if (!m_textures.empty() || !m_folders.empty() || !m_pParent)
        return;
    CTexturesFolder* const parent = m_pParent;
    parent->RemoveFolder(this);
    delete this;
    parent->PruneIfEmpty();
}

void CTexturesFolder::FreeImages()
{
    for (CTexturesFolder* folder : m_folders)
        folder->FreeImages();
    for (CTexture* texture : m_textures)
        texture->FreeImage();
}

void CTexturesFolder::DeleteContextTextures()
{
    for (CTexturesFolder* folder : m_folders)
        folder->DeleteContextTextures();
    for (CTexture* texture : m_textures)
        texture->DeleteContextTexture();
}

void CTexturesFolder::DetachPlaceholders()
{
    for (CTexturesFolder* folder : m_folders)
        folder->DetachPlaceholders();
    std::vector<CTexture*> textures;
    textures.swap(m_textures);
    for (CTexture* texture : textures)
    {
        texture->SetFolder(nullptr);
        // A placeholder made by a look-up that nobody took goes now.
        if (texture->GetRefCount() == 0)
        {
            texture->AddRef();
            texture->Release();
        }
    }
}

void CTexturesFolder::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar.WriteObject(m_pParent);
        ar.WriteCString(m_strName);
    }
    else
    {
        auto* const parent = static_cast<CTexturesFolder*>(
            ar.ReadReferenceBack(RUNTIME_CLASS(CTexturesFolder)));
        // A parent is a folder of the library being read, which knows its library by now: one
        // that does not (the folder itself, in a damaged file) would leave this folder without
        // a library, and so the textures it takes below without their owner.
        if (!parent || !parent->m_pLibrary)
            throw CArchiveException(CArchiveException::genericException);
        // Library and container now, so that everything read below finds them.
        SetParent(parent);
        ar.ReadCString(m_strName);
    }
    SerializeContents(ar);
}

namespace
{
std::int32_t ReadEntryCount(CArchive& ar)
{
    std::int32_t count = 0;
    ar >> count;
    if (count < 0 || count > CTexturesFolder::kMaxEntries)
        throw CArchiveException(CArchiveException::genericException);
    return count;
}
} // namespace

void CTexturesFolder::SerializeContents(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << static_cast<std::int32_t>(m_folders.size());
        for (const CTexturesFolder* folder : m_folders)
            ar.WriteObject(folder);
        ar << static_cast<std::int32_t>(m_textures.size());
        for (const CTexture* texture : m_textures)
            ar.WriteObject(texture);
        return;
    }
    const std::int32_t folderCount = ReadEntryCount(ar);
    for (std::int32_t i = 0; i < folderCount; ++i)
    {
        std::unique_ptr<CTexturesFolder> folder(static_cast<CTexturesFolder*>(
            ar.ReadOwnedObject(RUNTIME_CLASS(CTexturesFolder))));
        // Each folder lists itself under the folder being read: any other parent (one read
        // earlier, or itself) would make the tree a loop or hand it two owners.
        if (!folder || folder->m_pParent != this || folder->GetRuntimeClass() !=
                                                        RUNTIME_CLASS(CTexturesFolder))
            throw CArchiveException(CArchiveException::genericException);
        m_folders.push_back(folder.release());
    }
    const std::int32_t textureCount = ReadEntryCount(ar);
    for (std::int32_t i = 0; i < textureCount; ++i)
    {
        auto* const texture = static_cast<CTexture*>(ar.ReadObject(RUNTIME_CLASS(CTexture)));
        // A texture listed twice would be released twice.
        if (!texture || texture->GetFolder() != this || texture->GetRefCount() != 0)
            throw CArchiveException(CArchiveException::genericException);
        texture->AddRef();
        m_textures.push_back(texture);
    }
}
