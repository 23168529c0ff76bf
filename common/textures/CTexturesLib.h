// CTexturesLib: one open textures library (.txl): the root folder of its tree, the library file
// (held open, with a write lock while the library may be changed) and, for a writable library,
// a private working file that holds a copy of the file, from which images are read and to which
// imported images are appended. The library file is rewritten only by Save and Save As.
//
// The file is the framework's archive of the library object (the container registered as
// object 1 and never written) followed by the image area: each texture's encoded bitmap at the
// absolute offsets its record names.
#pragma once

#include "common/textures/CTexturesFolder.h"

#include <cstdint>
#include <memory>
#include <vector>

class CFile;

class CTexturesLib : public CTexturesFolder
{
    DECLARE_SERIAL(CTexturesLib)

public:
    /// Imported pictures are stored with at most this many pixels on their longer side.
    static constexpr int kMaxImportSide = 400;
    /// Import and new-folder names: the base name, then base2 ... base98.
    static constexpr int kMaxNameSuffix = 98;

    CTexturesLib();
    ~CTexturesLib() override;

    /// Opens the library at `path`: null when it cannot be opened or read (no message, except
    /// the question whether to open it read-only when another program has it open for
    /// writing and `askOnShare` is set; No opens nothing).
    static CTexturesLib* Open(CTexturesLibsContainer* container, const CString& path,
                              bool standard, bool readOnly, bool askOnShare);
    /// A new, modified library without a file; null when no working file can be made.
    static CTexturesLib* CreateNew(CTexturesLibsContainer* container, const CString& name);

    /// Writes the library over its file; false when read-only, unmodified or without a file,
    /// and after a failure, which it reports.
    [[nodiscard]] bool Save();
    /// Writes the library to `path`, which becomes its file; false after a failure, which it
    /// reports. A read-only library becomes writable.
    [[nodiscard]] bool SaveAs(const CString& path);
    /// The archive and the image area into `target` (from its start). False on an error.
    [[nodiscard]] bool WriteTo(CFile& target);
    /// False when the library has no file yet.
    bool GetFilePath(CString& path) const;

    /// Imports the picture at `path` into `folder` as a new texture; null when it cannot be
    /// read, no name is left or the folder is full (reported).
    CTexture* ImportImage(CTexturesFolder* folder, const CString& path);
    /// A new folder in `folder` named `baseName` (or baseName2 ...); null when no name is
    /// left or the folder is full (reported).
    CTexturesFolder* NewFolder(CTexturesFolder* folder, const CString& baseName);
    /// Takes the texture out of the folder (releasing it is the caller's) and compacts.
    [[nodiscard]] bool DeleteTexture(CTexturesFolder* folder, CTexture* texture);
    /// Takes the folder out of its parent (deleting it is the caller's) and compacts.
    [[nodiscard]] bool DeleteFolder(CTexturesFolder* parent, CTexturesFolder* folder);
    /// The texture's SetMapping; a change marks the library modified.
    [[nodiscard]] bool SetTextureMapping(CTexture* texture, bool stretch, double scale);
    /// The bytes [start, end) of the storage images are read from; false for a range outside
    /// it. File errors throw CFileException.
    [[nodiscard]] bool ReadImageBytes(int start, int end, std::vector<std::uint8_t>& bytes);
    /// Rebuilds the working file with only the images still used, once less than 80 % of its
    /// image area is; a file error keeps the previous working file and offsets.
    void Compact();

    bool IsReadOnly() const { return m_bReadOnly; }
    bool IsStandard() const { return m_bStandard; }
    bool IsModified() const { return m_bModified; }
    void SetModified(bool modified = true) { m_bModified = modified; }
    int GetDataStart() const { return m_nDataStart; }
    /// What a texture adds to its offsets while it is being written (see WriteTo).
    std::int64_t GetStoreShift() const { return m_nStoreShift; }
    /// Length of the storage images are read from.
    std::uint64_t GetStorageLength() const;

    void Serialize(CArchive& ar) override;

    /// A new private file in `folder`, open for reading and writing, already unlinked (the
    /// system deletes it with the last descriptor). Null when it cannot be made.
    static std::unique_ptr<CFile> CreateWorkingFile(const CString& folder);
    /// Copies the whole source over the target; false on a file error.
    [[nodiscard]] static bool CopyFileContents(CFile& source, CFile& target);

private:
    CFile* GetStorage() const;
    /// Whether the folder may take one more entry of that kind; reports when not.
    bool CheckRoom(const CTexturesFolder* folder, bool isFolder) const;
    /// The first of base, base2 ... base98 free in the folder; empty when none is.
    static CString FreeName(const CTexturesFolder* folder, const CString& base);

    std::unique_ptr<CFile> m_pLibraryFile;
    std::unique_ptr<CFile> m_pWorkingFile;
    bool m_bReadOnly = false;
    bool m_bStandard = false;
    bool m_bModified = false;
    int m_nDataStart = 0;
    std::int64_t m_nStoreShift = 0;
};

/// The name of the library a path holds: its last element without the extension.
CString LibraryTitle(const CString& path);

/// The name an imported picture takes: the last path element ("/" or "\" separate them)
/// without its extension, with any '"' replaced, so the name stays a usable path element.
CString ImportBaseName(const CString& path);
