// PointArrayCalculator: gathers, per time step, the points at which an XY graph needs its
// variable, and fills each request's slot when the document visits that step, so that every
// needed step is read once and the others not at all.
#pragma once

#include "viewer/reader/CPlotFileData.h"

#include "foundation/TPoint3D.h"

#include <memory>
#include <vector>

class CSVarDescriptor;
class CScalarFieldContainer;

class PointArrayCalculator : public IFrameProcessor
{
public:
    PointArrayCalculator(int stepCount, const CSVarDescriptor* variable);

    /// Asks for the value at `position` in step `step` into `slot`; steps outside the range
    /// are ignored.
    void AddRequest(int step, const TPoint3D& position, double* slot);
    /// Fills the step's requests; returns the next step with requests, -1 when none.
    int ProcessFrame(int step, const CScalarFieldContainer* fields) override;
    /// The first step with requests; -1 when none.
    int GetFirstStep() const { return NextStepFrom(0); }

private:
    struct TRequest
    {
        TPoint3D m_position;
        double* m_slot;
    };
    int NextStepFrom(int step) const;

    std::vector<std::unique_ptr<std::vector<TRequest>>> m_lists;
    const CSVarDescriptor* m_variable;
};
