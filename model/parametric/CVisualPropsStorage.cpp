// Keeping the looks of generated parts by part name across a rebuild.
#include "model/parametric/CVisualPropsStorage.h"

#include "model/looks/CVisualProps.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/NodeFlags.h"

#include <functional>

namespace
{
/// The appearance bits: wireframe and custom look.
constexpr std::uint32_t kAppearanceFlags = NODE_WIREFRAME | NODE_CUSTOM_LOOK;

/// Calls `visit` for every component at or below `node` in walk order (depth first, children in
/// order), leaving out nodes flagged NODE_NO_PAINT but not what lies below them, and the subtree
/// `skipped` whole.
template <class Fn> void ForEachComponent(CNodeObj* node, const CNodeObj* skipped, Fn&& visit)
{
    if (!node || node == skipped)
        return;
    if (CCompObj* component = node->AsCompObj())
    {
        if (!component->HasFlags(NODE_NO_PAINT))
            visit(*component);
        return;
    }
    if (const CGroupObj* group = node->AsGroupObj())
    {
        for (int i = 0; i < group->GetChildCount(); ++i)
            ForEachComponent(group->GetChild(i), skipped, visit);
    }
}
} // namespace

CVisualPropsStorage::CVisualPropsStorage(CNodeObj* owner) : m_pOwner(owner)
{
}

CVisualPropsStorage::~CVisualPropsStorage() = default;

std::size_t CVisualPropsStorage::FindSlot(std::string_view name) const
{
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = std::hash<std::string_view>()(name) & mask;; slot = (slot + 1) & mask)
    {
        const int index = m_slots[slot];
        if (index < 0 || m_entries[static_cast<std::size_t>(index)].name == name)
            return slot;
    }
}

void CVisualPropsStorage::Store()
{
    ForEachComponent(m_pOwner, nullptr,
                     [this](const CCompObj& component)
                     {
                         m_entries.push_back(
                             {component.GetName().str(),
                              Data{ObjRefHolder<CVisualProps>(component.GetVisualProps()),
                                   component.GetFlags()}});
                     });
    // At most half the slots taken, so that a probe meets a free slot soon.
    std::size_t size = 16;
    while (size < 2 * m_entries.size())
        size *= 2;
    m_slots.assign(size, -1);
    m_count = 0;
    for (std::size_t i = 0; i < m_entries.size(); ++i)
    {
        TEntry& entry = m_entries[i];
        const std::size_t slot = FindSlot(entry.name);
        if (m_slots[slot] < 0)
        {
            m_slots[slot] = static_cast<int>(i);
            entry.indexed = true;
            ++m_count;
            continue;
        }
        // The later component of the name wins.
        m_entries[static_cast<std::size_t>(m_slots[slot])].data = std::move(entry.data);
        entry.data = Data();
    }
}

const CVisualPropsStorage::Data* CVisualPropsStorage::Find(std::string_view name)
{
    if (m_slots.empty())
        return nullptr;
    std::size_t index = m_next;
    if (index >= m_entries.size() || !m_entries[index].indexed || m_entries[index].name != name)
    {
        const int found = m_slots[FindSlot(name)];
        if (found < 0)
            return nullptr;
        index = static_cast<std::size_t>(found);
    }
    m_next = index + 1;
    return &m_entries[index].data;
}

void CVisualPropsStorage::RestorePart(CCompObj& part, bool share)
{
    if (part.HasFlags(NODE_NO_PAINT))
        return;
    const Data* data = Find(part.GetName().str());
    if (!data)
        return;
    if (share)
        part.SetVisualProps(data->look.Get());
    else if (part.GetVisualProps() && data->look)
        part.GetVisualProps()->CopyFrom(*data->look);
    part.ModifyFlags(data->flags & kAppearanceFlags, ~data->flags & kAppearanceFlags);
}

void CVisualPropsStorage::Restore(bool share, const CNodeObj* done)
{
    ForEachComponent(m_pOwner, done, [&](CCompObj& component) { RestorePart(component, share); });
}
