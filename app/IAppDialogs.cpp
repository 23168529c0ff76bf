// The headless application dialogs: none.
#include "app/IAppDialogs.h"

#include "platform/IUiService.h"

namespace
{
// Answers for a program without these dialogs: nothing is reported as existing, a modal run ends
// as cancelled at once, and no optimiser window is made.
class CNoAppDialogs : public IAppDialogs
{
public:
    bool HasDialog(EAppDialog) const override { return false; }
    int RunModal(EAppDialog, CSorvikDoc*, CWnd*) override { return IDCANCEL; }
    CWnd* OpenOptCenter(CSorvikDoc&, CWnd*) override { return nullptr; }
};
} // namespace

template <> IAppDialogs& TRegistry<IAppDialogs>::Headless()
{
    static CNoAppDialogs dialogs;
    return dialogs;
}
