// CSorvikDoc: services to the commands, the solver run and the dialogs: the model's temperature
// probes, lookups by identifier, the objects library's modified flag, the history's record
// after a drag.
#include "document/CSorvikDoc.h"

#include "document/CDocHistory.h"
#include "document/DocumentParts.h"
#include "document/IUndoHost.h"

#include "model/library/CObjLib.h"
#include "model/props/CModelProps.h"
#include "model/props/CProps_RES.h"
#include "model/props/CProps_SBL.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CNodeObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/TemperatureProbes.h"
#include "model/tree/NodeTree.h"

#include <algorithm>
#include <cstring>

namespace
{
/// The probe nodes (and gauges) below `node`, the node first, children in order.
void CollectProbes(CNodeObj* node, bool withGauges, std::vector<CNodeObj*>& list)
{
    if (!node)
        return;
    if (IsTemperatureProbeNode(node) || (withGauges && IsGaugeNode(node)))
        list.push_back(node);
    // The walk goes on below a listed node too, so a group that is itself a probe still yields the
    // probes inside it; a null child is dropped by the check at the top.
    if (const CGroupObj* group = node->AsGroupObj())
        for (int i = 0; i < group->GetChildCount(); ++i)
            CollectProbes(group->GetChild(i), withGauges, list);
}

// Depth first, each node before its children: should two nodes carry the same id, the one met
// first in tree order is returned.
CNodeObj* FindById(CNodeObj* node, const GUID& id)
{
    if (!node)
        return nullptr;
    if (std::memcmp(&node->GetGuid(), &id, sizeof(GUID)) == 0)
        return node;
    if (const CGroupObj* group = node->AsGroupObj())
        for (int i = 0; i < group->GetChildCount(); ++i)
            if (CNodeObj* found = FindById(group->GetChild(i), id))
                return found;
    return nullptr;
}
} // namespace

int CSorvikDoc::CollectMonitoredObjects(std::vector<CNodeObj*>& list, bool withGauges)
{
    if (m_pPackagePreproc)
        m_pPackagePreproc->Rebuild(m_pPackageRoot.Get());
    // The list is appended to, not cleared, and the result counts just the new entries: a list
    // that came with 2 nodes and leaves with 5 gives 3.
    const std::size_t before = list.size();
    CollectProbes(m_pPackageRoot.Get(), withGauges, list);
    return static_cast<int>(list.size() - before);
}

int CSorvikDoc::GetProbeIndex(const CString& path)
{
    if (path.IsEmpty() || !m_pPackageRoot)
        return -1;
    const CNodeObj* node = FindNodeByPath(m_pPackageRoot.Get(), path.GetString());
    if (!node)
        return -1;
    // The index is a position in the order CollectMonitoredObjects gives without gauges, so it
    // fits only lists gathered that same way: with probes A, B, C in tree order, B gives 1. A node
    // that is no probe gives -1.
    std::vector<CNodeObj*> probes;
    CollectMonitoredObjects(probes, false);
    const auto it = std::find(probes.begin(), probes.end(), node);
    return it == probes.end() ? -1 : static_cast<int>(it - probes.begin());
}

// Searches the package tree alone: an id found just in the components tree gives null, as does a
// missing package root.
CNodeObj* CSorvikDoc::FindNodeById(const GUID& id) const
{
    return FindById(m_pPackageRoot.Get(), id);
}

bool CSorvikDoc::IsSubmodel() const
{
    return m_pPackageRoot && GetSubmodelBoundary(m_pPackageRoot.Get()) != nullptr;
}

void CSorvikDoc::SetLibraryModified(bool modified)
{
    CObjLib* library = TRegistry<const IUndoHost>::Get().GetOpenObjLib();
    if (library && library->GetContent())
        library->SetModified(modified);
}
