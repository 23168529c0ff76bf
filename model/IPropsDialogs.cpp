// Registration of the property dialogs and their headless default.
#include "model/IPropsDialogs.h"

namespace
{
class CHeadlessPropsDialogs : public IPropsDialogs
{
public:
    bool RunPropsDialog(CModelProps&, CCompObj*, IModelDocument*, CWnd*, int*) override
    {
        return false;
    }
    CWnd* CreatePropsDialog(CModelProps&, CCompObj*, IModelDocument*, CWnd*) override
    {
        return nullptr;
    }
};

CHeadlessPropsDialogs g_headless;
IPropsDialogs* g_dialogs = nullptr;
} // namespace

IPropsDialogs* SetPropsDialogs(IPropsDialogs* dialogs)
{
    IPropsDialogs* const previous = g_dialogs;
    g_dialogs = dialogs;
    return previous;
}

IPropsDialogs& GetPropsDialogs()
{
    return g_dialogs ? *g_dialogs : g_headless;
}

bool RunPropsDialogWithPowerPanel(CModelProps& props, CCompObj* component, IModelDocument* document,
                                  CWnd* parent, int& distributePower)
{
    int state = distributePower;
    if (GetPropsDialogs().RunPropsDialog(props, component, document, parent, &state))
    {
        distributePower = state;
        return true;
    }
    distributePower = 0;
    return false;
}
