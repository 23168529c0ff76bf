// IXyPlotSource: what the XY plot objects read of and ask of their document: the domain box,
// the time steps, the variables, the visit of time steps for sampling, the recorded state
// changes and the current object. The viewer's document implements it; a plot node finds it
// through its document pointer.
#pragma once

#include "foundation/TPoint3D.h"

#include <cstdint>

class CObjManNode;
class CSVarDescriptor;
class IFrameProcessor;

class IXyPlotSource
{
public:
    virtual ~IXyPlotSource() = default;

    /// The domain box's minimum and maximum corners.
    virtual void GetXyDomainBox(TPoint3D& min, TPoint3D& max) const = 0;
    virtual int GetXyStepCount() const = 0;
    /// The model time of step `step` (0 .. count - 1).
    virtual double GetXyStepTime(int step) const = 0;
    /// The loaded step; -1 before any.
    virtual int GetXyCurrentStep() const = 0;
    /// The variable a new graph plots; null when the results have none.
    virtual CSVarDescriptor* GetXyDefaultVariable() const = 0;
    /// The scalar variable of exactly this name; null when none.
    virtual CSVarDescriptor* FindXyVariable(const char* name) const = 0;
    /// Visits steps from `start` as the processor asks (see IFrameProcessor); false, after a
    /// message, when a step could not be read.
    virtual bool VisitXySteps(IFrameProcessor& processor, int start) = 0;
    /// Opens a recorded change of the XY plots.
    virtual void BeginXyChange() = 0;
    /// Closes it: recorded with `commit`, dropped without.
    virtual void EndXyChange(bool commit) = 0;
    /// Tells the views of a change (hint bits of the document).
    virtual void NotifyXyChange(std::uint32_t hint) = 0;
    virtual CObjManNode* GetXyCurrentObject() const = 0;
    virtual void SetXyCurrentObject(CObjManNode* node) = 0;

    /// The hint of moved or changed XY plot data.
    static constexpr std::uint32_t kHintXyPlotData = 0x400000;
};

/// The source of a node's document; null when the node has none or it is not a plot document.
IXyPlotSource* GetXyPlotSource(const CObjManNode* node);
