// CPlot3DDoc: what the streamlines read of the document (their part, CPlotDocStreamlines, makes,
// deletes and traces them).
#include "viewer/document/CPlot3DDoc.h"

#include "viewer/fields/CScalarFieldContainer.h"

// Answers the streamlines part's questions about variables and fields, brackets object changes as
// state changes of the document, and passes the remaining calls unaltered to m_streamlinePart. The
// lookups report "not there" as null instead of failing, so callers must test the result; an empty
// name is not even searched for. A change opened with BeginObjManStreamlineChange has to be closed
// by EndObjManStreamlineChange, which keeps or cancels it.
const CSVarDescriptor* CPlot3DDoc::FindStreamlineVariable(const CString& name) const
{
    return name.IsEmpty() ? nullptr : FindScalarVariable(name);
}

const CScalarField* CPlot3DDoc::FindCurrentField(const CSVarDescriptor* variable) const
{
    // The field container is tested as well as the variable, so the question may be asked while
    // the document holds no fields.
    return m_data.m_fields && variable ? m_data.m_fields->FindField(variable) : nullptr;
}

bool CPlot3DDoc::BeginObjManStreamlineChange()
{
    BeginStateChange(partStreamlines);
    // No case is refused here: the change is open whenever this returns.
    return true;
}

void CPlot3DDoc::EndObjManStreamlineChange(bool commit)
{
    if (commit)
        EndStateChange();
    else
        CancelStateChange();
}

TStreamtraceOptions CPlot3DDoc::GetStreamtraceOptions() const
{
    return m_streamlinePart.GetStreamtraceOptions();
}

void CPlot3DDoc::ApplyLegacyStreamtraceSettings(const TLegacyStreamtraceSettings& settings)
{
    m_streamlinePart.ApplyLegacyStreamtraceSettings(settings);
}

void CPlot3DDoc::MoveStreamlineSeed(const TPoint3D& point, CPlotStreamtrace* line)
{
    m_streamlinePart.MoveStreamlineSeed(point, line);
}

void CPlot3DDoc::TranslateStreamlineGroup(const TPoint3D& offset, CObjManGroup* group)
{
    m_streamlinePart.TranslateStreamlineGroup(offset, group);
}

CStreamIntegrator* CPlot3DDoc::GetTracingContext() const
{
    return m_streamlinePart.GetTracingContext();
}

CPlotStreamtrace* CPlot3DDoc::CreateStreamline(const char* name, CObjManGroup* group,
                                               const CPlotStreamtrace* source, bool select,
                                               const TPoint3D* seedPoint, bool shortTrace)
{
    return m_streamlinePart.CreateStreamline(name, group, source, select, seedPoint, shortTrace);
}
