// IAlignView: the active panel view as the align and equispace commands need it. Which side
// is "left" or "top" only means something in a 2-D projection, so the document collects the
// objects that may move and the view moves them. The views register it when they exist;
// without it (batch runs, the document alone) there is no active view and the commands stay
// disabled.
#pragma once

#include "platform/TRegistry.h"

#include <vector>

class CNodeObj;

class IAlignView
{
public:
    /// The view kind of the active panel view of the main window: 0 to 5 the 2-D views, 6 the
    /// 3-D view; -1 when there is no main window or no active panel view.
    virtual int GetActiveViewKind() const = 0;
    /// Aligns (mode 0 left, 1 right, 2 top, 3 bottom, 4 horizontal centres, 5 vertical
    /// centres) or equispaces (6 horizontally, 7 vertically) the nodes on the anchor in the
    /// active view's plane.
    virtual void AlignObjects(int mode, CNodeObj* anchor, const std::vector<CNodeObj*>& nodes) = 0;

protected:
    IAlignView() = default;
    IAlignView(const IAlignView&) = default;
    IAlignView& operator=(const IAlignView&) = default;
    ~IAlignView() = default;
};

/// Headless: no active view; aligning does nothing.
template <> IAlignView& TRegistry<IAlignView>::Headless();
