// The recent-file list and its profile entries.
#include "platform/CRecentFileList.h"

#include "platform/CProfileStore.h"

#include <algorithm>

// Keeps a newest-first list of paths in memory and copies it to and from numbered profile entries,
// index 0 being File1. Add and Remove change memory alone, so their effect reaches the store only
// through Save. Load closes gaps: File1 and File3 alone become indexes 0 and 1.
void CRecentFileList::Load(const CProfileStore& store)
{
    m_paths.clear();
    for (int i = 1; i <= m_nCapacity; ++i)
    {
        const CString path =
            store.GetProfileString(kSection, FormatString(kEntryStem, i).GetString(), "");
        // A path stored twice (by hand, or by an older program) is listed once.
        if (!path.IsEmpty() && std::find(m_paths.begin(), m_paths.end(), path) == m_paths.end())
            m_paths.push_back(path);
    }
}

bool CRecentFileList::Save(CProfileStore& store) const
{
    bool ok = true;
    // The write stands left of "&& ok", so a failed slot doesn't stop the later ones from being
    // written.
    for (int i = 1; i <= m_nCapacity; ++i)
        ok = store.WriteProfileString(kSection, FormatString(kEntryStem, i).GetString(),
                                      Get(i - 1)) &&
             ok;
    return ok;
}

void CRecentFileList::Add(const CString& path)
{
    if (path.IsEmpty() || m_nCapacity <= 0)
        return;
    // Erasing first keeps a full list whole: with capacity 3, adding c to a, b, c gives c, a, b.
    m_paths.erase(std::remove(m_paths.begin(), m_paths.end(), path), m_paths.end());
    m_paths.insert(m_paths.begin(), path);
    if (GetCount() > m_nCapacity)
        m_paths.resize(static_cast<std::size_t>(m_nCapacity));
}

void CRecentFileList::Remove(int index)
{
    if (index >= 0 && index < GetCount())
        m_paths.erase(m_paths.begin() + index);
}

CString CRecentFileList::Get(int index) const
{
    return index >= 0 && index < GetCount() ? m_paths[static_cast<std::size_t>(index)] : CString();
}
