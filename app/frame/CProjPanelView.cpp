// CProjPanelView: the panel's calls handed to the project view.
#include "app/frame/CProjPanelView.h"

#include "views/base/CProjView.h"

#include "views/CViewUndoState.h"

// Presents a project view as panel content by forwarding the panel interface's calls to the view
// it owns. It keeps no state besides that view, which must not be null because the calls
// dereference it unchecked.
CProjPanelView::CProjPanelView(std::unique_ptr<CProjView> view) : m_pView(std::move(view))
{
}

// Defaulted here because unique_ptr needs the complete CProjView to delete it, and the header only
// forward-declares that class.
CProjPanelView::~CProjPanelView() = default;

int CProjPanelView::GetViewKind() const
{
    return m_pView->GetViewKind();
}

CWnd& CProjPanelView::GetPanelWnd()
{
    return *m_pView;
}

bool CProjPanelView::CanUndoView() const
{
    return m_pView->CanUndoView();
}

bool CProjPanelView::CanRedoView() const
{
    return m_pView->CanRedoView();
}

void CProjPanelView::UndoViewChange()
{
    m_pView->UndoViewChange();
}

void CProjPanelView::RedoViewChange()
{
    m_pView->RedoViewChange();
}

bool CProjPanelView::SaveViewState(CViewUndoState& state)
{
    m_pView->SaveViewState(state);
    // The result is true for every view; it carries nothing back from the call above.
    return true;
}

void CProjPanelView::RestoreViewState(const CViewUndoState& state)
{
    m_pView->RestoreViewState(state);
}
