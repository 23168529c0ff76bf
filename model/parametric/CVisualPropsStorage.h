// CVisualPropsStorage: the looks of a parametric object's parts across one rebuild. Store
// keeps each component's look and flags under its name; Restore gives them to the new parts
// of the same names. Names are the only link between an old part and its successor.
#pragma once

#include "foundation/ObjRefHolder.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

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
    /// into their own look) and exactly the stored appearance bits.
    void Restore(bool share);

    int GetCount() const { return static_cast<int>(m_looks.size()); }

private:
    const Data* Find(const std::string& name) const;

    CNodeObj* m_pOwner;
    /// By name, one entry a name: a sorted array makes one block for all the parts, where a
    /// hash map makes one for each, and a rebuild stores and looks up every part once.
    std::vector<std::pair<std::string, Data>> m_looks;
};
