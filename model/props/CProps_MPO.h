// CProps_MPO: the monitor probe, kind "Monitor Probe" (type code 17): a point whose
// temperature, pressure and velocity the solver reports while it runs, shown as curves in the
// convergence monitor. Each probe gets a curve style and colour that no other probe of the
// model uses while there are free ones.
#pragma once

#include "model/props/CModelProps.h"

#include <array>

class CProps_MPO : public CModelProps
{
    DECLARE_SERIAL(CProps_MPO)

public:
    /// The newest archive form.
    static constexpr unsigned int kSchema = 0;

    /// Bits of the monitored variables.
    enum EMonitoredVariable : int
    {
        MONITOR_TEMPERATURE = 1,
        MONITOR_PRESSURE = 2,
        MONITOR_VELOCITY = 4,
    };

    /// A variable a probe may monitor: its label's string id, its bit and the units quantity
    /// of its values.
    struct TMonitoredVariable
    {
        unsigned int nameId;
        int bit;
        int unitsQuantity;
    };
    /// The variables in the order the report and the dialog list them.
    static constexpr std::array<TMonitoredVariable, 3> kMonitoredVariables = {{
        {949, MONITOR_TEMPERATURE, 19},
        {950, MONITOR_PRESSURE, 15},
        {951, MONITOR_VELOCITY, 25},
    }};

    /// A curve of the convergence monitor: line style (0 solid, 2 dotted) and colour
    /// (0x00BBGGRR).
    struct TCurve
    {
        int style;
        int color;
    };
    /// The curves handed to new probes, in the order they are handed out.
    static const std::array<TCurve, 14> kCurves;

    CProps_MPO() = default;
    /// Copies the stored values; the probe index starts unset.
    CProps_MPO(const CProps_MPO& other);
    ~CProps_MPO() override = default;

    /// Archive form, schema 0: the base's class tag, the curve colour and style and the
    /// monitored variables.
    void Serialize(CArchive& ar) override;
    CModelProps* Clone() const override;
    /// The stored values from a probe.
    void CopyFrom(const CModelProps& other) override;
    void SetDefaults(IModelDocument* document) override;
    /// Gives the probe the first curve that no probe in the document's model uses; when all
    /// are used, one of them at random.
    void ApplyDocumentSettings(IModelDocument* document) override;
    int GetTypeCode() const override;
    bool HasPropertiesDialog() const override;
    bool EditPropertiesDialog(CCompObj* component, IModelDocument* document, CWnd* parent) override;
    CWnd* CreatePropertiesDialog(CCompObj* component, IModelDocument* document,
                                 CWnd* parent) override;
    /// The base comparison, then the curve and the monitored variables (not the probe index).
    bool IsEqual(const CModelProps& other) const override;
    /// Whether the probe watches temperature, pressure and velocity.
    void WriteReport(IReportWriter& writer, const CTransform* transform, CNodeObj* node,
                     IModelDocument* document) override;

    int GetCurveColor() const { return m_nCurveColor; }
    void SetCurveColor(int color) { m_nCurveColor = color; }
    int GetCurveStyle() const { return m_nCurveStyle; }
    void SetCurveStyle(int style) { m_nCurveStyle = style; }
    /// Bit mask of EMonitoredVariable.
    int GetMonitoredVariables() const { return m_nMonitoredVariables; }
    void SetMonitoredVariables(int variables) { m_nMonitoredVariables = variables; }
    /// Position among the monitor probes of the solver's model; -1 until it is written.
    int GetProbeIndex() const { return m_nProbeIndex; }
    void SetProbeIndex(int index) { m_nProbeIndex = index; }

private:
    int m_nCurveColor = 0;
    int m_nCurveStyle = 0;
    int m_nMonitoredVariables = MONITOR_TEMPERATURE | MONITOR_PRESSURE | MONITOR_VELOCITY;
    int m_nProbeIndex = -1;
};
