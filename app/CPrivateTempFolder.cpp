// Making and deleting the private temporary folder.
#include "app/CPrivateTempFolder.h"

#include "foundation/FileUtils.h"

#include <cstdlib>
#include <string>

CString CPrivateTempFolder::GetSystemTempFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? CString(tmp) : CString("/tmp");
}

bool CPrivateTempFolder::Create(const CString& parent)
{
    Remove();
    std::string folder = (parent.IsEmpty() ? GetSystemTempFolder() : parent).GetString();
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    std::string pattern = folder + "/" + kPrefix + "XXXXXX";
    if (!mkdtemp(pattern.data()))
        return false;
    m_path = (pattern + "/").c_str();
    return true;
}

bool CPrivateTempFolder::Remove()
{
    if (m_path.IsEmpty())
        return true;
    // Only the exact folder made by Create, never anything the path might name otherwise.
    std::string folder = m_path.GetString();
    folder.pop_back();
    m_path.Empty();
    return DeleteFolderTree(folder.c_str());
}
