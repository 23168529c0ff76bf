// The headless default of the editing dialogs.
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
} // namespace

template <> IEditingDialogs& TRegistry<IEditingDialogs>::Headless()
{
    static CHeadlessEditingDialogs dialogs;
    return dialogs;
}
