// The panels' views: the six 2-D sides and the model's 3-D view of the current document; the
// active one of them aligns objects for the document's align commands.
#include "app/frame/PanelViews.h"

#include "app/frame/CCaptionPanel.h"
#include "app/frame/CProjPanelView.h"
#include "app/frame/IFrameApp.h"
#include "app/frame/PanelArrangement.h"

#include "views/model2d/C2DView.h"
#include "views/model3d/C3DView.h"

#include "document/CSorvikDoc.h"
#include "document/CViewModeState.h"

#include "platform/CStringTable.h"

std::unique_ptr<IPanelView> CreatePanelView(int type, CWnd& parent, UINT id)
{
    if (type < 0 || type >= kPanelTypeCount)
        return nullptr;
    IFrameApp* app = GetFrameApp();
    CSorvikDoc* document = app ? app->GetCurrentDocument() : nullptr;
    if (document && type <= CProjView::kPerspectiveKind)
    {
        std::unique_ptr<CProjView> view;
        if (type == CProjView::kPerspectiveKind)
            view = std::make_unique<C3DView>();
        else
            view = std::make_unique<C2DView>(type);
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

CProjView* CPanelAlignView::GetActiveView() const
{
    IFrameApp* app = GetFrameApp();
    CSorvikDoc* document = app ? app->GetCurrentDocument() : nullptr;
    return document ? static_cast<CProjView*>(document->GetViewModeState().GetActiveView())
                    : nullptr;
}

int CPanelAlignView::GetActiveViewKind() const
{
    const CProjView* view = GetActiveView();
    return view ? view->GetViewKind() : -1;
}

void CPanelAlignView::AlignObjects(int mode, CNodeObj* anchor, const std::vector<CNodeObj*>& nodes)
{
    if (auto* view = dynamic_cast<C2DView*>(GetActiveView()))
        view->AlignObjects(mode, anchor, nodes);
}
