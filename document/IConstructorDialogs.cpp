// The headless default of the constructor dialogs: none.
#include "document/IConstructorDialogs.h"

namespace
{
class CNoConstructorDialogs : public IConstructorDialogs
{
public:
    CDialog* OpenConstructorDialog(UINT, CGroupObj*, CSorvikDoc*, CWnd*) override
    {
        return nullptr;
    }
};
} // namespace

template <> IConstructorDialogs& TRegistry<IConstructorDialogs>::Headless()
{
    static CNoConstructorDialogs none;
    return none;
}
