// IFrameUpdateTarget: a bar of the viewer's main frame (or its measure dialog) that follows the
// document: the main frame passes each update on to the bars in a fixed order.
#pragma once

#include <cstdint>

class IPlotUpdateReceiver;

class IFrameUpdateTarget
{
public:
    virtual ~IFrameUpdateTarget() = default;
    /// The document changed: `sender` announced it (null: the document), `flags` its hint.
    virtual void OnDocumentUpdate(IPlotUpdateReceiver* sender, std::uint32_t flags) = 0;
};
