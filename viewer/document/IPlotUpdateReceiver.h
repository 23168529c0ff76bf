// IPlotUpdateReceiver: what the viewer's document sends its changes to: the range view, the
// other views and the main frame, each testing the hint bits it cares about.
#pragma once

#include <cstdint>

class IPlotUpdateReceiver
{
public:
    virtual ~IPlotUpdateReceiver() = default;
    /// A change of the document or of what the views show; `sender` is the receiver that
    /// announced it (it is not told again), or null.
    virtual void OnUpdate(IPlotUpdateReceiver* sender, std::uint32_t hint) = 0;
};
