// The panels' views: for now every type gets the caption stand-in.
#include "app/frame/PanelViews.h"

#include "app/frame/CCaptionPanel.h"
#include "app/frame/PanelArrangement.h"

std::unique_ptr<IPanelView> CreatePanelView(int type, CWnd& parent, UINT id)
{
    if (type < 0 || type >= kPanelTypeCount)
        return nullptr;
    auto panel = std::make_unique<CCaptionPanel>(type);
    if (!panel->CreatePanel(parent, id))
        return nullptr;
    return panel;
}
