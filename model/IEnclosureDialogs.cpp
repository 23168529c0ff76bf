// The headless default of the enclosure properties dialog.
#include "model/IEnclosureDialogs.h"

namespace
{
class CHeadlessEnclosureDialogs : public IEnclosureDialogs
{
public:
    CDialog* NewEnclosureDialog(IModelDocument&, CWnd*) override { return nullptr; }
    bool CreateModeless(CDialog&) override { return false; }
};
} // namespace

template <> IEnclosureDialogs& TRegistry<IEnclosureDialogs>::Headless()
{
    static CHeadlessEnclosureDialogs dialogs;
    return dialogs;
}
