// IXyPlotBarSource: what the XY plot toolbar reads and changes: the result's variables, the
// XY plots of the document's "XY Plot" group, the current plot with its variable, and the
// choices of a plot and of its variable.
#pragma once

class CObjManNode;
class CPlotFileData;
class CSVarDescriptor;
class CXyPlotContainer;

class IXyPlotBarSource
{
public:
    virtual ~IXyPlotBarSource() = default;

    /// The loaded result; null when none is.
    virtual const CPlotFileData* GetPlotData() const = 0;
    virtual const CXyPlotContainer* GetXyPlots() const = 0;
    /// The current XY plot; null when none is.
    virtual CObjManNode* GetCurrentXyPlot() const = 0;
    /// The current plot's variable; null when it has none.
    virtual const CSVarDescriptor* GetCurrentPlotVariable() const = 0;
    /// Makes the plot current.
    virtual void SetCurrentXyPlot(CObjManNode* plot) = 0;
    /// Gives the current plot the variable; true when that changed the plot.
    virtual bool SetCurrentPlotVariable(CSVarDescriptor* variable) = 0;
    /// Tells the views that the current plot's data changed.
    virtual void AnnouncePlotDataChanged() = 0;
    /// Gives the keyboard back to the toolbar's frame.
    virtual void FocusFrame() = 0;
};
