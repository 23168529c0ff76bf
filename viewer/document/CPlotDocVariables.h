// CPlotDocVariables: the document's variables part: the variables chosen (the current scalar
// and vector, the one the model's surfaces show, the velocity), the magnitude variables of the
// vectors, the work after every step (magnitude fields, component statistics and powers,
// device values, ranges), the domain and palette ranges the user sets, what the palette window
// shows, and the palette-range commands of the menus and bars.
#pragma once

#include <map>

class CObjManGroup;
class CPlot3DDoc;
class CScalarFieldContainer;
class CSVarDescriptor;
class CVVarDescriptor;

class CPlotDocVariables
{
public:
    explicit CPlotDocVariables(CPlot3DDoc& doc) : m_doc(doc) {}
    CPlotDocVariables(const CPlotDocVariables&) = delete;
    CPlotDocVariables& operator=(const CPlotDocVariables&) = delete;

    // The variables

    CSVarDescriptor* FindScalarVariable(const char* name) const;
    CVVarDescriptor* FindVectorVariable(const char* name) const;
    void ClearVariableSelection();
    void SelectDefaultVariables();
    void CreateMagnitudeVariables();
    /// The variables went with the document: their magnitudes are forgotten.
    void ForgetMagnitudes() { m_magnitudes.clear(); }
    /// The magnitude variable of a vector variable; null when none.
    CSVarDescriptor* GetMagnitudeVariable(const CVVarDescriptor* vector) const;
    CSVarDescriptor* GetCurrentScalarVariable() const { return m_currentScalar; }
    CVVarDescriptor* GetCurrentVectorVariable() const { return m_currentVector; }
    CSVarDescriptor* GetViewScalarVariable() const { return m_viewScalar; }
    CVVarDescriptor* GetVelocityVariable() const { return m_velocity; }

    // The work after every step

    void ComputeMagnitudeFields(CScalarFieldContainer* fields);
    /// Every part with surface values of a vector's three components gets those of its
    /// magnitude.
    void ComputeComponentMagnitudeStatistics();
    void ComputeComponentStatistics();
    /// Every component node below `group` takes the sum of its parts' power (code 24).
    void SumGroupPowers(CObjManGroup* group);
    /// The device values a step's parts derive: T and p extremes, their own further values
    /// and, for a part alone on its node, its surface temperatures.
    void DeriveDeviceParams(int step);
    void ComputeVariableRange(CSVarDescriptor* variable, bool reset);
    /// A step was read: statistics, powers and every scalar variable's range (`resetRanges`:
    /// the domain and palette ranges start from the full range again).
    void OnStepRead(bool resetRanges);

    // Ranges and the palette window

    /// A null variable means the current section's scalar variable; without one, nothing.
    void SetVariableDomainRange(CSVarDescriptor* variable, double low, double high);
    void SetVariablePaletteRange(CSVarDescriptor* variable, double low, double high);
    /// The variable the palette window shows; null without the window or a variable.
    CSVarDescriptor* GetRangeViewVariable() const;
    /// The palette window shows the variable: told of its range again (hint 0x400) when it
    /// shows it already, else switched to it. Nothing without the window.
    void ShowVariableInRangeView(CSVarDescriptor* variable);
    /// The palette window's legend marks the SI value. Nothing without the window.
    void ShowValueInRangeView(double value);
    /// Whether the command is a palette-range command, and whether it can run now.
    bool GetPaletteRangeCommandState(unsigned int id, bool& enabled) const;
    /// Runs a palette-range command (not the dialog's); false when it is none of them.
    bool RunPaletteRangeCommand(unsigned int id);

private:
    CPlot3DDoc& m_doc;
    std::map<const CVVarDescriptor*, CSVarDescriptor*> m_magnitudes;
    CSVarDescriptor* m_currentScalar = nullptr;
    CVVarDescriptor* m_currentVector = nullptr;
    CSVarDescriptor* m_viewScalar = nullptr;
    CSVarDescriptor* m_scalarSlots[2] = {nullptr, nullptr};
    CVVarDescriptor* m_velocity = nullptr;
};
