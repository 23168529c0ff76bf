// The headless materials dialog host: the built-in database alone.
#include "dialogs/editing/IMaterialsDialogHost.h"

#include "model/materials/MaterialNameLookup.h"

namespace
{
class CHeadlessMaterialsDialogHost : public IMaterialsDialogHost
{
public:
    const CMaterialsContainer& GetBuiltInMaterials() const override
    {
        // The leading colons are needed: without them the name would find this member itself and
        // the call would recurse without end.
        return ::GetBuiltInMaterials();
    }
    CMaterialsLib* GetMaterialsLib() const override { return nullptr; }
    CString GetMaterialsLibPath() const override { return CString(); }
    CCmdTarget* GetLibraryCommandTarget() const override { return nullptr; }
    // The listener is not kept, so the false result tells the caller that no notice will come.
    bool AddUpdateListener(IUpdateListener*) override { return false; }
    bool RemoveUpdateListener(IUpdateListener*) override { return false; }
};
} // namespace

template <> IMaterialsDialogHost& TRegistry<IMaterialsDialogHost>::Headless()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static CHeadlessMaterialsDialogHost host;
    return host;
}
