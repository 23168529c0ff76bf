// CPlotDocXyPlotBarSource: the XY plot toolbar's source over the viewer's document: its
// variables and XY plots, the shown plot, and the choices of a plot and of the shown graph's
// variable, each a recorded change of the document.
#pragma once

#include "viewer/mainframe/IXyPlotBarSource.h"

#include <functional>

class CPlot3DDoc;

class CPlotDocXyPlotBarSource : public IXyPlotBarSource
{
public:
    /// `focusFrame` gives the keyboard back to the XY frame (nothing when empty).
    explicit CPlotDocXyPlotBarSource(CPlot3DDoc& doc, std::function<void()> focusFrame = {})
        : m_doc(doc), m_focusFrame(std::move(focusFrame))
    {
    }

    const CPlotFileData* GetPlotData() const override;
    const CXyPlotContainer* GetXyPlots() const override;
    CObjManNode* GetCurrentXyPlot() const override;
    const CSVarDescriptor* GetCurrentPlotVariable() const override;
    void SetCurrentXyPlot(CObjManNode* plot) override;
    bool SetCurrentPlotVariable(CSVarDescriptor* variable) override;
    void AnnouncePlotDataChanged() override;
    void FocusFrame() override;

private:
    CPlot3DDoc& m_doc;
    std::function<void()> m_focusFrame;
};
