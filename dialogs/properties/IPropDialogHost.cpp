// The headless default of the property dialogs' host.
#include "dialogs/properties/IPropDialogHost.h"

#include "ui/CColorButton.h"

namespace
{
class CHeadlessPropDialogHost : public IPropDialogHost
{
public:
    UINT TrackTypeMenu(ETypeMenu, int, int, CWnd*) override { return 0; }
    bool HasMaterialPicker() const override { return false; }
    bool PickMaterial(CMaterialObj&, CWnd*) override { return false; }
    bool HasProbePicker() const override { return false; }
    bool PickProbe(CString&, CWnd*) override { return false; }
    CString GetLibraryFolder() const override { return CString(); }
    COLORREF* GetCustomColors() override { return CColorButton::GetSharedCustomColors(); }
    bool IsSolverRunning() const override { return false; }
    void UpdateAll(std::uint64_t) override {}
};
} // namespace

template <> IPropDialogHost& TRegistry<IPropDialogHost>::Headless()
{
    static CHeadlessPropDialogHost host;
    return host;
}
