// CModelCheckWindow: the Model Check window as the document opens it: one modeless window per
// document, owned by the application's main window, that refreshes and turns to a page on the
// document's request.
#pragma once

#include "document/IModelCheckWindow.h"

class CModelCheckWindow : public IModelCheckWindow
{
public:
    void Open(CSorvikDoc& document) override;
    void Refresh(CSorvikDoc& document) override;
    void ShowCategoryPage(CSorvikDoc& document, int position, const CString& text) override;
};
