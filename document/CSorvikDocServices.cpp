// CSorvikDoc: services to the commands, the solver run and the dialogs: the model's temperature
// probes, lookups by identifier, the objects library's modified flag, the history's record
// after a drag and the automatic values of solver task keys.
#include "document/CSorvikDoc.h"

#include "document/CDocHistory.h"
#include "document/CGlobalSettings.h"
#include "document/CSolverSettings.h"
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
/// The largest automatic CurNum.
constexpr long long kMaxAutoCurNum = 20;

/// The probe nodes (and gauges) below `node`, the node first, children in order.
void CollectProbes(CNodeObj* node, bool withGauges, std::vector<CNodeObj*>& list)
{
    if (!node)
        return;
    if (IsTemperatureProbeNode(node) || (withGauges && IsGaugeNode(node)))
        list.push_back(node);
    if (const CGroupObj* group = node->AsGroupObj())
        for (int i = 0; i < group->GetChildCount(); ++i)
            CollectProbes(group->GetChild(i), withGauges, list);
}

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
    std::vector<CNodeObj*> probes;
    CollectMonitoredObjects(probes, false);
    const auto it = std::find(probes.begin(), probes.end(), node);
    return it == probes.end() ? -1 : static_cast<int>(it - probes.begin());
}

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

// ---- Automatic solver values ----------------------------------------------------------------

double CSorvikDoc::ComputeAutoCurNum(const std::array<long long, 3>& cells, int activeFans,
                                     int fanAxis, const TPoint3D& gravity)
{
    long long value = 0;
    if (activeFans <= 0)
        value = cells[static_cast<std::size_t>(gravity.GetMajorAxis())] / 2;
    else if (fanAxis >= 0 && fanAxis < 3)
        value = cells[static_cast<std::size_t>(fanAxis)] / 2;
    else
        value = (cells[0] + cells[1] + cells[2]) / 6;
    return static_cast<double>(std::min(value, kMaxAutoCurNum));
}

double CSorvikDoc::GetAutoCurNum()
{
    std::array<long long, 3> cells = {0, 0, 0};
    if (const auto* grids = dynamic_cast<const IGridsPart*>(m_pGrids.get()))
        cells = grids->CountGridCells();
    int fanAxis = -1;
    int fans = 0;
    if (m_pPackagePreproc)
    {
        m_pPackagePreproc->Rebuild(m_pPackageRoot.Get());
        fans = m_pPackagePreproc->GetActiveFans(fanAxis);
    }
    TPoint3D gravity;
    if (m_pGlobalSettings)
        gravity = TPoint3D{m_pGlobalSettings->fGVector0, m_pGlobalSettings->fGVector1,
                           m_pGlobalSettings->fGVector2};
    return ComputeAutoCurNum(cells, fans, fanAxis, gravity);
}

double CSorvikDoc::GetAutoHtcRefTemperature() const
{
    const double temperature = m_pGlobalSettings ? m_pGlobalSettings->fTemperature : 0.0;
    const double value = temperature - 1.0;
    return value > 0.0 ? value : 0.0;
}

double CSorvikDoc::GetAutoHeatPrecision() const
{
    return m_pSolverSettings ? m_pSolverSettings->fConvergPrec : 0.0;
}
