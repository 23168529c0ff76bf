// The headless default of the property dialogs' host.
#include "dialogs/properties/IPropDialogHost.h"

#include "ui/CColorButton.h"

#include "model/materials/MaterialNameLookup.h"

namespace
{
// The pickers return false without writing to their output arguments, flags included, so callers
// may read those only after a true result.
class CHeadlessPropDialogHost : public IPropDialogHost
{
public:
    UINT TrackTypeMenu(ETypeMenu, int, int, CWnd*) override { return 0; }
    bool HasMaterialPicker() const override { return false; }
    bool PickMaterial(CMaterialObj&, CWnd*) override { return false; }
    bool PickMaterialAndSurface(CMaterialObj&, CMaterialObj&, bool&, bool&, CWnd*) override
    {
        return false;
    }
    CString FindSolidName(double kx, double ky, double kz, double density,
                          double heatCapacity) const override
    {
        // The leading :: selects the free function; a plain call would find this member and
        // recurse without end.
        return ::FindSolidName(kx, ky, kz, density, heatCapacity);
    }
    bool HasProbePicker() const override { return false; }
    bool PickProbe(CString&, CWnd*) override { return false; }
    bool HasObjectPicker() const override { return false; }
    bool PickLibraryObjects(CContainerObj&, std::vector<CNodeObj*>&, CWnd*) override
    {
        return false;
    }
    CString GetLibraryFolder() const override { return CString(); }
    COLORREF* GetCustomColors() override { return CColorButton::GetSharedCustomColors(); }
    bool IsSolverRunning() const override { return false; }
    void UpdateAll(std::uint64_t) override {}
    void CountCommandUse(UINT) override {}
};
} // namespace

template <> IPropDialogHost& TRegistry<IPropDialogHost>::Headless()
{
    // The local static is built on the first call and lives until the program ends, so the
    // returned reference stays valid. The interface's destructor is protected, so nobody can
    // delete the host through it.
    static CHeadlessPropDialogHost host;
    return host;
}
