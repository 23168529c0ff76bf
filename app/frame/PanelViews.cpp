// The panels' views: the model's 3-D view for the perspective panel of the current document;
// the sides still show the caption stand-in.
#include "app/frame/PanelViews.h"

#include "app/frame/CCaptionPanel.h"
#include "app/frame/CProjPanelView.h"
#include "app/frame/PanelArrangement.h"
#include "app/CAppObj.h"

#include "views/model3d/C3DView.h"

#include "platform/CStringTable.h"

std::unique_ptr<IPanelView> CreatePanelView(int type, CWnd& parent, UINT id)
{
    if (type < 0 || type >= kPanelTypeCount)
        return nullptr;
    CAppObj* app = GetAppObj();
    CSorvikDoc* document = app ? app->GetCurrentDocument() : nullptr;
    if (type == CProjView::kPerspectiveKind && document)
    {
        auto view = std::make_unique<C3DView>();
        if (!view->CreateView(parent, id, document))
            return nullptr;
        // The panel's name stays the window's text, as the stand-in panels carry theirs.
        view->SetWindowText(LoadResString(PanelCaptionId(type)));
        return std::make_unique<CProjPanelView>(std::move(view));
    }
    auto panel = std::make_unique<CCaptionPanel>(type);
    if (!panel->CreatePanel(parent, id))
        return nullptr;
    return panel;
}
