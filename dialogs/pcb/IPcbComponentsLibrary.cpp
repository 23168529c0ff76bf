// The headless default of the PCB components library: none is open.
#include "dialogs/pcb/IPcbComponentsLibrary.h"

namespace
{
class CNoPcbComponentsLibrary : public IPcbComponentsLibrary
{
public:
    CPcbCompsContainer* GetTypes() override { return nullptr; }
    CString GetPath() override { return {}; }
    void SetModified() override {}
    bool IsCommandEnabled(UINT) override { return false; }
    void RunCommand(UINT, CWnd*) override {}
};
} // namespace

template <> IPcbComponentsLibrary& TRegistry<IPcbComponentsLibrary>::Headless()
{
    static CNoPcbComponentsLibrary library;
    return library;
}
