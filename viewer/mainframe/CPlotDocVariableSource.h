// CPlotDocVariableSource: the variables toolbar's source over the viewer's document: its
// variables, current step and current section, and the section's variable changes, each in one
// update of the document. What the 3-D view, the streamlines and the palette window would say
// is none while they do not exist.
#pragma once

#include "viewer/mainframe/IVariableBarSource.h"

class CPlot3DDoc;

class CPlotDocVariableSource : public IVariableBarSource
{
public:
    explicit CPlotDocVariableSource(CPlot3DDoc& doc) : m_doc(doc) {}

    const CPlotFileData* GetPlotData() const override;
    CPlotSection* GetCurrentSection() const override;
    bool HasSceneView() const override { return false; }
    const CSVarDescriptor* GetSceneScalarVariable() const override { return nullptr; }
    const CSVarDescriptor* GetStreamlineScalarVariable() const override { return nullptr; }
    bool IsStreamlineCurrent() const override { return false; }
    const CSVarDescriptor* GetActiveViewVariable() const override { return nullptr; }
    void ShowVariableInPalette(const CSVarDescriptor*) override {}

    void SetSectionScalarVariable(CSVarDescriptor* variable) override;
    void SetSectionVectorVariable(CVVarDescriptor* variable) override;
    void SetSectionVectorColorVariable(CSVarDescriptor* variable) override;
    // Offered only while a streamline is current or the 3-D view exists, neither of which can
    // be so yet.
    void SetStreamlineScalarVariable(CSVarDescriptor*) override {}
    void SetSurfaceVariable(CSVarDescriptor*) override {}

private:
    CPlot3DDoc& m_doc;
};
