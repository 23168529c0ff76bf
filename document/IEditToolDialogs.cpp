// The headless default of the document's editing tools: nothing opens.
#include "document/IEditToolDialogs.h"

namespace
{
class CHeadlessEditToolDialogs : public IEditToolDialogs
{
public:
    CDialog* OpenToolWindow(EEditTool, CSorvikDoc&, CWnd*) override { return nullptr; }
    bool RunShiftDialog(CWnd*, TPoint3D&) override { return false; }
};
} // namespace

template <> IEditToolDialogs& TRegistry<IEditToolDialogs>::Headless()
{
    static CHeadlessEditToolDialogs dialogs;
    return dialogs;
}
