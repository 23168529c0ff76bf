// The desktop folders from the environment alone; the user-dirs file is not read.
#include "platform/UserFolders.h"

#include <cstdlib>

std::filesystem::path GetUserFolder(EUserFolder folder)
{
    const bool documents = folder == EUserFolder::Documents;
    const char* const variable = documents ? "XDG_DOCUMENTS_DIR" : "XDG_DOWNLOAD_DIR";
    if (const char* xdg = std::getenv(variable); xdg && *xdg)
        return xdg;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / (documents ? "Documents" : "Downloads");
    return {};
}
