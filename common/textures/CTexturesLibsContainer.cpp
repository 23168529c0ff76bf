// The container of the open textures libraries and the tree of missing textures.
#include "common/textures/CTexturesLibsContainer.h"

#include "common/textures/CTextureResource.h"
#include "common/textures/CTexturesFolder.h"
#include "common/textures/CTexturesLib.h"
#include "common/textures/ITexturesLibsContainerListener.h"
#include "common/textures/TextureMessages.h"

#include "foundation/PathUtils.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/CFileDialog.h"

#include <algorithm>
#include <cstdlib>

// Keeps the open libraries in one list and, beside it, a tree of placeholders for textures that
// are asked for or still held though no open library has them. A lookup tries the libraries first
// and falls back to that tree. Closing a library or deleting from it moves textures in use into
// the tree. Opening a library or importing an image puts the waiting placeholder object into the
// library, so pointers held elsewhere stay valid. Reference counts decide the way: one is the
// library folder's own, two or more mean that something else holds the texture.
IMPLEMENT_DYNAMIC(CTexturesLibsContainer, CObject)

namespace
{
// Not owned. The constructor sets it, and the destructor clears it only while it still points to
// the object that is going.
CTexturesLibsContainer* g_pInstance = nullptr;

constexpr unsigned kIdStandardName = 4700;
constexpr unsigned kIdExtension = 4701;
constexpr unsigned kIdSameName = 4702;
constexpr unsigned kIdStandardByHand = 4703;
constexpr unsigned kIdOpenFailed = 4704;
constexpr unsigned kIdCreateFailed = 4706;
constexpr unsigned kIdNewLibraryName = 4708;
constexpr unsigned kIdLibraryInUse = 4709;
constexpr unsigned kIdFolderInUse = 4710;
constexpr unsigned kIdTextureInUse = 4711;
constexpr unsigned kIdSaveFailed = 4712;
constexpr unsigned kIdFilter = 4713;
constexpr unsigned kIdAskSave = 4714;
constexpr unsigned kIdTextureNameUsed = 4715;
constexpr unsigned kIdFolderNameUsed = 4716;
constexpr unsigned kIdLibraryNameUsed = 4717;
constexpr unsigned kIdInvalidName = 4719;
constexpr unsigned kIdNameConflict = 4720;
// The highest number NewLibrary tries, so the candidates run from the bare base name, then 2, up
// to 24.
constexpr int kMaxNewLibraries = 24;

const char* const kSameNameText = "Library with the same name has already been opened";
const char* const kCreateFailedText = "Unable to create Texture Library";

// Used both to build the path of the standard library and to recognise its title in OpenLibrary,
// so both must keep taking the name from here.
CString StandardName()
{
    return LoadResStringOr(kIdStandardName, "Standard");
}

CString TempFolder()
{
    // An unset and an empty TMPDIR are treated alike.
    const char* const tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? CString(tmp) : CString("/tmp");
}

// Removes the empty folders below `folder` (not `folder` itself), deepest first.
void PruneEmptyBelow(CTexturesFolder* folder)
{
    // A copy, because RemoveFolder changes the folder's own list while the loop runs.
    const std::vector<CTexturesFolder*> folders = folder->GetFolders();
    for (CTexturesFolder* sub : folders)
    {
        // Going down first lets a folder that held only empty folders count as empty itself: in
        // A/B/C without textures, C goes, then B, then A.
        PruneEmptyBelow(sub);
        if (sub->GetFolders().empty() && sub->GetTextures().empty())
        {
            folder->RemoveFolder(sub);
            delete sub;
        }
    }
}

// Refused means a message was shown and the rename fails, Unchanged means success with nothing to
// do, and Go means the caller makes its own last check and then renames.
enum class ERename
{
    Refused,
    Unchanged,
    Go
};

// The steps a new name of a texture or folder passes before the look in the missing tree:
// trimmed, well formed, and free among the other entries of `folder`.
ERename CheckNewName(const CString& newName, const CString& current,
                     const CTexturesFolder& folder, CString& name)
{
    // Callers must go on with this trimmed name, not with the text they passed in.
    name = newName;
    name.Trim();
    // A slash separates the parts of a full path, so a name holding one could not be found again
    // by FindLibraryTexture.
    if (name.IsEmpty() || name.FindOneOf("/\\\"") >= 0)
    {
        ShowTextureMessage(kIdInvalidName, "Invalid name format", MB_OK);
        return ERename::Refused;
    }
    // Tested before IsNameFree, which gets only the name and cannot tell that the entry found is
    // the one being renamed. Typing " Oak " for "Oak" thus ends here without a message.
    if (name == current)
        return ERename::Unchanged;
    if (!folder.IsNameFree(name))
    {
        ShowTextureMessage(kIdNameConflict,
                           "The specified name conlicts with one or more existing objects.\n"
                           "Unable to rename object. ",
                           MB_OK);
        return ERename::Refused;
    }
    return ERename::Go;
}
} // namespace

CTexturesLibsContainer::CTexturesLibsContainer(ITexturesLibsContainerSettingsStorage* settings,
                                               ITexturesLibsContainerListener* listener)
    : m_pSettings(settings), m_pListener(listener), m_strTempFolder(TempFolder()),
      m_pMissingRoot(std::make_unique<CTexturesFolder>(this, CString()))
{
    // The container holds a reference to each built-in texture for its whole life; the destructor
    // gives both back.
    m_pPlaceholder = new CTextureResource(CTextureResource::kPlaceholderId);
    m_pPlaceholder->AddRef();
    m_pSecond = new CTextureResource(CTextureResource::kSecondId);
    m_pSecond->AddRef();
    g_pInstance = this;
}

CTexturesLibsContainer::~CTexturesLibsContainer()
{
    // Libraries are deleted without the questions of CloseLibrary, so a caller that wants unsaved
    // changes asked about runs AskSaveAll before this.
    for (CTexturesLib* library : m_libraries)
        delete library;
    m_libraries.clear();
    m_pPlaceholder->Release();
    m_pSecond->Release();
    // The tree does not hold its placeholders: those still held live on without a folder.
    m_pMissingRoot->DetachPlaceholders();
    m_pMissingRoot.reset();
    // A container made later may have taken the place already, and it must stay registered.
    if (g_pInstance == this)
        g_pInstance = nullptr;
}

CTexturesLibsContainer* CTexturesLibsContainer::GetInstance()
{
    return g_pInstance;
}

CTexture* CTexturesLibsContainer::GetPlaceholderTexture() const
{
    // Lent: no reference is added for the caller.
    return m_pPlaceholder;
}

CTexture* CTexturesLibsContainer::GetSecondTexture() const
{
    return m_pSecond;
}

void CTexturesLibsContainer::LoadLibraries(const CString& programFolder)
{
    CString standard = programFolder;
    // "/opt/app" becomes "/opt/app/" before the file name is added. An empty folder gets no
    // separator, since that would turn a relative path into one from the root.
    if (!standard.IsEmpty() && !IsPathSeparator(standard[standard.GetLength() - 1]))
        standard += "/";
    standard += StandardName() + LoadResStringOr(kIdExtension, ".txl");
    // Opened first, as read-only and with the standard flag, without which OpenLibrary would
    // refuse the name. The list is not stored yet, because the stored entries have still to be
    // read.
    OpenLibrary(standard, true, true, false);
    if (m_pSettings)
    {
        // Storing is off here too, so SetLibraries does not replace the list while this loop walks
        // it.
        for (const TTexturesLibEntry& entry : m_pSettings->GetLibraries())
            OpenLibrary(entry.path, entry.readOnly, false, false);
    }
    // Written once at the end from the libraries that did open, so an entry that failed leaves the
    // stored list.
    StoreLibrariesList();
}

CTexturesLib* CTexturesLibsContainer::FindLibrary(const CString& name) const
{
    // OpenLibrary, NewLibrary and SaveLibraryAs ask here before a name is taken, so the search can
    // end at the first match.
    for (CTexturesLib* library : m_libraries)
    {
        if (library->GetName() == name)
            return library;
    }
    return nullptr;
}

CTexture* CTexturesLibsContainer::FindLibraryTexture(const CString& path)
{
    // The part before the first slash names the library: "Wood/Oak/Light" is looked up as
    // "Oak/Light" in the library "Wood". A path without a slash names no texture.
    const int slash = path.Find('/');
    if (slash < 0)
        return nullptr;
    CTexturesLib* const library = FindLibrary(path.Left(slash));
    return library ? library->FindByPath(path.Mid(slash + 1), false) : nullptr;
}

CTexture* CTexturesLibsContainer::FindTexture(const CString& path)
{
    if (CTexture* texture = FindLibraryTexture(path))
        return texture;
    // The whole path goes in, library name included, so the top folders of the missing tree bear
    // library names. OpenLibrary and CloseLibrary rely on that when they look for them.
    return m_pMissingRoot->FindByPath(path, true);
}

CTexturesLib* CTexturesLibsContainer::OpenLibrary(const CString& path, bool readOnly,
                                                  bool standard, bool store)
{
    const CString title = LibraryTitle(path);
    // The title is the first part of every texture path, so two files with the same title cannot
    // be open together even from different folders. This is settled before the file is read.
    if (FindLibrary(title))
    {
        ShowTextureMessage(kIdSameName, kSameNameText, MB_OK);
        return nullptr;
    }
    // Only LoadLibraries passes the standard flag in this file; a stored or chosen file bearing
    // that name is turned away.
    if (title == StandardName() && !standard)
    {
        ShowTextureMessage(kIdStandardByHand, "Cannot open Standard Texture Library manually",
                           MB_OK);
        return nullptr;
    }
    CTexturesLib* const library = CTexturesLib::Open(this, path, standard, readOnly, true);
    if (!library)
    {
        ShowTextureMessage(kIdOpenFailed, "Unable to open Texture Library %s", MB_OK, path);
        return nullptr;
    }
    // Finds the placeholders that wait under this library's name, left by earlier lookups or by
    // closing it while in use.
    if (CTexturesFolder* missing = m_pMissingRoot->FindFolder(library->GetName()))
    {
        ResolveMissing(library, missing);
        if (m_pListener)
            m_pListener->OnTexturesResolved();
    }
    m_libraries.push_back(library);
    if (store)
        StoreLibrariesList();
    return library;
}

void CTexturesLibsContainer::ResolveMissing(CTexturesFolder* libraryFolder,
                                            CTexturesFolder* missingFolder)
{
    // Both trees are walked side by side by name, subfolders first. A library folder without a
    // counterpart is skipped with everything below it, and placeholders without a match stay where
    // they are.
    for (CTexturesFolder* sub : libraryFolder->GetFolders())
    {
        if (CTexturesFolder* missingSub = missingFolder->FindFolder(sub->GetName()))
            ResolveMissing(sub, missingSub);
    }
    // A copy, because ReplaceTexture changes the folder's list during the loop.
    const std::vector<CTexture*> textures = libraryFolder->GetTextures();
    for (CTexture* texture : textures)
    {
        CTexture* const placeholder = missingFolder->FindTexture(texture->GetName());
        if (!placeholder)
            continue;
        // The library folder's reference moves by hand: this AddRef gives it to the placeholder,
        // and the Release at the end takes it from the loaded object. That Release must stay last,
        // since TakeOver still reads the loaded object.
        placeholder->AddRef();
        libraryFolder->ReplaceTexture(texture, placeholder);
        placeholder->TakeOver(*texture);
        // Without this the object would be listed in both trees.
        missingFolder->RemoveTexture(placeholder);
        texture->Release();
    }
    // Pruned only at the top, once: a folder pruned inside the recursion would be gone while
    // its parent's loop still walks it.
    if (!missingFolder->GetParent() || missingFolder->GetParent() == m_pMissingRoot.get())
    {
        // This call spares missingFolder itself, so PruneIfEmpty follows. That one may remove the
        // folder, which is why nothing uses it afterwards.
        PruneEmptyBelow(missingFolder);
        missingFolder->PruneIfEmpty();
    }
}

CTexturesLib* CTexturesLibsContainer::NewLibrary()
{
    const CString base = LoadResStringOr(kIdNewLibraryName, "NewLibrary");
    CString name;
    // Stops at the first free name: with "NewLibrary" and "NewLibrary2" open it yields
    // "NewLibrary3". If all 24 are taken the name stays empty and the user gets the same message
    // as for a failed creation.
    for (int n = 1; n <= kMaxNewLibraries && name.IsEmpty(); ++n)
    {
        CString candidate = base;
        if (n > 1)
            candidate.AppendFormat("%d", n);
        if (!FindLibrary(candidate))
            name = candidate;
    }
    CTexturesLib* const library = name.IsEmpty() ? nullptr : CTexturesLib::CreateNew(this, name);
    if (!library)
    {
        ShowTextureMessage(kIdCreateFailed, kCreateFailedText, MB_OK);
        return nullptr;
    }
    // The stored list is not written here, because it leaves out libraries without a file;
    // SaveLibraryAs writes it once there is one.
    m_libraries.push_back(library);
    return library;
}

bool CTexturesLibsContainer::CloseLibrary(CTexturesLib* library)
{
    // Also turns away a library that is not in the list. Saving comes before the question about
    // use, so answering No to the latter leaves the library open but already saved.
    if (!AskSaveLibrary(library))
        return false;
    if (library->HasTexturesInUse())
    {
        if (ShowTextureMessage(kIdLibraryInUse,
                               "Texture Library %s is in use by some components.\nClose anyway?",
                               MB_YESNO | MB_ICONQUESTION, library->GetName()) != IDYES)
            return false;
        // The folder can exist while the library is open, made by a lookup of a path the library
        // lacks. It is reused, so each library name has one place in the tree.
        CTexturesFolder* target = m_pMissingRoot->FindFolder(library->GetName());
        if (!target)
        {
            target = new CTexturesFolder(this, library->GetName());
            m_pMissingRoot->AddFolder(target);
        }
        // Has to happen before the delete below, so that textures held elsewhere are no longer
        // among those the library takes with it.
        MoveUsedToMissing(library, target);
        if (m_pListener)
            m_pListener->OnTexturesLost();
    }
    // AskSaveLibrary has already refused a library that is not in the list, so there is an element
    // to erase.
    m_libraries.erase(std::find(m_libraries.begin(), m_libraries.end(), library));
    delete library;
    StoreLibrariesList();
    return true;
}

void CTexturesLibsContainer::MoveUsedToMissing(CTexturesFolder* folder, CTexturesFolder* target)
{
    const std::vector<CTexture*> textures = folder->GetTextures();
    // Backwards, because removing an entry shifts those behind it and the indexes come from the
    // copy. With A, B, C and both A and C in use, C goes at 2 and A is still at 0; forwards, C
    // would have slid to 1.
    for (int i = static_cast<int>(textures.size()) - 1; i >= 0; --i)
    {
        CTexture* const texture = textures[static_cast<std::size_t>(i)];
        // A count of one is the folder's own reference; such a texture stays behind and goes with
        // the folder.
        if (texture->GetRefCount() < 2)
            continue;
        folder->RemoveTextureAt(i);
        texture->MarkMissing();
        // Gives back the folder's reference. The count was at least two, so the object lives on,
        // and the missing tree takes no reference of its own.
        texture->Release();
        target->AddTexture(texture);
        texture->SetFolder(target);
    }
    for (CTexturesFolder* sub : folder->GetFolders())
    {
        // Skipped so that the missing tree gets no folders without placeholders.
        if (!sub->HasTexturesInUse())
            continue;
        CTexturesFolder* subTarget = target->FindFolder(sub->GetName());
        if (!subTarget)
        {
            subTarget = new CTexturesFolder(this, sub->GetName());
            target->AddFolder(subTarget);
        }
        MoveUsedToMissing(sub, subTarget);
    }
}

bool CTexturesLibsContainer::AskSaveLibrary(CTexturesLib* library)
{
    // Compares the pointer only, before anything reads through it. A library closed since
    // AskSaveAll made its copy is therefore refused without being touched.
    if (std::find(m_libraries.begin(), m_libraries.end(), library) == m_libraries.end())
        return false;
    if (!library->IsModified())
        return true;
    const int answer = ShowTextureMessage(
        kIdAskSave,
        "Texture Library %s was modified. Do you want to save it before closing?",
        MB_YESNOCANCEL | MB_ICONQUESTION, library->GetName());
    if (answer == IDCANCEL)
        return false;
    // True means that closing may go on, not that anything was saved. Cancel and a failed save
    // both give false.
    if (answer == IDNO)
        return true;
    return SaveLibrary(library);
}

bool CTexturesLibsContainer::AskSaveAll()
{
    // A copy: saving does not change the list, but a listener might.
    const std::vector<CTexturesLib*> libraries = m_libraries;
    // Stops at the first false, so one Cancel ends the questions, while libraries saved before it
    // stay saved. With no library open the answer is true.
    return std::all_of(libraries.begin(), libraries.end(),
                       [this](CTexturesLib* library) { return AskSaveLibrary(library); });
}

bool CTexturesLibsContainer::SaveLibrary(CTexturesLib* library)
{
    CString path;
    // A library that has a file is written there without asking; a new one gets its file, and with
    // it its name, through SaveLibraryAs. Cancelling the file dialog counts as not saved, which
    // also stops a close.
    if (library->GetFilePath(path))
        return library->Save();
    const CString filter = LoadResStringOr(kIdFilter, "Texture Libraries (*.txl)|*.txl||");
    CFileDialog dialog(FALSE, "txl", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter);
    if (dialog.DoModal() != IDOK)
        return false;
    return SaveLibraryAs(library, dialog.GetPathName());
}

bool CTexturesLibsContainer::SaveLibraryAs(CTexturesLib* library, const CString& path)
{
    const CString title = LibraryTitle(path);
    if (title.IsEmpty())
    {
        ShowTextureMessage(kIdSaveFailed, "Unable to save this Texture Library", MB_OK);
        return false;
    }
    if (FindLibrary(title))
    {
        ShowTextureMessage(kIdSameName, kSameNameText, MB_OK);
        return false;
    }
    // Taking a title that placeholders wait under would let a texture of this library and a
    // placeholder answer to the same full path.
    if (m_pMissingRoot->FindFolder(title))
    {
        ShowTextureMessage(kIdLibraryNameUsed,
                           "Texture library with name %s are used by some components.", MB_OK,
                           title);
        return false;
    }
    if (!library->SaveAs(path))
        return false;
    StoreLibrariesList();
    // The library's name comes from its file, so the full paths of all its textures have changed.
    if (m_pListener)
        m_pListener->OnTextureNamesChanged();
    return true;
}

void CTexturesLibsContainer::StoreLibrariesList()
{
    if (!m_pSettings)
        return;
    std::vector<TTexturesLibEntry> list;
    for (const CTexturesLib* library : m_libraries)
    {
        CString path;
        // The standard library is opened by LoadLibraries itself, and one without a file could not
        // be opened again, so neither is stored.
        if (!library->IsStandard() && library->GetFilePath(path))
            list.push_back({path, library->IsReadOnly()});
    }
    m_pSettings->SetLibraries(list);
}

CTexture* CTexturesLibsContainer::AddTextureFromFile(CTexturesFolder* folder, const CString& path)
{
    if (!folder || !folder->GetLibrary())
        return nullptr;
    CTexture* const texture = folder->GetLibrary()->ImportImage(folder, path);
    if (!texture)
        return nullptr;
    // If something already waits for this path, its object must become the texture. Callers
    // therefore have to use the returned pointer, which may not be the object just imported.
    CTexture* const placeholder = FindMirrorTexture(m_pMissingRoot.get(), texture);
    if (!placeholder)
        return texture;
    // Taken before the placeholder goes into the library, since the missing folder is still needed
    // to remove it from.
    CTexturesFolder* const missingFolder = placeholder->GetFolder();
    placeholder->AddRef();
    folder->ReplaceTexture(texture, placeholder);
    placeholder->TakeOver(*texture);
    missingFolder->RemoveTexture(placeholder);
    missingFolder->PruneIfEmpty();
    texture->Release();
    if (m_pListener)
        m_pListener->OnTexturesResolved();
    return placeholder;
}

CTexturesFolder* CTexturesLibsContainer::MirrorFolder(CTexturesFolder* root,
                                                      const CTexturesFolder* folder, bool create)
{
    // Climbs to the library's own folder, which has no parent and is mapped below `root`, then
    // comes back down by name. For Oak in the library Wood it finds or makes Wood under `root`,
    // then Oak under that.
    CTexturesFolder* const parent =
        folder->GetParent() ? MirrorFolder(root, folder->GetParent(), create) : root;
    // Happens only without `create`: one lacking level makes the whole mirror null.
    if (!parent)
        return nullptr;
    CTexturesFolder* mirror = parent->FindFolder(folder->GetName());
    if (!mirror && create)
    {
        mirror = new CTexturesFolder(root->GetContainer(), folder->GetName());
        parent->AddFolder(mirror);
    }
    return mirror;
}

CTexture* CTexturesLibsContainer::FindMirrorTexture(CTexturesFolder* root, const CTexture* texture)
{
    if (!texture->GetFolder())
        return nullptr;
    CTexturesFolder* const mirror = MirrorFolder(root, texture->GetFolder(), false);
    return mirror ? mirror->FindTexture(texture->GetName()) : nullptr;
}

bool CTexturesLibsContainer::DeleteTexture(CTexture* texture)
{
    CTexturesLib* const library = texture ? texture->GetLibrary() : nullptr;
    if (!library || library->IsReadOnly() || texture->IsMissing())
        return false;
    CTexturesFolder* const folder = texture->GetFolder();
    // Only the folder holds it, so once the library has let it go this Release gives up the last
    // reference, and the caller's pointer must not be used again.
    if (texture->GetRefCount() < 2)
    {
        if (!library->DeleteTexture(folder, texture))
            return false;
        texture->Release();
        return true;
    }
    if (ShowTextureMessage(kIdTextureInUse,
                           "Textures %s in use by some components.\nRemove it anyway?",
                           MB_YESNO | MB_ICONQUESTION, texture->GetFullName()) != IDYES)
        return false;
    // Done before the mirror is made, so a refusal by the library leaves no new folder in the
    // missing tree.
    if (!library->DeleteTexture(folder, texture))
        return false;
    // With `create` set the result is not null, so it is used untested below. The reference is
    // then handed over as in MoveUsedToMissing.
    CTexturesFolder* const mirror = MirrorFolder(m_pMissingRoot.get(), folder, true);
    texture->MarkMissing();
    texture->Release();
    mirror->AddTexture(texture);
    texture->SetFolder(mirror);
    if (m_pListener)
        m_pListener->OnTexturesLost();
    return true;
}

bool CTexturesLibsContainer::DeleteFolder(CTexturesFolder* folder)
{
    CTexturesLib* const library = folder ? folder->GetLibrary() : nullptr;
    CTexturesFolder* const parent = folder ? folder->GetParent() : nullptr;
    // A folder without a parent is a library itself, which goes through CloseLibrary.
    if (!library || !parent || library->IsReadOnly())
        return false;
    // Remembered now, because after the move nothing in the folder is in use any more and the
    // listener must still be told at the end.
    const bool inUse = folder->HasTexturesInUse();
    if (inUse)
    {
        if (ShowTextureMessage(
                kIdFolderInUse,
                "Textures in folder %s are in use by some components.\nRemove it anyway?",
                MB_YESNO | MB_ICONQUESTION, folder->GetPath()) != IDYES)
            return false;
        MoveUsedToMissing(folder, MirrorFolder(m_pMissingRoot.get(), folder, true));
    }
    if (!library->DeleteFolder(parent, folder))
        return false;
    // Frees the folder, so callers that need its parent have to read it beforehand.
    delete folder;
    if (inUse && m_pListener)
        m_pListener->OnTexturesLost();
    return true;
}

bool CTexturesLibsContainer::RenameTexture(CTexture* texture, const CString& newName)
{
    CTexturesLib* const library = texture ? texture->GetLibrary() : nullptr;
    if (!library || library->IsReadOnly() || texture->IsMissing())
        return false;
    CTexturesFolder* const folder = texture->GetFolder();
    CString name;
    const ERename check = CheckNewName(newName, texture->GetName(), *folder, name);
    // An unchanged name is reported as success, but the library is not marked modified and the
    // listener is not called.
    if (check != ERename::Go)
        return check == ERename::Unchanged;
    CTexturesFolder* const mirror = MirrorFolder(m_pMissingRoot.get(), folder, false);
    // A placeholder with the new name would share its full path with the renamed texture: Oak in
    // Wood cannot become Ash while something still holds a missing Wood/Ash.
    if (mirror && mirror->FindTexture(name))
    {
        ShowTextureMessage(kIdTextureNameUsed, "Texture with name %s is used by some components.",
                           MB_OK, name);
        return false;
    }
    texture->SetName(name);
    library->SetModified();
    if (m_pListener)
        m_pListener->OnTextureNamesChanged();
    return true;
}

bool CTexturesLibsContainer::RenameFolder(CTexturesFolder* folder, const CString& newName)
{
    CTexturesLib* const library = folder ? folder->GetLibrary() : nullptr;
    CTexturesFolder* const parent = folder ? folder->GetParent() : nullptr;
    // A library's root takes its name from its file: it changes only through Save As.
    if (!library || !parent || library->IsReadOnly())
        return false;
    CString name;
    const ERename check = CheckNewName(newName, folder->GetName(), *parent, name);
    if (check != ERename::Go)
        return check == ERename::Unchanged;
    // The mirror of the parent is searched, since the new name has to be free among the folder's
    // siblings. Without a mirror no placeholder can be in the way.
    CTexturesFolder* const mirror = MirrorFolder(m_pMissingRoot.get(), parent, false);
    if (mirror && mirror->FindFolder(name))
    {
        ShowTextureMessage(kIdFolderNameUsed,
                           "Texture(s) from folder with name %s are used by some components.",
                           MB_OK, name);
        return false;
    }
    folder->SetName(name);
    library->SetModified();
    if (m_pListener)
        m_pListener->OnTextureNamesChanged();
    return true;
}

bool CTexturesLibsContainer::SetTextureMapping(CTexture* texture, bool stretch, double scale)
{
    CTexturesLib* const library = texture ? texture->GetLibrary() : nullptr;
    if (!library || library->IsReadOnly() || !library->SetTextureMapping(texture, stretch, scale))
        return false;
    // With a count of one only the library folder holds the texture, so no user of it needs to
    // hear of the change.
    if (texture->GetRefCount() > 1 && m_pListener)
        m_pListener->OnTextureMappingChanged();
    library->SetModified();
    return true;
}

void CTexturesLibsContainer::DeleteGLTextures()
{
    m_pPlaceholder->FreeImage();
    m_pSecond->FreeImage();
    for (CTexturesLib* library : m_libraries)
        library->FreeImages();
}

void CTexturesLibsContainer::CreateGLTexturesOfContext()
{
    m_pPlaceholder->Upload();
    m_pSecond->Upload();
    // One list takes the textures of all libraries before any upload starts.
    std::vector<CTexture*> textures;
    for (CTexturesLib* library : m_libraries)
        library->CollectTextures(textures);
    for (CTexture* texture : textures)
        texture->Upload();
}

void CTexturesLibsContainer::DeleteGLTexturesOfContext()
{
    // OpenGL deletes objects of the current context, so it has to be current here. The decoded
    // images are not freed, unlike in DeleteGLTextures.
    m_pPlaceholder->DeleteContextTexture();
    m_pSecond->DeleteContextTexture();
    for (CTexturesLib* library : m_libraries)
        library->DeleteContextTextures();
}
