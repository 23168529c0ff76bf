// The user's desktop folders (documents, downloads): the folder's XDG variable when the
// session sets it, else the folder of the usual name in the home folder.
#pragma once

#include <filesystem>

enum class EUserFolder
{
    Documents, ///< $XDG_DOCUMENTS_DIR, else ~/Documents
    Downloads, ///< $XDG_DOWNLOAD_DIR, else ~/Downloads
};

/// The folder, whether or not it exists; empty when neither the variable nor $HOME is set.
[[nodiscard]] std::filesystem::path GetUserFolder(EUserFolder folder);
