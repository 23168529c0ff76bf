// IVariableBarSource: what the variables toolbar reads and changes: the result's variables and
// the current step's fields, the current section, what the views show, and the operations that
// a choice in one of its combos runs.
#pragma once

class CPlotFileData;
class CPlotSection;
class CSVarDescriptor;
class CVVarDescriptor;

class IVariableBarSource
{
public:
    virtual ~IVariableBarSource() = default;

    /// The loaded result; null when none is.
    virtual const CPlotFileData* GetPlotData() const = 0;
    virtual CPlotSection* GetCurrentSection() const = 0;
    /// Whether the 3-D view exists, and its surface variable.
    virtual bool HasSceneView() const = 0;
    virtual const CSVarDescriptor* GetSceneScalarVariable() const = 0;
    /// The variable that colours the streamlines; null for their solid colour.
    virtual const CSVarDescriptor* GetStreamlineScalarVariable() const = 0;
    /// Whether the current object is a streamline or a streamline group.
    virtual bool IsStreamlineCurrent() const = 0;
    /// The variable whose legend the active view shows; null when none.
    virtual const CSVarDescriptor* GetActiveViewVariable() const = 0;
    virtual void ShowVariableInPalette(const CSVarDescriptor* variable) = 0;

    // The choices, each in one update of the document where it changes the current section.
    virtual void SetSectionScalarVariable(CSVarDescriptor* variable) = 0;
    virtual void SetSectionVectorVariable(CVVarDescriptor* variable) = 0;
    virtual void SetSectionVectorColorVariable(CSVarDescriptor* variable) = 0;
    virtual void SetStreamlineScalarVariable(CSVarDescriptor* variable) = 0;
    virtual void SetSurfaceVariable(CSVarDescriptor* variable) = 0;
};
