// Opening, refreshing and turning the pages of a document's Model Check window.
#include "dialogs/check/CModelCheckWindow.h"

#include "dialogs/check/CModelErrorsDlg.h"

#include "document/CDocWindows.h"
#include "document/CSorvikDoc.h"

#include "platform/CString.h"
#include "platform/window/CWinApp.h"

namespace
{
CModelErrorsDlg* WindowOf(const CSorvikDoc& document)
{
    auto* window = dynamic_cast<CModelErrorsDlg*>(document.GetWindows().GetModelCheckDialog());
    return window && window->GetSafeHwnd() ? window : nullptr;
}
} // namespace

void CModelCheckWindow::Execute(CSorvikDoc& document, UINT /*id*/)
{
    document.GetWindows().OpenModelCheck();
}

void CModelCheckWindow::Open(CSorvikDoc& document)
{
    if (CModelErrorsDlg* open = WindowOf(document))
    {
        (void)open->SetActiveWindow();
        return;
    }
    if (!document.GetModelErrors())
        return;
    auto* window = new CModelErrorsDlg(document, AfxGetMainWnd());
    // The window is known before it opens: its first check may hear of itself.
    document.GetWindows().SetModelCheckDialog(window);
    if (!window->CreateModeless())
    {
        document.GetWindows().ForgetModelCheckDialog();
        delete window;
    }
}

void CModelCheckWindow::Refresh(CSorvikDoc& document)
{
    if (CModelErrorsDlg* open = WindowOf(document))
        open->RefreshFromModel();
}

void CModelCheckWindow::ShowCategoryPage(CSorvikDoc& document, int position, const CString& text)
{
    if (CModelErrorsDlg* open = WindowOf(document))
        open->ShowCategoryPage(position, text);
}
