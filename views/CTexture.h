// CTexture: an image texture of the textures library, counted by the looks and views that use
// it and known by its full name: the library name, the folder names and the texture name
// joined by slashes. For now it is its name only; the image comes with the library.
#pragma once

#include "model/looks/ITexture.h"

#include "foundation/ObjRefCounterImpl.h"

#include "platform/CString.h"

#include <vector>

class CTexture : public ObjRefCounterImpl<ITexture>
{
public:
    /// The texture `name` in the folders `folders` (outermost first) of the library `library`.
    CTexture(const CString& library, std::vector<CString> folders, const CString& name);
    CTexture(const CTexture&) = delete;
    CTexture& operator=(const CTexture&) = delete;

    const CString& GetName() const { return m_strName; }
    /// Whether the texture stands for one whose library or folder is gone: its users keep it
    /// and its full name until the library returns.
    bool IsMissing() const { return m_bMissing; }
    void MarkMissing() { m_bMissing = true; }
    /// "library/folder/.../name".
    void GetFullName(CString& fullName) const override;

protected:
    // Given back with Release, never deleted by its users.
    ~CTexture() override = default;

private:
    CString m_strLibrary;
    std::vector<CString> m_folders;
    CString m_strName;
    bool m_bMissing = false;
};
