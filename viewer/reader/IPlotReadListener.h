// IPlotReadListener: what the plot-file reader tells the document that reads through it, so
// that the derived variables and results follow each step as it is read.
#pragma once

class CScalarFieldContainer;

class IPlotReadListener
{
public:
    virtual ~IPlotReadListener() = default;
    /// The file's variables are read (before the grids).
    virtual void OnVariablesRead() = 0;
    /// The components and the component-data block are read (before the steps). The component
    /// tree is built now: a step holds device parameters only for the components on its nodes.
    /// Throws kPltBadComponentData when the tree leaves a component without a node.
    virtual void OnComponentDataRead() = 0;
    /// A step's fields were read (the current step's, or another's read again for a walk over
    /// the steps); values that are not numbers are still in.
    virtual void OnFieldsRead(CScalarFieldContainer& fields) = 0;
    /// A step became the current one, whole; `resetRanges` when its ranges start anew.
    virtual void OnStepRead(bool resetRanges) = 0;
};
