// The headless board artwork import, which imports nothing.
#include "dialogs/pcb/IArtworkImport.h"

namespace
{
class CNoArtworkImport : public IArtworkImport
{
public:
    bool IsAvailable() const override { return false; }
    bool RunImport(CWnd*, IModelDocument*, TArtworkImport&) override { return false; }
};
} // namespace

template <> IArtworkImport& TRegistry<IArtworkImport>::Headless()
{
    static CNoArtworkImport import;
    return import;
}
