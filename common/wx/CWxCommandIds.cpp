// CWxCommandIds: the toolkit's ids of the commands.
#include "common/wx/CWxCommandIds.h"

#include <wx/defs.h>

// Numbers commands in the order they first arrive. A command's index in the vector plus kFirstId
// is its id, and the map answers the other direction, so entries must not be removed or reordered.
int CWxCommandIds::Assign(UINT command)
{
    if (const auto it = m_wxIds.find(command); it != m_wxIds.end())
        return it->second;
    const int wxId = kFirstId + static_cast<int>(m_commands.size());
    m_commands.push_back(command);
    m_wxIds.emplace(command, wxId);
    return wxId;
}

int CWxCommandIds::WxIdOf(UINT command) const
{
    const auto it = m_wxIds.find(command);
    return it != m_wxIds.end() ? it->second : wxID_NONE;
}

UINT CWxCommandIds::CommandOf(int wxId) const
{
    // For example, id 10002 is index 2, the third command assigned.
    const int index = wxId - kFirstId;
    return index >= 0 && index < static_cast<int>(m_commands.size())
               ? m_commands[static_cast<std::size_t>(index)]
               : 0;
}
