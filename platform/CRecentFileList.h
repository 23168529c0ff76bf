// CRecentFileList: the files opened last, newest first, each once, kept in the profile's
// recent-file section as "File1", "File2", ... The File menu lists them; choosing one opens it.
#pragma once

#include "platform/CString.h"

#include <vector>

class CProfileStore;

class CRecentFileList
{
public:
    /// The profile's section and the entry names' stem.
    static constexpr const char* kSection = "Recent File List";
    static constexpr const char* kEntryStem = "File%d";

    explicit CRecentFileList(int capacity = 8) : m_nCapacity(capacity) {}

    /// Replaces the list with the stored entries; empty entries are skipped.
    void Load(const CProfileStore& store);
    /// Writes every slot (empty ones as empty strings, so that no older entry survives).
    [[nodiscard]] bool Save(CProfileStore& store) const;

    /// Puts the path first; an equal path further down leaves; the oldest falls off a full list.
    void Add(const CString& path);
    /// Removes entry `index`; nothing for an index out of range.
    void Remove(int index);
    /// Entry `index`, or an empty text for an index out of range.
    CString Get(int index) const;
    int GetCount() const { return static_cast<int>(m_paths.size()); }
    int GetCapacity() const { return m_nCapacity; }

private:
    int m_nCapacity;
    std::vector<CString> m_paths;
};
