// CPlotDocVariableSource: the variables toolbar over the viewer's document.
#include "viewer/mainframe/CPlotDocVariableSource.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/reader/CPlotFileData.h"

// Passes the variables toolbar's reads straight through to the document and turns its section
// choices into document updates. Each setter works on the section current at that moment, between
// BeginUpdate and EndUpdate(true), so the two calls must stay paired. Plot data counts as present
// only once its header is set; until then callers get null.
const CPlotFileData* CPlotDocVariableSource::GetPlotData() const
{
    const CPlotFileData& data = m_doc.GetData();
    return data.m_header ? &data : nullptr;
}

CPlotSection* CPlotDocVariableSource::GetCurrentSection() const
{
    return m_doc.GetCurrentSection();
}

void CPlotDocVariableSource::SetSectionScalarVariable(CSVarDescriptor* variable)
{
    m_doc.BeginUpdate();
    m_doc.GetSectionPart().SetSectionScalarVariable(variable, m_doc.GetCurrentSection());
    m_doc.EndUpdate(true);
}

void CPlotDocVariableSource::SetSectionVectorVariable(CVVarDescriptor* variable)
{
    m_doc.BeginUpdate();
    m_doc.GetSectionPart().SetSectionVectorVariable(variable, m_doc.GetCurrentSection());
    m_doc.EndUpdate(true);
}

void CPlotDocVariableSource::SetSectionVectorColorVariable(CSVarDescriptor* variable)
{
    m_doc.BeginUpdate();
    m_doc.GetSectionPart().SetSectionVectorColorVariable(variable, m_doc.GetCurrentSection());
    m_doc.EndUpdate(true);
}
