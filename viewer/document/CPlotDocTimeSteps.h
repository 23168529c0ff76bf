// CPlotDocTimeSteps: the document's time steps part: making another step of the loaded file
// current (read whole before it replaces anything, its derived results made and every plot
// object refreshed), and keeping only the current step when the file changed under the viewer.
#pragma once

class CPlot3DDoc;

class CPlotDocTimeSteps
{
public:
    explicit CPlotDocTimeSteps(CPlot3DDoc& doc) : m_doc(doc) {}
    CPlotDocTimeSteps(const CPlotDocTimeSteps&) = delete;
    CPlotDocTimeSteps& operator=(const CPlotDocTimeSteps&) = delete;

    /// Makes step `step` current. A step that cannot be read leaves the current one whole; a
    /// file changed since it was loaded keeps only the current step. False in both cases.
    [[nodiscard]] bool LoadTimeStep(int step);
    /// Forgets every step but the current one, which becomes step 0.
    void KeepOnlyCurrentStep();

private:
    CPlot3DDoc& m_doc;
};
