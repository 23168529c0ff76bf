// Registration of the editing dialogs and their headless default.
#include "model/IEditingDialogs.h"

#include "model/INameChecker.h"

namespace
{
class CHeadlessEditingDialogs : public IEditingDialogs
{
public:
    int RunNotesDialog(CNodeNotes*, CWnd*) override { return -1; }
    // Nobody can be asked for another name: a conflict is cancelled, which changes nothing.
    int ResolveName(const INameChecker& checker, const char* name, CString& newName, CWnd*) override
    {
        if (!checker.IsUnique(name))
            return 0;
        newName = name;
        return 1;
    }
};

CHeadlessEditingDialogs g_headless;
IEditingDialogs* g_dialogs = nullptr;
} // namespace

IEditingDialogs* SetEditingDialogs(IEditingDialogs* dialogs)
{
    IEditingDialogs* const previous = g_dialogs;
    g_dialogs = dialogs;
    return previous;
}

IEditingDialogs& GetEditingDialogs()
{
    return g_dialogs ? *g_dialogs : g_headless;
}
