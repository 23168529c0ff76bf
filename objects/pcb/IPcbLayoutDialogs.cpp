// The headless property dialogs of the PCB objects, which open nothing.
#include "objects/pcb/IPcbLayoutDialogs.h"

namespace
{
// Answers each dialog request as if nothing had opened, with 0 or null, so callers run without a
// user interface; one shared object serves them all through the registry's Headless function.
class CNoPcbLayoutDialogs : public IPcbLayoutDialogs
{
public:
    int RunLayoutDialog(CPcbObj&, IModelDocument*, CWnd*) override { return 0; }
    CDialog* CreateLayoutDialog(CPcbObj&, IModelDocument*, CWnd*) override { return nullptr; }
    int RunPcbPropsDialog(CNewPcbObj&, IModelDocument*, CWnd*) override { return 0; }
    CDialog* CreatePcbPropsDialog(CNewPcbObj&, IModelDocument*, CWnd*) override { return nullptr; }
};
} // namespace

template <> IPcbLayoutDialogs& TRegistry<IPcbLayoutDialogs>::Headless()
{
    // Made at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static CNoPcbLayoutDialogs dialogs;
    return dialogs;
}
