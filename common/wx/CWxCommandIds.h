// CWxCommandIds: the toolkit's ids of a main window's commands. The toolkit's menus take ids
// below 0x7FFF only and the commands' own numbers lie above, so each command gets an id of its
// own, handed out in order from a first one; both are found from the other.
#pragma once

#include "platform/window/WinTypes.h"

#include <map>
#include <vector>

class CWxCommandIds
{
public:
    /// The toolkit's id of the first command.
    static constexpr int kFirstId = 10000;

    /// The command's id, handed out the first time.
    int Assign(UINT command);
    /// The command's id; wxID_NONE when none was handed out.
    int WxIdOf(UINT command) const;
    /// The command of an id; 0 for an id not handed out.
    UINT CommandOf(int wxId) const;

private:
    std::vector<UINT> m_commands;
    std::map<UINT, int> m_wxIds;
};
