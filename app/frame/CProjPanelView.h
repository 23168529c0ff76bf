// CProjPanelView: a project view as the content of a panel: the client window places and
// focuses the view's window, and the main frame's view-undo commands and the configuration
// files reach its camera history and camera.
#pragma once

#include "app/frame/IPanelView.h"

#include <memory>

class CProjView;

class CProjPanelView : public IPanelView
{
public:
    explicit CProjPanelView(std::unique_ptr<CProjView> view);
    ~CProjPanelView() override;

    CProjView& GetView() { return *m_pView; }

    int GetViewKind() const override;
    CWnd& GetPanelWnd() override;
    bool CanUndoView() const override;
    bool CanRedoView() const override;
    void UndoViewChange() override;
    void RedoViewChange() override;
    bool SaveViewState(CViewUndoState& state) override;
    void RestoreViewState(const CViewUndoState& state) override;

private:
    std::unique_ptr<CProjView> m_pView;
};
