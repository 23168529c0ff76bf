// CSurfaceCursor: a walk over a part's surface values in file order.
#include "viewer/fields/CSurfaceCursor.h"

#include "viewer/fields/CPlotComponent.h"

void CSurfaceCursor::Begin(CPlotComponent& part, CSurfaceCursor& cursor,
                           const CSVarDescriptor* variable)
{
    cursor = CSurfaceCursor();
    CSurfaceValues* record = part.GetResults().FindSurfaceValues(variable);
    if (!record || record->GetCount() <= 0)
        return;
    cursor.m_record = record;
    cursor.m_count = record->GetCount();
    cursor.m_mesh = record->HasMeshValues();
    if (!cursor.m_mesh)
    {
        auto nodes = std::make_shared<std::vector<std::array<int, 3>>>(part.GetSurfaceNodes());
        // A record that does not match the part's surface is walked no further than both go.
        if (static_cast<int>(nodes->size()) < cursor.m_count)
            cursor.m_count = static_cast<int>(nodes->size());
        cursor.m_nodes = std::move(nodes);
    }
    cursor.m_ended = cursor.m_count == 0;
}

double* CSurfaceCursor::Current() const
{
    return m_ended ? nullptr : m_record->GetData() + m_index;
}

void CSurfaceCursor::Next()
{
    if (m_ended)
        return;
    if (++m_index >= m_count)
        m_ended = true;
}
