// TLibRoot: the root folder of one library of a library tree family: its identity (the file
// path, or the name it was made with while it has no file), whether it has a file and unsaved
// changes, and its file: the root's folder body with no header. Saves replace the file through
// a temporary one; while a library is open its file carries this program's lock, and a library
// whose file another program holds opens read-only.
#pragma once

#include "model/library/TLibFolder.h"

#include "foundation/PathUtils.h"

#include "platform/CArchive.h"
#include "platform/CFile.h"
#include "platform/CFileReplacement.h"
#include "platform/CLibraryFileLock.h"
#include "platform/CString.h"

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

template <class TFolder> class TLibRoot : public TFolder
{
public:
    static constexpr unsigned int kArchiveBuffer = 4096;
    /// The archive buffer of a library file's load.
    static constexpr unsigned int kLoadBuffer = 1u << 18;
    /// The largest library file read: far beyond any real library.
    static constexpr std::uint64_t kMaxFileBytes = 1u << 30;

    /// A library named `name` (also its folder name), without a file and modified.
    TLibRoot(const CString& name, int capacity, int readOnly)
        : TFolder(name, capacity, readOnly), LibraryName(name)
    {
    }

    int GetKind() const override { return LIB_NODE_LIBRARY; }
    CString GetName() const override { return LibraryName; }
    void SetName(const CString& name) override
    {
        TFolder::SetName(name);
        LibraryName = name;
    }

    /// Reads the tree from the file; false (the tree half read, for the caller to discard) when
    /// the file cannot be opened or is damaged. On success the path is the library's name and
    /// both flags are clear; a file another program holds makes the whole tree read-only.
    [[nodiscard]] bool LoadFile(const CString& path)
    {
        // The archive reads the file straight into a buffer of its own, large enough that its
        // reads are few and small enough to stay in the cache: a copy of the whole file in
        // memory first costs its clearing and a second copy into the archive.
        {
            CFile file;
            if (!file.Open(path.GetString(), CFile::modeRead | CFile::shareDenyWrite))
                return false;
            if (file.GetLength() > kMaxFileBytes)
                return false;
            try
            {
                CArchive ar(&file, CArchive::load, kLoadBuffer);
                ar.m_strFileName = path;
                this->Serialize(ar);
                ar.Close();
            }
            catch (const std::exception&)
            {
                return false;
            }
        }
        LibraryName = path;
        Unsaved = 0;
        Modified = 0;
        m_lockedOut = m_lock.Acquire(path.GetString()) == CLibraryFileLock::EResult::HeldElsewhere;
        if (m_lockedOut)
            this->SetReadOnlyTree(1);
        return true;
    }

    /// Writes the tree to `path`, or with null to the library's own file; false when the
    /// library has no file yet, another program holds the target or it cannot be written (the
    /// old file then stays whole, the flags as they were). A given path becomes the library's
    /// name.
    [[nodiscard]] bool SaveFile(const CString* path)
    {
        if (!path && Unsaved)
            return false;
        if (this->ReadOnly)
            return false;
        const CString target = path ? *path : LibraryName;
        const bool ownFile = target == LibraryName && m_lock.IsHeld();
        if (!ownFile)
        {
            CLibraryFileLock probe;
            if (probe.Acquire(target.GetString()) == CLibraryFileLock::EResult::HeldElsewhere)
                return false;
        }
        if (!StoreArchiveReplacing(target.GetString(), [this](CArchive& ar) { this->Serialize(ar); }))
            return false;
        if (path)
            LibraryName = target;
        Unsaved = 0;
        Modified = 0;
        // The lock was on the file the save replaced.
        (void)m_lock.Acquire(LibraryName.GetString());
        return true;
    }

    /// The last element of the library name without its extension (only the last dot starts
    /// it); kept as the title.
    const CString& GetTitle()
    {
        const char* name = LibraryName.GetString();
        const char* start = FindFileName(name);
        const char* end = FindFileExtension(name);
        if (end < start)
            end = start + std::char_traits<char>::length(start);
        Title = CString(std::string(start, end).c_str());
        return Title;
    }

    /// Deletes every child; the library counts as modified.
    void Clear()
    {
        this->ClearChildren();
        Modified = 1;
    }

    /// Whether another program held the file when it was loaded (the tree is then read-only).
    bool IsLockedOut() const { return m_lockedOut; }

    int Unsaved = 1;
    int Modified = 1;
    CString LibraryName;
    CString Title;

private:
    CLibraryFileLock m_lock;
    bool m_lockedOut = false;
};
