// IRangeView: the palette window as the document reaches it: besides the update hints (it is
// told first), the variable it shows and the value its legend marks.
#pragma once

#include "viewer/document/IPlotUpdateReceiver.h"

class CSVarDescriptor;

class IRangeView : public IPlotUpdateReceiver
{
public:
    /// The variable shown; null when none is chosen.
    virtual CSVarDescriptor* GetCurrentVariable() const = 0;
    /// Shows the variable (null: the document's default one) and, when that is another one,
    /// tells the document with the range view as sender.
    virtual void SetVariable(CSVarDescriptor* variable) = 0;
    /// Marks an SI value of the shown variable on the legend; nothing without one.
    virtual void SetMarkerValue(double value) = 0;
};
