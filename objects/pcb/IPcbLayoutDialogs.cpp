// The headless board editor of the older parametric PCB, which opens nothing.
#include "objects/pcb/IPcbLayoutDialogs.h"

namespace
{
class CNoPcbLayoutDialogs : public IPcbLayoutDialogs
{
public:
    int RunLayoutDialog(CPcbObj&, IModelDocument*, CWnd*) override { return 0; }
    CDialog* CreateLayoutDialog(CPcbObj&, IModelDocument*, CWnd*) override { return nullptr; }
};
} // namespace

template <> IPcbLayoutDialogs& TRegistry<IPcbLayoutDialogs>::Headless()
{
    static CNoPcbLayoutDialogs dialogs;
    return dialogs;
}
