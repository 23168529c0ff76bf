// Keeping the looks of generated parts by part name across a rebuild.
#include "model/parametric/CVisualPropsStorage.h"

#include "model/looks/CVisualProps.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CNodeCollector.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"

#include "foundation/Array.h"

namespace
{
/// The appearance bits: wireframe and custom look.
constexpr std::uint32_t kAppearanceFlags = NODE_WIREFRAME | NODE_CUSTOM_LOOK;

/// The components below `owner` that the look storage walks over, in walk order.
Array<CNodeObj*> CollectComponents(CNodeObj* owner)
{
    Array<CNodeObj*> nodes;
    if (!owner)
        return nodes;
    CNodeCollector collector(nodes, 0, NODE_NO_PAINT, 0, 0);
    NodeTraversalSetup setup;
    setup.processor = &collector;
    setup.visitGroups = true;
    TraverseNodeTree(setup, owner);
    return nodes;
}
} // namespace

CVisualPropsStorage::CVisualPropsStorage(CNodeObj* owner) : m_pOwner(owner)
{
}

CVisualPropsStorage::~CVisualPropsStorage() = default;

void CVisualPropsStorage::Store()
{
    for (CNodeObj* node : CollectComponents(m_pOwner))
    {
        const CCompObj* component = node->AsCompObj();
        if (!component)
            continue;
        Data& data = m_looks[component->GetName().str()];
        data.look = ObjRefHolder<CVisualProps>(component->GetVisualProps());
        data.flags = component->GetFlags();
    }
}

void CVisualPropsStorage::Restore(bool share)
{
    for (CNodeObj* node : CollectComponents(m_pOwner))
    {
        CCompObj* component = node->AsCompObj();
        if (!component)
            continue;
        const auto found = m_looks.find(component->GetName().str());
        if (found == m_looks.end())
            continue;
        const Data& data = found->second;
        if (share)
            component->SetVisualProps(data.look.Get());
        else if (component->GetVisualProps() && data.look)
            component->GetVisualProps()->CopyFrom(*data.look);
        component->ModifyFlags(data.flags & kAppearanceFlags, ~data.flags & kAppearanceFlags);
    }
}
