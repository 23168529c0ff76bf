// The headless default of the property dialogs, and the run with the power panel.
#include "model/IPropsDialogs.h"

namespace
{
class CHeadlessPropsDialogs : public IPropsDialogs
{
public:
    bool RunPropsDialog(CModelProps&, CCompObj*, IModelDocument*, CWnd*, int*) override
    {
        // Neither the set nor the check box state is touched.
        return false;
    }
    CWnd* CreatePropsDialog(CModelProps&, CCompObj*, IModelDocument*, CWnd*) override
    {
        return nullptr;
    }
};
} // namespace

template <> IPropsDialogs& TRegistry<IPropsDialogs>::Headless()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static CHeadlessPropsDialogs dialogs;
    return dialogs;
}

bool RunPropsDialogWithPowerPanel(CModelProps& props, CCompObj* component, IModelDocument* document,
                                  CWnd* parent, int& distributePower)
{
    // The dialog writes to a copy, so a state changed before Cancel is dropped.
    int state = distributePower;
    if (TRegistry<IPropsDialogs>::Get().RunPropsDialog(props, component, document, parent, &state))
    {
        distributePower = state;
        return true;
    }
    // Also reached when headless: a caller's 1 becomes 0 though no dialog was shown.
    distributePower = 0;
    return false;
}
