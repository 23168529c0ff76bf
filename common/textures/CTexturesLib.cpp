// Opening, writing, importing into and compacting a textures library.
#include "common/textures/CTexturesLib.h"

#include "common/textures/CTexture.h"
#include "common/textures/CTexturesLibsContainer.h"
#include "common/textures/TextureMessages.h"

#include "foundation/PathUtils.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"
#include "platform/CFile.h"
#include "platform/CFileException.h"
#include "platform/CFileReplacement.h"
#include "platform/CMemFile.h"
#include "platform/IUiService.h"
#include "platform/image/BmpFile.h"
#include "platform/image/ImageImport.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <system_error>
#include <thread>
#include <unistd.h>

// Keeps a tree of textures and their encoded images in step across two files. Open reads the tree
// from the library file, checks its image ranges and, for a writable library, copies the whole
// file into a private working file; GetStorage picks the one images are read from. Edits change
// the tree, and imports append to the working file, until Save or SaveAs writes a new library file
// through WriteReplacing. The offsets in the textures and m_nDataStart describe the storage, not
// the file last saved, so code that swaps the storage must update them together.
IMPLEMENT_SERIAL(CTexturesLib, CTexturesFolder, VERSIONABLE_SCHEMA | 0)

namespace
{
constexpr unsigned kIdSharingViolation = 4705;
constexpr unsigned kIdSaveFailed = 4712;
constexpr unsigned kIdFolderFull = 4724;
constexpr const char* kSaveFailedText = "Unable to save this Texture Library";
// Size limit of the buffer CopyRange falls back on: 1 MiB, or less when less is left to copy.
constexpr std::size_t kCopyBlock = 1 << 20;

// HeldElsewhere is kept apart from Failed because Open may offer read-only access for the first,
// while the second makes it give up without a question.
enum class ELock
{
    Taken,
    HeldElsewhere,
    Failed
};

// The write lock a writable library holds on its file for as long as it is open: another
// program that wants to open the file for writing finds it taken. Open-file-description
// locks, so that two opens inside one process exclude each other too.
ELock LockForWriting(const CFile& file)
{
    // Zeroing matters beyond the two fields set below: l_start and l_len of 0 cover the file from
    // its start to its end however far it grows, and open-file-description locks require l_pid to
    // be 0.
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (::fcntl(file.m_hFile, F_OFD_SETLK, &lock) == 0)
        return ELock::Taken;
    // fcntl reports a conflicting lock as EAGAIN or EACCES; other errors say nothing about another
    // holder.
    return errno == EAGAIN || errno == EACCES ? ELock::HeldElsewhere : ELock::Failed;
}

// Closes a working file that is no longer used on a thread of its own: the file is unlinked,
// and its last close has the kernel free every block and cached page of it, which for a
// library of some size takes longer than the compaction that replaced it.
void CloseInBackground(std::unique_ptr<CFile> file)
{
    if (!file)
        return;
    // The thread gets a raw pointer, and `file` gives up ownership only once the thread exists. If
    // the std::thread constructor throws, `file` still owns the object and closes it; releasing
    // earlier would leak it then.
    CFile* const raw = file.get();
    try
    {
        std::thread([raw] { delete raw; }).detach();
        (void)file.release();
    }
    catch (const std::system_error&)
    {
        // No thread to be had: closed here, when `file` goes out of scope.
    }
}

// Copies [from, from + count) of source to the current position of target, which ends up
// after the copy. The kernel copies where it can (no trip through our memory); otherwise the
// bytes go through a buffer.
void CopyRange(CFile& source, std::uint64_t from, std::uint64_t count, CFile& target)
{
    // copy_file_range advances these two offsets itself and leaves the positions of both
    // descriptors alone. They therefore always say how far the copy has come, which lets the
    // buffered loop take over in the middle.
    auto in = static_cast<off_t>(from);
    auto out = static_cast<off_t>(target.GetPosition());
    bool kernel = true;
    while (count > 0 && kernel)
    {
        // One call is asked for at most 1 GiB and may copy less, so the loop goes by the count
        // returned. 2.5 GiB take at least three calls.
        const std::size_t chunk = static_cast<std::size_t>(std::min<std::uint64_t>(count, 1u << 30));
        const ssize_t copied = ::copy_file_range(source.m_hFile, &in, target.m_hFile, &out, chunk, 0);
        if (copied > 0)
        {
            count -= static_cast<std::uint64_t>(copied);
            continue;
        }
        // Zero bytes copied while some are still wanted means the source ended early; going on
        // would loop forever.
        if (copied == 0)
            throw CFileException(CFileException::endOfFile, 0, source.GetFilePath());
        // These four errors mean that the kernel cannot copy between this pair of files, for
        // instance across file systems, so the buffer is tried. Any other error is a real failure
        // and is thrown.
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP)
            CFileException::ThrowErrno(errno, target.GetFilePath());
        kernel = false;
    }
    // Needed even when the kernel copied everything, since its copy did not move the target's own
    // position. Compact reads that position to learn where the next run lands.
    target.Seek(out, CFile::begin);
    if (count == 0)
        return;
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(std::min<std::uint64_t>(count, kCopyBlock)));
    source.Seek(in, CFile::begin);
    while (count > 0)
    {
        const unsigned chunk = static_cast<unsigned>(std::min<std::uint64_t>(count, kCopyBlock));
        if (source.Read(buffer.data(), chunk) != chunk)
            throw CFileException(CFileException::endOfFile, 0, source.GetFilePath());
        target.Write(buffer.data(), chunk);
        count -= chunk;
    }
}

// Every texture's image lies inside the image area of the file read.
bool ImageRangesFit(const CTexturesFolder& root, std::int64_t dataStart, std::uint64_t length)
{
    // The order of the tests matters: start >= dataStart and end >= start together rule out a
    // negative end before it is cast to unsigned. With dataStart 1500 and a length of 9000, [1500,
    // 9000) passes, while [1400, 2000) and [8000, 9001) fail. A library without textures passes.
    std::vector<CTexture*> textures;
    root.CollectTextures(textures);
    return std::all_of(textures.begin(), textures.end(),
                       [&](const CTexture* t)
                       {
                           return t->GetImageStart() >= dataStart &&
                                  t->GetImageEnd() >= t->GetImageStart() &&
                                  static_cast<std::uint64_t>(t->GetImageEnd()) <= length;
                       });
}
} // namespace

CString LibraryTitle(const CString& path)
{
    // Both pointers must point into the buffer of `path`, as their difference is the length of the
    // title. "/lib/Wood.txl" gives "Wood".
    const char* const name = FindFileName(path);
    const char* const extension = FindFileExtension(path);
    return CString(name, static_cast<int>(extension - name));
}

CString ImportBaseName(const CString& path)
{
    const std::string& text = path.str();
    const std::size_t slash = text.find_last_of("/\\");
    std::string name = slash == std::string::npos ? text : text.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    // A dot in first place is kept, so ".png" stays ".png" instead of becoming empty. Only the
    // last extension goes: "oak.dark.png" gives "oak.dark". A path that ends in a separator gives
    // an empty name, which ImportImage refuses.
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    std::replace(name.begin(), name.end(), '"', '_');
    return CString(name);
}

CTexturesLib::CTexturesLib()
{
    // The root folder is its own library, so the folder->GetLibrary() != this checks accept the
    // root as well as folders below it.
    m_pLibrary = this;
}

// Empties both lists itself instead of leaving that to the base destructor, which runs only after
// the file members are gone. Clearing the lists keeps the base from deleting the same entries
// again.
CTexturesLib::~CTexturesLib()
{
    // The folders first: their textures may still read images while they go.
    for (CTexturesFolder* folder : m_folders)
        delete folder;
    m_folders.clear();
    for (CTexture* texture : m_textures)
    {
        // A count above 1 means that someone besides this folder holds the texture. It will
        // outlive the library, so it must drop its folder pointer before the folder's reference is
        // released.
        if (texture->GetRefCount() > 1)
            texture->SetFolder(nullptr);
        texture->Release();
    }
    m_textures.clear();
    m_pWorkingFile.reset();
    m_pLibraryFile.reset();
}

CTexturesLib* CTexturesLib::Open(CTexturesLibsContainer* container, const CString& path,
                                 bool standard, bool readOnly, bool askOnShare)
{
    auto file = std::make_unique<CFile>();
    if (readOnly)
    {
        if (!file->Open(path, CFile::modeRead | CFile::shareDenyNone))
            return nullptr;
    }
    else
    {
        if (!file->Open(path, CFile::modeReadWrite | CFile::shareDenyWrite))
            return nullptr;
        // The lock is taken before anything is read, so no other program that honours the lock can
        // be rewriting the file while its contents are loaded and copied.
        const ELock lock = LockForWriting(*file);
        if (lock == ELock::Failed)
            return nullptr;
        if (lock == ELock::HeldElsewhere)
        {
            if (!askOnShare ||
                ShowTextureMessage(kIdSharingViolation,
                                   "The file %s has already been opened for modification. Open "
                                   "as read-only?",
                                   MB_YESNO | MB_ICONQUESTION, path) != IDYES)
                return nullptr;
            // From here on the call behaves as if read-only had been asked for: the file is opened
            // again without write access or lock, and no working file is made below.
            readOnly = true;
            file = std::make_unique<CFile>();
            if (!file->Open(path, CFile::modeRead | CFile::shareDenyNone))
                return nullptr;
        }
    }
    const CString title = LibraryTitle(path);
    if (title.IsEmpty())
        return nullptr;

    std::unique_ptr<CTexturesLib> library;
    std::int64_t dataStart = 0;
    try
    {
        CArchive ar(file.get(), CArchive::load, 4096);
        // The container must be registered before the library is read, because Serialize reads it
        // as a reference back to an object the archive already knows.
        ar.MapObject(container);
        library.reset(static_cast<CTexturesLib*>(ar.ReadOwnedObject(RUNTIME_CLASS(CTexturesLib))));
        // The archive reads ahead in blocks of 4096 bytes, so the file position is usually past
        // the last byte it used. Flush moves it back over the unread rest, and only then does
        // GetPosition give the end of the archive, where the image area starts.
        ar.Flush();
        dataStart = static_cast<std::int64_t>(file->GetPosition());
        ar.Close();
        if (!library || library->m_pContainer != container)
            return nullptr;
        // Offsets are kept as int, hence the limit. Checking the ranges here turns a truncated or
        // damaged file away before a texture tries to read from it.
        if (dataStart > INT_MAX || !ImageRangesFit(*library, dataStart, file->GetLength()))
            return nullptr;
    }
    catch (const CException&)
    {
        return nullptr;
    }
    if (!readOnly)
    {
        // The working file is a copy of the whole file, archive included, so the offsets just read
        // hold in it unchanged.
        library->m_pWorkingFile = CreateWorkingFile(container ? container->GetTempFolder()
                                                              : CString("/tmp"));
        if (!library->m_pWorkingFile || !CopyFileContents(*file, *library->m_pWorkingFile))
            return nullptr;
    }
    // Members are set last, when nothing can fail any more. The name comes from the path, so a
    // renamed file shows its new name.
    library->m_pLibraryFile = std::move(file);
    library->m_nDataStart = static_cast<int>(dataStart);
    library->m_strName = title;
    library->m_pContainer = container;
    library->m_pLibrary = library.get();
    library->m_pParent = nullptr;
    library->m_bReadOnly = readOnly;
    library->m_bStandard = standard;
    library->m_bModified = false;
    return library.release();
}

CTexturesLib* CTexturesLib::CreateNew(CTexturesLibsContainer* container, const CString& name)
{
    auto library = std::make_unique<CTexturesLib>();
    // The working file starts empty and m_nDataStart stays 0, so the first image goes to offset 0.
    // Without a library file Save returns false; SaveAs gives the library its first one.
    library->m_pWorkingFile =
        CreateWorkingFile(container ? container->GetTempFolder() : CString("/tmp"));
    if (!library->m_pWorkingFile)
        return nullptr;
    library->m_strName = name;
    library->m_pContainer = container;
    library->m_bModified = true;
    return library.release();
}

std::unique_ptr<CFile> CTexturesLib::CreateWorkingFile(const CString& folder)
{
    std::string pattern = folder.str();
    if (pattern.empty())
        pattern = "/tmp";
    if (pattern.back() != '/')
        pattern += '/';
    pattern += "~texlibXXXXXX";
    // mkstemp replaces the six X's in place with a unique name, so `pattern` must be a writable
    // buffer and holds the real path afterwards.
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return nullptr;
    auto file = std::make_unique<CFile>();
    // Opened by name before the name is removed below. From then on this CFile holds the only
    // descriptor, and closing it frees the file.
    const bool opened = file->Open(pattern.c_str(), CFile::modeReadWrite);
    ::unlink(pattern.c_str());
    ::close(fd);
    if (!opened)
        return nullptr;
    return file;
}

bool CTexturesLib::CopyFileContents(CFile& source, CFile& target)
{
    try
    {
        // Cutting the target first keeps old bytes from remaining behind a shorter source.
        target.SetLength(0);
        target.SeekToBegin();
        CopyRange(source, 0, source.GetLength(), target);
        return true;
    }
    catch (const CException&)
    {
        return false;
    }
}

CFile* CTexturesLib::GetStorage() const
{
    // A read-only library has no working file and reads straight from the library file. A writable
    // one must read from the working file, because imports and Compact change offsets there and
    // not in the library file.
    return m_bReadOnly ? m_pLibraryFile.get() : m_pWorkingFile.get();
}

std::uint64_t CTexturesLib::GetStorageLength() const
{
    const CFile* const storage = GetStorage();
    return storage ? storage->GetLength() : 0;
}

bool CTexturesLib::ReadImageBytes(int start, int end, std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    CFile* const storage = GetStorage();
    // The sign and order of the offsets are checked before the cast to unsigned. An empty range
    // (start equal to end) inside the file succeeds with no bytes.
    if (!storage || start < 0 || end < start || static_cast<std::uint64_t>(end) > storage->GetLength())
        return false;
    bytes.resize(static_cast<std::size_t>(end - start));
    // This moves the position of the storage, so code that writes to the same file must seek
    // first, as ImportImage does with SeekToEnd.
    storage->Seek(start, CFile::begin);
    if (storage->Read(bytes.data(), static_cast<unsigned>(bytes.size())) != bytes.size())
        throw CFileException(CFileException::endOfFile, 0, storage->GetFilePath());
    return true;
}

void CTexturesLib::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        // WriteTo has registered the container with the archive, so this stores a reference back
        // to it and not the container itself.
        ar.WriteObject(m_pContainer);
    }
    else
    {
        m_pContainer = static_cast<CTexturesLibsContainer*>(
            ar.ReadReferenceBack(RUNTIME_CLASS(CTexturesLibsContainer)));
        // Set before the contents are read, so that entries attached to this folder can take the
        // library and container from it.
        m_pLibrary = this;
        m_pParent = nullptr;
    }
    SerializeContents(ar);
}

// Writes the archive twice. The first pass only measures it, the second stores each offset moved
// by the shift. This relies on the archive being equally long both times, so the stored form of an
// offset must not vary in size with its value.
bool CTexturesLib::WriteTo(CFile& target)
{
    CFile* const storage = GetStorage();
    if (!storage)
        return false;
    try
    {
        // First into memory, to learn how long the archive is and so where the images go.
        CMemFile memory(1024);
        {
            m_nStoreShift = 0;
            CArchive ar(&memory, CArchive::store, 4096);
            ar.MapObject(m_pContainer);
            ar.WriteObject(this);
            ar.Close();
        }
        const std::int64_t archiveLength = static_cast<std::int64_t>(memory.GetLength());
        const std::uint64_t storageLength = storage->GetLength();
        // The first test keeps the unsigned subtraction in the second from wrapping. The second
        // keeps the new file's length, and with it every shifted offset, within an int.
        if (storageLength < static_cast<std::uint64_t>(m_nDataStart) ||
            archiveLength + static_cast<std::int64_t>(storageLength - m_nDataStart) > INT_MAX)
            return false;
        // With m_nDataStart 1500 and a new archive of 1700 bytes the shift is 200, and an image at
        // 2000 is written as 2200. After Compact m_nDataStart is 0 and the shift is the full 1700.
        m_nStoreShift = archiveLength - m_nDataStart;
        target.SetLength(0);
        target.SeekToBegin();
        {
            CArchive ar(&target, CArchive::store, 4096);
            ar.MapObject(m_pContainer);
            ar.WriteObject(this);
            ar.Close();
        }
        m_nStoreShift = 0;
        target.Seek(archiveLength, CFile::begin);
        // The image area is copied as one block, gaps included, which is why a single shift is
        // right for all textures. The offsets in memory stay as they are and go on describing the
        // storage.
        CopyRange(*storage, static_cast<std::uint64_t>(m_nDataStart),
                  storageLength - static_cast<std::uint64_t>(m_nDataStart), target);
        return true;
    }
    catch (const CException&)
    {
        // The shift must not outlive the write, since textures add it whenever they are stored.
        m_nStoreShift = 0;
        return false;
    }
}

bool CTexturesLib::GetFilePath(CString& path) const
{
    if (!m_pLibraryFile)
        return false;
    path = m_pLibraryFile->GetFilePath();
    return true;
}

namespace
{
// A new file written beside `path` that takes its name only when complete: the library's new
// file, locked for writing from the start.
std::unique_ptr<CFile> WriteReplacing(const CString& path,
                                      const std::function<bool(CFile&)>& write)
{
    CFileReplacement replacement(path.str());
    if (!replacement.IsOpen())
        return nullptr;
    auto file = std::make_unique<CFile>();
    // The lock belongs to the open file and not to its name, so it lasts through the renaming in
    // Commit. Commit comes last, so a failed write leaves the file at `path` as it was.
    if (!file->Open(replacement.GetTemporaryPath().c_str(), CFile::modeReadWrite) ||
        LockForWriting(*file) != ELock::Taken || !write(*file) || !replacement.Commit())
        return nullptr;
    // The file was opened under its temporary name; Save and GetFilePath need the final one.
    file->SetFilePath(path);
    return file;
}
} // namespace

bool CTexturesLib::Save()
{
    if (m_bReadOnly || !m_bModified || !m_pLibraryFile)
        return false;
    std::unique_ptr<CFile> file =
        WriteReplacing(m_pLibraryFile->GetFilePath(), [this](CFile& f) { return WriteTo(f); });
    if (!file)
    {
        ShowTextureMessage(kIdSaveFailed, kSaveFailedText, MB_OK | MB_ICONERROR);
        return false;
    }
    // The new file is already locked when this assignment closes the old one, so the library is
    // never without a lock. The working file, its offsets and m_nDataStart stay untouched.
    m_pLibraryFile = std::move(file);
    m_bModified = false;
    return true;
}

bool CTexturesLib::SaveAs(const CString& path)
{
    const CString title = LibraryTitle(path);
    std::unique_ptr<CFile> working;
    std::unique_ptr<CFile> file;
    if (!title.IsEmpty())
    {
        if (m_bReadOnly)
        {
            // The library file as it stands, through a private copy that becomes the
            // working file.
            working = CreateWorkingFile(m_pContainer ? m_pContainer->GetTempFolder()
                                                     : CString("/tmp"));
            // A byte-for-byte copy, so the offsets and m_nDataStart read by Open hold for both the
            // working file and the new library file.
            if (working && CopyFileContents(*m_pLibraryFile, *working))
                file = WriteReplacing(path,
                                      [&working](CFile& f) { return CopyFileContents(*working, f); });
        }
        else
        {
            file = WriteReplacing(path, [this](CFile& f) { return WriteTo(f); });
        }
    }
    if (!file)
    {
        ShowTextureMessage(kIdSaveFailed, kSaveFailedText, MB_OK | MB_ICONERROR);
        return false;
    }
    // The members change only after the new file is complete; a failure above leaves the library
    // read-only and reading from its old file.
    if (m_bReadOnly)
    {
        m_pWorkingFile = std::move(working);
        m_bReadOnly = false;
    }
    m_pLibraryFile = std::move(file);
    m_strName = title;
    m_bModified = false;
    return true;
}

CString CTexturesLib::FreeName(const CTexturesFolder* folder, const CString& base)
{
    if (folder->IsNameFree(base))
        return base;
    // With "Wood" and "Wood2" taken the result is "Wood3". Numbering starts at 2, as the plain
    // name counts as the first.
    for (int suffix = 2; suffix <= kMaxNameSuffix; ++suffix)
    {
        CString name;
        name.Format("%s%d", base.GetString(), suffix);
        if (folder->IsNameFree(name))
            return name;
    }
    return CString();
}

bool CTexturesLib::CheckRoom(const CTexturesFolder* folder, bool isFolder) const
{
    const std::size_t count = isFolder ? folder->GetFolders().size() : folder->GetTextures().size();
    // A folder with 999 entries of the kind takes one more; one with 1000 is refused. Textures and
    // sub-folders are counted separately.
    if (count < static_cast<std::size_t>(kMaxEntries))
        return true;
    CString limit;
    limit.Format("%d", kMaxEntries);
    ShowTextureMessage(kIdFolderFull,
                       "A folder of a Texture Library holds at most %s textures and as many "
                       "sub-folders."
                       "\nCreate a new folder for more.",
                       MB_OK | MB_ICONERROR, limit);
    return false;
}

CTexture* CTexturesLib::ImportImage(CTexturesFolder* folder, const CString& path)
{
    // A read-only library has no working file and is refused here.
    if (!folder || folder->GetLibrary() != this || !m_pWorkingFile)
        return nullptr;
    const CString base = ImportBaseName(path);
    if (base.IsEmpty())
        return nullptr;
    const CString name = FreeName(folder, base);
    if (name.IsEmpty())
        return nullptr;
    if (!CheckRoom(folder, false))
        return nullptr;
    TDibImage image;
    if (!DecodeImageFile(path.str(), image))
        return nullptr;
    int width = 0;
    int height = 0;
    FitImportSize(image.width, image.height, kMaxImportSide, width, height);
    // Resampled only when the size really changes, so a picture that already fits keeps its exact
    // pixels.
    if (width != image.width || height != image.height)
        image = ResizeCubic(image, width, height);
    const std::string bytes = WriteBmp24(image);
    int start = 0;
    try
    {
        // Images are appended, never written over others. With 5000 bytes in the file, a bitmap of
        // 1000 gets [5000, 6000). The sum is checked against INT_MAX because both offsets are
        // ints.
        const std::uint64_t end = m_pWorkingFile->SeekToEnd();
        if (end + bytes.size() > static_cast<std::uint64_t>(INT_MAX))
            return nullptr;
        m_pWorkingFile->Write(bytes.data(), static_cast<unsigned>(bytes.size()));
        start = static_cast<int>(end);
    }
    catch (const CException&)
    {
        return nullptr;
    }
    // Created only after the bytes are written, so a file error leaves the tree unchanged. AddRef
    // makes the folder's one reference, as AddTexture adds none.
    auto* const texture = new CTexture(folder);
    texture->AddRef();
    texture->SetName(name);
    texture->SetImageRange(start, start + static_cast<int>(bytes.size()));
    folder->AddTexture(texture);
    m_bModified = true;
    return texture;
}

CTexturesFolder* CTexturesLib::NewFolder(CTexturesFolder* folder, const CString& baseName)
{
    if (!folder || folder->GetLibrary() != this || m_bReadOnly)
        return nullptr;
    const CString name = FreeName(folder, baseName);
    if (name.IsEmpty() || !CheckRoom(folder, true))
        return nullptr;
    auto* const created = new CTexturesFolder(m_pContainer, name);
    folder->AddFolder(created);
    m_bModified = true;
    return created;
}

bool CTexturesLib::DeleteTexture(CTexturesFolder* folder, CTexture* texture)
{
    if (!folder || m_bReadOnly || !folder->RemoveTexture(texture))
        return false;
    // The entry has left the tree before Compact runs, so its image no longer counts as used.
    m_bModified = true;
    Compact();
    return true;
}

bool CTexturesLib::DeleteFolder(CTexturesFolder* parent, CTexturesFolder* folder)
{
    if (!parent || m_bReadOnly || !parent->RemoveFolder(folder))
        return false;
    m_bModified = true;
    Compact();
    return true;
}

bool CTexturesLib::SetTextureMapping(CTexture* texture, bool stretch, double scale)
{
    if (!texture || !texture->SetMapping(stretch, scale))
        return false;
    m_bModified = true;
    return true;
}

void CTexturesLib::Compact()
{
    if (!m_pWorkingFile)
        return;
    std::vector<CTexture*> textures;
    // Only textures still in the tree are collected; bytes that belong to no other are what
    // compacting drops.
    CollectTextures(textures);
    std::int64_t used = 0;
    for (const CTexture* texture : textures)
        used += texture->GetImageEnd() - texture->GetImageStart();
    // The copied archive at the front of the working file is not image data and is left out of the
    // measure.
    const std::int64_t area =
        static_cast<std::int64_t>(m_pWorkingFile->GetLength()) - m_nDataStart;
    // With an area of 1000 bytes, 700 used (0.7) leads to a rebuild and 800 (0.8) does not. An
    // empty area returns before the division.
    if (area <= 0 || static_cast<double>(used) / static_cast<double>(area) >= 0.8)
        return;
    std::unique_ptr<CFile> compacted =
        CreateWorkingFile(m_pContainer ? m_pContainer->GetTempFolder() : CString("/tmp"));
    if (!compacted)
        return;
    // The old ranges serve twice: as the source of the copy, and to restore the textures after an
    // error, since the loop below changes them before all bytes are copied.
    std::vector<std::pair<int, int>> previous;
    previous.reserve(textures.size());
    for (const CTexture* texture : textures)
        previous.emplace_back(texture->GetImageStart(), texture->GetImageEnd());
    // In file order, so that images lying one after another are copied as one run (and bytes
    // that two textures share, once).
    std::vector<std::size_t> order(textures.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&previous](std::size_t a, std::size_t b)
                     { return previous[a].first < previous[b].first; });
    try
    {
        std::int64_t runStart = 0;
        std::int64_t runEnd = -1; // no run yet
        std::int64_t runTarget = 0;
        // Copies the pending run to the end of the new file; before the first run it does nothing.
        auto flush = [&]
        {
            if (runEnd < runStart)
                return;
            CopyRange(*m_pWorkingFile, static_cast<std::uint64_t>(runStart),
                      static_cast<std::uint64_t>(runEnd - runStart), *compacted);
        };
        for (const std::size_t i : order)
        {
            const auto [start, end] = previous[i];
            // Images [100, 200), [200, 300) and [500, 600): the second touches the run and extends
            // it to 300; the third lies past it, so 200 bytes are copied and a new run starts at
            // target 200. The new ranges are [0, 100), [100, 200) and [200, 300).
            if (runEnd < runStart || start > runEnd)
            {
                flush();
                // Must follow flush: only then does the position include the run before.
                runTarget = static_cast<std::int64_t>(compacted->GetPosition());
                runStart = start;
                runEnd = end;
            }
            else
            {
                // The maximum matters when an image lies inside the run already gathered, which
                // must not shrink it.
                runEnd = std::max<std::int64_t>(runEnd, end);
            }
            const std::int64_t newStart = runTarget + (start - runStart);
            textures[i]->SetImageRange(static_cast<int>(newStart),
                                       static_cast<int>(newStart + (end - start)));
        }
        // The loop copies a run only when the next one begins, so the last is still pending here.
        flush();
    }
    catch (const CException&)
    {
        // The offsets go back to the previous working file, which stays in use.
        for (std::size_t i = 0; i < textures.size(); ++i)
            textures[i]->SetImageRange(previous[i].first, previous[i].second);
        return;
    }
    std::unique_ptr<CFile> previousFile = std::move(m_pWorkingFile);
    m_pWorkingFile = std::move(compacted);
    // The new file has no archive in front, so its image area starts at 0. The library file keeps
    // its old layout until the next save.
    m_nDataStart = 0;
    CloseInBackground(std::move(previousFile));
}
