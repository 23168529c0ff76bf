// CPlot3DState: the snapshot's parts, owned and deleted with it.
#include "viewer/document/CPlot3DState.h"

#include "viewer/xyplot/CXyPlotMultipleGraphs.h"

#include "viewer/frame/ObjManRootGroups.h"

#include "viewer/app/CModelViewSettings.h"
#include "viewer/app/CSectionViewSettings.h"
#include "viewer/app/CStreamtraceSettings.h"
#include "viewer/app/CXyPlotViewSettings.h"

#include "viewer/fields/CSVarState.h"

IMPLEMENT_SERIAL(CPlot3DState, CObject, VERSIONABLE_SCHEMA | CPlot3DState::kSchema)

CPlot3DState::CPlot3DState() = default;

CPlot3DState::~CPlot3DState() = default;

int CPlot3DState::GetParts() const
{
    int parts = 0;
    if (!m_nodeStates.empty())
        parts |= 0x1;
    if (m_sections)
        parts |= 0x2;
    if (m_streamlines || m_streamtraceSettings)
        parts |= 0x4;
    if (!m_variableStates.empty() || !m_rangeViewVariable.IsEmpty())
        parts |= 0x8;
    if (m_3DViewState || m_sectViewState)
        parts |= 0x10;
    if (m_3DViewSettings || m_sectViewSettings || m_xyViewSettings)
        parts |= 0x20;
    if (m_xyPlots)
        parts |= 0x40;
    if (m_probes)
        parts |= 0x80;
    if (m_markUps)
        parts |= 0x100;
    if (m_tables)
        parts |= 0x200;
    return parts;
}
