// CSorvikLib: the base of the user libraries (objects, materials, PCB components). It owns the
// library's content, knows whether it differs from its file, and reads and writes the library
// file: the header, then the content as one object of the archive.
#pragma once

#include "platform/CObject.h"
#include "platform/CString.h"

#include <cstdint>

class CArchive;
class ILibraryHost;

/// The file-type text every library file begins with.
inline constexpr const char* kLibraryFileType = "Sorvik Library File ";

class CSorvikLib : public CObject
{
    DECLARE_DYNAMIC(CSorvikLib)

public:
    /// `host` gives the version text written into headers; it may be null (the running
    /// program's version is written then).
    explicit CSorvikLib(ILibraryHost* host);
    ~CSorvikLib() override = default;
    CSorvikLib(const CSorvikLib&) = delete;
    CSorvikLib& operator=(const CSorvikLib&) = delete;

    /// An empty untitled library: not modified, untitled, fresh content. Always true.
    virtual bool New();
    /// Reads the file. False when it cannot be opened or read (also for a file of another
    /// kind or a damaged one); the library then has no content.
    [[nodiscard]] virtual bool Open(const char* path);
    /// Writes the file under a temporary name in the same folder and puts it in place of the
    /// old one only when everything was written: a failure keeps the old file. False on
    /// failure; the library stays modified then.
    [[nodiscard]] virtual bool Save(const char* path);
    /// Deletes the content (none afterwards).
    virtual void DeleteContent() = 0;
    /// Makes an empty content.
    virtual void CreateContent() = 0;

    /// The header; subclasses add their content.
    void Serialize(CArchive& ar) override;

    bool IsModified() const { return m_bModified; }
    void SetModified(bool modified = true) { m_bModified = modified; }
    bool IsUntitled() const { return m_bUntitled; }
    /// The packed version read from the last file opened.
    std::uint32_t GetFileVersion() const { return m_nFileVersion; }
    const CString& GetName() const { return m_strName; }
    void SetName(const CString& name) { m_strName = name; }
    ILibraryHost* GetHost() const { return m_pHost; }

    /// Whether the library has its content object.
    virtual bool HasContent() const = 0;

protected:
    bool m_bModified = false;
    bool m_bUntitled = false;
    std::uint32_t m_nFileVersion = 0;
    CString m_strName;

private:
    ILibraryHost* m_pHost;
};
