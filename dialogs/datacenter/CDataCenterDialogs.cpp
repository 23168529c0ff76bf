// The data-centre dialogs by kind.
#include "dialogs/datacenter/CDataCenterDialogs.h"

#include "dialogs/datacenter/CCRACDlg.h"
#include "dialogs/datacenter/CCoolDeviceDlg.h"
#include "dialogs/datacenter/CRackDlg.h"
#include "dialogs/datacenter/CRoomDlg.h"
#include "dialogs/datacenter/CTileDlg.h"

#include "objects/datacenter/CCRAC.h"
#include "objects/datacenter/CCoolDevice.h"
#include "objects/datacenter/CRack.h"
#include "objects/datacenter/CTile.h"

#include <memory>

namespace
{
/// The dialog of the object's kind; null for a kind without one.
std::unique_ptr<CCoolMdlDlgBase> MakeDialog(CCoolMdl& object, IModelDocument* document,
                                            CWnd* parent, bool libraryView)
{
    // The tests run in order and the first match wins, so a class derived from one of these four
    // would get its base's dialog unless its own test came earlier.
    if (auto* crac = dynamic_cast<CCRAC*>(&object))
        return std::make_unique<CCRACDlg>(crac, document, parent, libraryView);
    if (auto* device = dynamic_cast<CCoolDevice*>(&object))
        return std::make_unique<CCoolDeviceDlg>(device, document, parent, libraryView);
    if (auto* rack = dynamic_cast<CRack*>(&object))
        return std::make_unique<CRackDlg>(rack, document, parent, libraryView);
    if (auto* tile = dynamic_cast<CTile*>(&object))
        return std::make_unique<CTileDlg>(tile, document, parent, libraryView);
    return nullptr;
}
} // namespace

bool CDataCenterDialogs::RunDialog(CCoolMdl& object, IModelDocument* document, CWnd* parent,
                                   bool libraryView)
{
    const std::unique_ptr<CCoolMdlDlgBase> dialog =
        MakeDialog(object, document, parent, libraryView);
    // A kind without a dialog gives the same false as a cancelled one, so callers cannot tell the
    // two apart.
    return dialog && dialog->DoModal() == IDOK;
}

// Ownership changes hands once the window exists. Until then the unique_ptr holds the dialog, so a
// failed CreateModeless destroys it here and the caller gets null. The returned pointer must not
// be deleted by the caller.
CDialog* CDataCenterDialogs::CreateDialog(CCoolMdl& object, IModelDocument* document,
                                          CWnd* parent)
{
    // The modeless form is always the editing one; library view is offered by RunDialog alone.
    std::unique_ptr<CCoolMdlDlgBase> dialog = MakeDialog(object, document, parent, false);
    if (!dialog || !dialog->CreateModeless())
        return nullptr;
    // The modeless dialog deletes itself when its window goes.
    return dialog.release();
}

bool CDataCenterDialogs::RunRoomDialog(CSorvikDoc* document, CWnd* parent)
{
    CRoomDlg dialog(document, parent);
    return dialog.DoModal() == IDOK;
}
