// Keeping the looks of generated parts by part name across a rebuild.
#include "model/parametric/CVisualPropsStorage.h"

#include "model/looks/CVisualProps.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/NodeFlags.h"

#include <algorithm>

namespace
{
/// The appearance bits: wireframe and custom look.
constexpr std::uint32_t kAppearanceFlags = NODE_WIREFRAME | NODE_CUSTOM_LOOK;

/// Calls `visit` for every component at or below `node` in walk order (depth first, children in
/// order), leaving out nodes flagged NODE_NO_PAINT but not what lies below them.
template <class Fn> void ForEachComponent(CNodeObj* node, Fn&& visit)
{
    if (!node)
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
            ForEachComponent(group->GetChild(i), visit);
    }
}
} // namespace

CVisualPropsStorage::CVisualPropsStorage(CNodeObj* owner) : m_pOwner(owner)
{
}

CVisualPropsStorage::~CVisualPropsStorage() = default;

void CVisualPropsStorage::Store()
{
    ForEachComponent(m_pOwner,
                     [this](const CCompObj& component)
                     {
                         m_looks.emplace_back(
                             component.GetName().str(),
                             Data{ObjRefHolder<CVisualProps>(component.GetVisualProps()),
                                  component.GetFlags()});
                     });
    // Equal names keep their walk order, and the last of them wins.
    std::stable_sort(m_looks.begin(), m_looks.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto it = m_looks.begin(); it != m_looks.end();)
    {
        auto next = it + 1;
        while (next != m_looks.end() && next->first == it->first)
            ++next;
        if (next - it > 1)
            *it = std::move(*(next - 1));
        it = next;
    }
    const auto unique = std::unique(m_looks.begin(), m_looks.end(),
                                    [](const auto& a, const auto& b) { return a.first == b.first; });
    m_looks.erase(unique, m_looks.end());
}

const CVisualPropsStorage::Data* CVisualPropsStorage::Find(const std::string& name) const
{
    const auto it = std::lower_bound(m_looks.begin(), m_looks.end(), name,
                                     [](const auto& entry, const std::string& key)
                                     { return entry.first < key; });
    return it != m_looks.end() && it->first == name ? &it->second : nullptr;
}

void CVisualPropsStorage::Restore(bool share)
{
    ForEachComponent(m_pOwner,
                     [&](CCompObj& component)
                     {
                         const Data* data = Find(component.GetName().str());
                         if (!data)
                             return;
                         if (share)
                             component.SetVisualProps(data->look.Get());
                         else if (component.GetVisualProps() && data->look)
                             component.GetVisualProps()->CopyFrom(*data->look);
                         component.ModifyFlags(data->flags & kAppearanceFlags,
                                               ~data->flags & kAppearanceFlags);
                     });
}
