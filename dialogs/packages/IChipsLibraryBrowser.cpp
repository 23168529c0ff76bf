// The headless default of the packages library browser: it chooses nothing.
#include "dialogs/packages/IChipsLibraryBrowser.h"

#include "objects/packages/CChipObjLayout.h"

namespace
{
class CHeadlessChipsLibraryBrowser : public IChipsLibraryBrowser
{
public:
    ObjRefHolder<CChipObjLayout> SelectPackage(CWnd*) override { return {}; }
};
} // namespace

template <> IChipsLibraryBrowser& TRegistry<IChipsLibraryBrowser>::Headless()
{
    static CHeadlessChipsLibraryBrowser browser;
    return browser;
}
