// The headless default of the parametric kinds' dialogs.
#include "objects/parametric/IParametricDialogs.h"

namespace
{
class CHeadlessParametricDialogs : public IParametricDialogs
{
public:
    int RunDialog(CParametricObj&, IModelDocument*, CWnd*) override { return 0; }
    CDialog* CreateDialog(CParametricObj&, IModelDocument*, CWnd*) override { return nullptr; }
};
} // namespace

template <> IParametricDialogs& TRegistry<IParametricDialogs>::Headless()
{
    // Built on the first call and kept until the program ends, so the reference stays valid; it
    // has no state, so callers can share it.
    static CHeadlessParametricDialogs dialogs;
    return dialogs;
}
