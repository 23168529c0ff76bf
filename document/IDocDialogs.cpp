// The headless default of the document's dialogs: each one is cancelled at once.
#include "document/IDocDialogs.h"

#include "platform/IUiService.h"

namespace
{
// Answers each dialog call with IDCANCEL and leaves the arguments untouched, so code that asks for
// a dialog without a user interface takes its cancel path.
class CHeadlessDocDialogs : public IDocDialogs
{
public:
    int RunSelectedProperties(CSorvikDoc&, std::vector<CNodeObj*>&, CWnd*, bool&) override
    {
        return IDCANCEL;
    }
    int RunSelectedSize(CSorvikDoc&, std::vector<CNodeObj*>&, CWnd*) override { return IDCANCEL; }
    int RunClone(CSorvikDoc&, CWnd*) override { return IDCANCEL; }
    int RunDocProperties(CDocProperties&, CWnd*) override { return IDCANCEL; }
    int RunLocalAxes(CSorvikDoc&, const std::vector<CNodeObj*>*, CWnd*) override
    {
        return IDCANCEL;
    }
    int RunInternalSettings(CSolverSettings&, CWnd*) override { return IDCANCEL; }
    int RunImportedData(CSorvikDoc&, std::vector<TPowerEntry>&, CWnd*) override { return IDCANCEL; }
};
} // namespace

template <> IDocDialogs& TRegistry<IDocDialogs>::Headless()
{
    // Built on the first call and shared by later ones; it holds no state, so callers cannot
    // affect each other.
    static CHeadlessDocDialogs dialogs;
    return dialogs;
}
