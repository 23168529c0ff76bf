// The pop-up menus that dialogs keep as resources under resources/<program>/menus/: the items
// of a menu's first pop-up, read for a dialog that builds the menu it shows.
#pragma once

#include "platform/CString.h"
#include "platform/window/WinTypes.h"

#include <vector>

/// One item of a menu resource; id 0 for a separator.
struct TMenuResourceItem
{
    UINT id = 0;
    CString text;
};

/// The items of the first pop-up of the menu resource at `path` (such as
/// "sorvik/menus/4722-texture.json"); empty when there is no such resource or it does not
/// read.
std::vector<TMenuResourceItem> ReadMenuResource(const char* path);
