// The main window's title and recent-file items.
#include "common/FrameTexts.h"

#include <string>

// Builds the strings a main window shows for its project and its recent files.
// MakeRecentFileMenuText chooses between a bare file name and AbbreviatePath, then adds the number
// and escapes the result; MakeFrameTitle stands alone. Lengths count the chars of a std::string,
// and '/' is the one folder separator known here.
CString MakeFrameTitle(const CString& projectTitle, const CString& appName)
{
    if (projectTitle.IsEmpty())
        return appName;
    return projectTitle + " - " + appName;
}

CString AbbreviatePath(const CString& path, int maxLength)
{
    const std::string full = path.GetString();
    if (static_cast<int>(full.size()) <= maxLength)
        return path;
    const std::size_t separator = full.find_last_of('/');
    const std::string name = separator == std::string::npos ? full : full.substr(separator + 1);
    // "/..." before what is kept, which itself starts with '/'.
    constexpr int kEllipsis = 4;
    if (separator == std::string::npos ||
        kEllipsis + 1 + static_cast<int>(name.size()) > maxLength)
        return CString(name);
    // The search starts past a leading '/', then drops folders from the left until the rest fits.
    // With maxLength 12, "/a/bc/Fan.hcc" passes over offset 2 (4 + 11 characters) and stops at
    // offset 5 (4 + 8), giving "/.../Fan.hcc".
    std::size_t kept = full.find('/', full[0] == '/' ? 1 : 0);
    while (kept != std::string::npos &&
           kEllipsis + static_cast<int>(full.size() - kept) > maxLength)
        kept = full.find('/', kept + 1);
    if (kept == std::string::npos)
        return CString(name);
    return CString("/..." + full.substr(kept));
}

CString MakeRecentFileMenuText(int index, const CString& path, const CString& currentFolder)
{
    std::string folder = currentFolder.GetString();
    // The folder is compared with the part of the path before its last '/', which carries no
    // trailing slash, so "/work/" has to become "/work". A lone "/" stays as it is.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    std::string shown = path.GetString();
    const std::size_t separator = shown.find_last_of('/');
    if (!folder.empty() && separator != std::string::npos && shown.substr(0, separator) == folder)
        shown = shown.substr(separator + 1);
    else
        shown = AbbreviatePath(CString(shown), kRecentFileTextLength).GetString();
    std::string text = "&" + std::to_string((index + 1) % 10) + " ";
    // Escaping follows the shortening, so a doubled '&' does not count towards the length limit. A
    // tab would start the shortcut column of a menu item, hence the space.
    for (const char c : shown)
    {
        if (c == '&')
            text += "&&";
        else if (c == '\t' || c == '\n')
            text += ' ';
        else
            text += c;
    }
    return CString(text);
}
