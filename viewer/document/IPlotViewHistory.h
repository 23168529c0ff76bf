// IPlotViewHistory: a view that keeps its own history of camera states (the 3-D view, the
// section view), lying above the document. The document's Undo and Redo walk it when the step
// they take is one of that view's moves, and its snapshots take the view's camera along.
#pragma once

#include <memory>

class CObject;

class IPlotViewHistory
{
public:
    /// A snapshot of the view's camera (the caller owns it).
    virtual std::unique_ptr<CObject> CreateViewSnapshot() const = 0;
    /// Takes the camera of a snapshot of the view's own kind (others and null: nothing).
    virtual void ApplyViewSnapshot(const CObject* snapshot) = 0;
    /// Back one entry of the view's history (the present camera kept for Next).
    virtual void OnPreviousView() = 0;
    /// Forward one entry; nothing at the end.
    virtual void OnNextView() = 0;

protected:
    IPlotViewHistory() = default;
    IPlotViewHistory(const IPlotViewHistory&) = default;
    IPlotViewHistory& operator=(const IPlotViewHistory&) = default;
    ~IPlotViewHistory() = default;
};
