// The headless default of the studies' dialogs.
#include "document/IStudyDialogs.h"

namespace
{
class CNoStudyDialogs : public IStudyDialogs
{
public:
    bool RunParametersLibrary(CSorvikDoc&, CWnd*) override { return false; }
};
} // namespace

template <> IStudyDialogs& TRegistry<IStudyDialogs>::Headless()
{
    static CNoStudyDialogs dialogs;
    return dialogs;
}
