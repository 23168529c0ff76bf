// CToolBarCombo: a drop-down list of a toolbar as the program sees it: its entries (text and
// item data), its selection and whether it is enabled. The toolkit's combo shows what it
// holds and reports the user's choice by index.
#pragma once

#include "platform/CString.h"
#include "platform/window/WinTypes.h"

#include <vector>

struct TComboEntry
{
    CString text;
    /// What the entry stands for (a variable, a plot); null for "None".
    const void* data = nullptr;
};

class CToolBarCombo
{
public:
    explicit CToolBarCombo(UINT id) : m_id(id) {}

    UINT GetId() const { return m_id; }
    void ResetContent();
    /// Appends an entry; returns its index.
    int Add(const CString& text, const void* data);
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    const TComboEntry& GetEntry(int index) const
    {
        return m_entries[static_cast<std::size_t>(index)];
    }
    const std::vector<TComboEntry>& GetEntries() const { return m_entries; }
    /// -1 when none.
    int GetCurSel() const { return m_selection; }
    /// Selects an entry (-1 none; an index outside the list selects none).
    void SetCurSel(int index);
    /// Selects the first entry with this data; false, the selection unchanged, when none has it.
    bool SelectData(const void* data);
    /// The selected entry's data; null when none is selected.
    const void* GetSelectedData() const;
    bool IsEnabled() const { return m_enabled; }
    void Enable(bool enable) { m_enabled = enable; }

private:
    UINT m_id;
    std::vector<TComboEntry> m_entries;
    int m_selection = -1;
    bool m_enabled = true;
};
