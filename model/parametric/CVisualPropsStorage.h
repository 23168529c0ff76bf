// CVisualPropsStorage: the looks of a parametric object's parts across one rebuild. Store
// keeps each component's look and flags under its name; Restore gives them to the new parts
// of the same names. Names are the only link between an old part and its successor.
#pragma once

#include "foundation/ObjRefHolder.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CCompObj;
class CNodeObj;
class CVisualProps;

class CVisualPropsStorage
{
public:
    struct Data
    {
        ObjRefHolder<CVisualProps> look;
        std::uint32_t flags = 0;
    };

    explicit CVisualPropsStorage(CNodeObj* owner);
    /// Gives back the stored looks.
    ~CVisualPropsStorage();
    CVisualPropsStorage(const CVisualPropsStorage&) = delete;
    CVisualPropsStorage& operator=(const CVisualPropsStorage&) = delete;

    /// Every component below the owner (nodes flagged NODE_NO_PAINT left out): its look with a
    /// reference, and its flags, under its name; a later component of a name replaces an
    /// earlier one.
    void Store();
    /// Components whose name is stored get the stored look (shared with `share`, else copied
    /// into their own look) and exactly the stored appearance bits. The subtree `done`, whose
    /// components RestorePart served as they were made, is left out.
    void Restore(bool share, const CNodeObj* done = nullptr);
    /// What Restore does for one component (none for one flagged NODE_NO_PAINT): a generator
    /// of thousands of parts gives each its look while the part is at hand.
    void RestorePart(CCompObj& part, bool share);

    int GetCount() const { return m_count; }

private:
    struct TEntry
    {
        std::string name;
        Data data;
        /// The entry the index names for the name (its first); a later entry of a name gave
        /// its data to that one.
        bool indexed = false;
    };

    /// The entry stored under the name; null when there is none. A rebuild mostly makes its
    /// parts in the order of the old ones: the entry after the last one found is tried first,
    /// in walk order, before the index.
    const Data* Find(std::string_view name);
    /// The slot of the name in the index: the one holding its entry, or the free one where
    /// it would go.
    std::size_t FindSlot(std::string_view name) const;

    CNodeObj* m_pOwner;
    /// The entries in walk order.
    std::vector<TEntry> m_entries;
    /// Open addressing over the entries by name: entry indexes, -1 for a free slot. A rebuild
    /// stores and looks up every part once, so one block for all the parts and a constant cost
    /// a part keep it linear in the number of parts.
    std::vector<int> m_slots;
    int m_count = 0;
    /// Where Find looks first.
    std::size_t m_next = 0;
};
