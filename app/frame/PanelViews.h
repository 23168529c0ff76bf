// The view a panel of the client window shows for a panel type, and the active panel view as
// the document's align commands reach it.
#pragma once

#include "app/frame/IPanelView.h"

#include "document/IAlignView.h"

#include "platform/window/WinTypes.h"

#include <memory>

class CProjView;

/// Makes the view of `type` as a visible child of `parent` with control id `id` and an empty
/// rectangle; null for a type outside 0..6 or when its window cannot be made.
std::unique_ptr<IPanelView> CreatePanelView(int type, CWnd& parent, UINT id);

/// The view the current document's mode record names active: a 2-D side aligns and spaces
/// the objects, the 3-D view does nothing (the document keeps the commands disabled there).
class CPanelAlignView : public IAlignView
{
public:
    int GetActiveViewKind() const override;
    void AlignObjects(int mode, CNodeObj* anchor, const std::vector<CNodeObj*>& nodes) override;

private:
    CProjView* GetActiveView() const;
};
