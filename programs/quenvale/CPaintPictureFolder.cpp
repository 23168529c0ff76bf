// The viewer's private folder for pictures handed to a painting program.
#include "CPaintPictureFolder.h"

#include "foundation/FileUtils.h"

#include <stdlib.h>

#include <cstdlib>

// Makes one folder at the first successful request and puts each later path in it; while m_folder
// is empty there is nothing to delete.
CPaintPictureFolder::~CPaintPictureFolder()
{
    if (!m_folder.empty())
        (void)DeleteFolderTree(m_folder.c_str());
}

std::string CPaintPictureFolder::GetPicturePath()
{
    if (m_folder.empty())
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/quenvale-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            return {};
        // Kept only once mkdtemp has succeeded, so after a failure the next call tries again.
        m_folder = pattern;
    }
    return m_folder + "/picture.png";
}
