// CPlotUpdateBatch: how the viewer's document tells its receivers of a change. Batches nest;
// inside one a change only adds its hint bits, and the outermost batch sends what its inner
// ones passed on, once. The range view hears first, then the other views, then the main frame.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class IPlotUpdateReceiver;

class CPlotUpdateBatch
{
public:
    /// Batches nest this deep; deeper ones only count.
    static constexpr int kMaxDepth = 64;

    void Begin();
    /// Closes the innermost batch; with `dispatch` its bits go to the enclosing batch, or out
    /// when it was the outermost; without, they are dropped.
    void End(bool dispatch);
    /// Announces a change: collected inside a batch, else sent at once.
    void Notify(IPlotUpdateReceiver* sender, std::uint32_t hint);
    int GetDepth() const { return m_depth; }
    /// Forgets every open batch and the bits it holds.
    void Reset() { m_depth = 0; }

    // Receivers (not owned; each removes itself before it goes)

    void SetRangeView(IPlotUpdateReceiver* view) { m_rangeView = view; }
    IPlotUpdateReceiver* GetRangeView() const { return m_rangeView; }
    void AddView(IPlotUpdateReceiver* view);
    void RemoveView(IPlotUpdateReceiver* view);
    void SetMainFrame(IPlotUpdateReceiver* frame) { m_mainFrame = frame; }
    IPlotUpdateReceiver* GetMainFrame() const { return m_mainFrame; }

private:
    void Dispatch(IPlotUpdateReceiver* sender, std::uint32_t hint);

    int m_depth = 0;
    /// The bits each open batch collected, outermost first.
    std::array<std::int32_t, kMaxDepth> m_levels{};
    IPlotUpdateReceiver* m_rangeView = nullptr;
    std::vector<IPlotUpdateReceiver*> m_views;
    IPlotUpdateReceiver* m_mainFrame = nullptr;
};
