// Registration of the enclosure properties dialog and its headless default.
#include "model/IEnclosureDialogs.h"

namespace
{
class CHeadlessEnclosureDialogs : public IEnclosureDialogs
{
public:
    CDialog* NewEnclosureDialog(IModelDocument&, CWnd*) override { return nullptr; }
    bool CreateModeless(CDialog&) override { return false; }
};

CHeadlessEnclosureDialogs g_headless;
IEnclosureDialogs* g_dialogs = nullptr;
} // namespace

IEnclosureDialogs* SetEnclosureDialogs(IEnclosureDialogs* dialogs)
{
    IEnclosureDialogs* const previous = g_dialogs;
    g_dialogs = dialogs;
    return previous;
}

IEnclosureDialogs& GetEnclosureDialogs()
{
    return g_dialogs ? *g_dialogs : g_headless;
}
