// The texture's full name.
#include "views/CTexture.h"

#include <utility>

// Joins the library, folders and name with slashes at each request: L, folders A and B, and N give
// L/A/B/N; without folders, L/N.
CTexture::CTexture(const CString& library, std::vector<CString> folders, const CString& name)
    : m_strLibrary(library), m_folders(std::move(folders)), m_strName(name)
{
}

void CTexture::GetFullName(CString& fullName) const
{
    fullName = m_strLibrary;
    for (const CString& folder : m_folders)
    {
        fullName += "/";
        fullName += folder;
    }
    fullName += "/";
    fullName += m_strName;
}
