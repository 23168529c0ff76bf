// The headless defaults of the equipment dialogs and the library picker.
#include "objects/datacenter/IDataCenterDialogs.h"

namespace
{
// Answers for the program when no dialogs layer is registered: the headless objects refuse every
// request with false or null, so callers need no separate test for a missing registration. Neither
// holds state, which lets one shared instance serve all callers.
class CHeadlessDataCenterDialogs : public IDataCenterDialogs
{
public:
    bool RunDialog(CCoolMdl&, IModelDocument*, CWnd*, bool) override { return false; }
    CDialog* CreateDialog(CCoolMdl&, IModelDocument*, CWnd*) override { return nullptr; }
};

class CHeadlessLibraryPicker : public IDataCenterLibraryPicker
{
public:
    bool IsAvailable() const override { return false; }
    const CCoolMdl* ChooseItem(int, CWnd*, CString&) override { return nullptr; }
};
} // namespace

template <> IDataCenterDialogs& TRegistry<IDataCenterDialogs>::Headless()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static CHeadlessDataCenterDialogs dialogs;
    return dialogs;
}

template <> IDataCenterLibraryPicker& TRegistry<IDataCenterLibraryPicker>::Headless()
{
    static CHeadlessLibraryPicker picker;
    return picker;
}
