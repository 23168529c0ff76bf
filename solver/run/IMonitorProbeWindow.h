// IMonitorProbeWindow: what the monitor data tells the window attached to it when the model
// changes under a run's probe lists: a monitored object replaced by another (an undo brings a
// copy back), one lost, the list to be built again. The monitor window implements it.
#pragma once

class CNodeObj;

class IMonitorProbeWindow
{
public:
    /// Whether the window is shown now (its probe list can take changes).
    virtual bool IsProbeListShown() const = 0;
    virtual void UpdateProbeList(CNodeObj* node, bool rebuild, bool redraw) = 0;
    virtual void RefreshProbes() = 0;
    virtual void ReplaceProbe(CNodeObj* oldNode, CNodeObj* newNode) = 0;

protected:
    IMonitorProbeWindow() = default;
    IMonitorProbeWindow(const IMonitorProbeWindow&) = default;
    IMonitorProbeWindow& operator=(const IMonitorProbeWindow&) = default;
    ~IMonitorProbeWindow() = default;
};
