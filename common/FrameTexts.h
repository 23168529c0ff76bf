// The texts the main window shows of the open project and the recent files: the window's title
// ("Fan - Sorvik") and the File menu's recent-file items ("&1 Fan.hcc", "&2 /.../deep/Fan.hcc"),
// shortened as the framework's recent-file list shortens them.
#pragma once

#include "platform/CString.h"

/// The longest text a recent-file item shows of its path.
inline constexpr int kRecentFileTextLength = 30;

/// The project's title, " - " and the program's name; the program's name alone when the
/// project has no title.
CString MakeFrameTitle(const CString& projectTitle, const CString& appName);

/// The path, at most `maxLength` characters long: whole when it fits; otherwise the leading
/// folders give way to "..." ("/.../projects/Fan.hcc"), and when not even "/.../" and the
/// file name fit, the file name alone.
CString AbbreviatePath(const CString& path, int maxLength);

/// The File menu's item for recent file `index` (from 0): "&<n> " and the path, n counting
/// from 1 (10 shown as 0). A file in `currentFolder` shows its name alone; a longer path is
/// shortened to kRecentFileTextLength characters. An '&' of the path shows as itself.
CString MakeRecentFileMenuText(int index, const CString& path, const CString& currentFolder);
