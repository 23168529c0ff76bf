// CPlotFileData: a loaded plot file.
#include "viewer/reader/CPlotFileData.h"

#include "viewer/fields/CGrid.h"
#include "viewer/fields/CPlotComponent.h"
#include "viewer/fields/CScalarFieldContainer.h"

#include <cstring>

// Empties and searches a loaded plot file's data. Clear is the one teardown path, shared by the
// destructor and OpenPlotFile, and it lets go of users before the things they point to. The
// lookups return pointers into this object, good until the next Clear, or null when nothing
// matches.
CPlotFileData::CPlotFileData()
{
    m_catalogue.Build();
    m_context.m_catalogue = &m_catalogue;
}

CPlotFileData::~CPlotFileData()
{
    Clear();
}

void CPlotFileData::Clear()
{
    // The fields and components refer to the grids and variables: they go first.
    m_fields.reset();
    m_modelParams.clear();
    m_monitorPoints.clear();
    m_steps.clear();
    // These are plain pointers to components, so they go before the components do.
    m_links.clear();
    m_components.clear();
    m_componentOnNode.clear();
    m_componentData.clear();
    m_rootGrid.reset();
    m_vectors.clear();
    m_scalars.clear();
    m_header.reset();
    if (m_reportFile)
        std::fclose(m_reportFile);
    // Nulled so that a second Clear, such as the destructor's, does not close it again.
    m_reportFile = nullptr;
    m_currentStep = -1;
    m_context.m_currentStep = -1;
    m_path.clear();
    m_modified = {};
}

const CTimeStep* CPlotFileData::GetTimeStep(int i) const
{
    return i >= 0 && i < GetTimeStepCount() ? &m_steps[static_cast<std::size_t>(i)] : nullptr;
}

const CSVarDescriptor* CPlotFileData::FindScalarVariable(const char* name) const
{
    for (const std::unique_ptr<CSVarDescriptor>& variable : m_scalars)
        if (std::strcmp(variable->m_name, name) == 0)
            return variable.get();
    return nullptr;
}
