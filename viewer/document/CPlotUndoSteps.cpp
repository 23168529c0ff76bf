// CPlotUndoSteps: pushing and removing undo steps.
#include "viewer/document/CPlotUndoSteps.h"

// Push cuts off the redo tail before appending; Remove shifts the position past erased steps:
// kinds 0, 1, 0 at position 2 become 1 at position 0 after Remove(0).
void CPlotUndoSteps::Push(int kind)
{
    m_kinds.resize(static_cast<std::size_t>(m_position + 1));
    m_kinds.push_back(kind);
    m_position = GetCount() - 1;
}

void CPlotUndoSteps::Remove(int kind)
{
    for (int i = GetCount() - 1; i >= 0; --i)
    {
        if (m_kinds[static_cast<std::size_t>(i)] != kind)
            continue;
        m_kinds.erase(m_kinds.begin() + i);
        if (i <= m_position)
            --m_position;
    }
}
