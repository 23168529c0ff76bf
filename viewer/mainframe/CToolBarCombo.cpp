// CToolBarCombo: a toolbar's drop-down list without a toolkit.
#include "viewer/mainframe/CToolBarCombo.h"

// Holds a drop-down's entries and a selection that is either -1 or a valid index. SetCurSel turns
// an index outside the list into -1, and emptying the list drops the selection with it.
// GetSelectedData can therefore index the entries after testing only the sign.
void CToolBarCombo::ResetContent()
{
    m_entries.clear();
    m_selection = -1;
}

int CToolBarCombo::Add(const CString& text, const void* data)
{
    m_entries.push_back({text, data});
    return GetCount() - 1;
}

void CToolBarCombo::SetCurSel(int index)
{
    m_selection = index >= 0 && index < GetCount() ? index : -1;
}

bool CToolBarCombo::SelectData(const void* data)
{
    // Data are compared as pointers, so null finds a "None" entry.
    for (int i = 0; i < GetCount(); ++i)
        if (m_entries[static_cast<std::size_t>(i)].data == data)
        {
            m_selection = i;
            return true;
        }
    return false;
}

const void* CToolBarCombo::GetSelectedData() const
{
    return m_selection >= 0 ? m_entries[static_cast<std::size_t>(m_selection)].data : nullptr;
}
