// CModelCheckWindow: the Model Check window as the document opens it: one modeless window per
// document, owned by the application's main window, that refreshes and turns to a page on the
// document's request; and the Model Check command, which opens it or brings it forward.
#pragma once

#include "document/IDocCommandSet.h"
#include "document/IModelCheckWindow.h"

class CModelCheckWindow : public IModelCheckWindow, public IDocCommandSet
{
public:
    /// Model Check: the emissivities brought up to date, then the window opened or brought
    /// forward.
    void Execute(CSorvikDoc& document, UINT id) override;
    void Open(CSorvikDoc& document) override;
    void Refresh(CSorvikDoc& document) override;
    void ShowCategoryPage(CSorvikDoc& document, int position, const CString& text) override;
};
