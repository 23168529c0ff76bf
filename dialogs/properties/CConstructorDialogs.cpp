// The constructor dialogs by command.
#include "dialogs/properties/CConstructorDialogs.h"

#include "dialogs/properties/CBlockWithHoleDlg.h"
#include "dialogs/properties/CCylinderCutoutDlg.h"
#include "dialogs/properties/CCylinderSectorDlg.h"
#include "dialogs/properties/CHollowCylinderDlg.h"
#include "dialogs/properties/CInclinedBlockDlg.h"

#include <memory>

// Maps a constructor command to its dialog class and opens that dialog modeless on the group. An
// unknown command or a window that cannot be created gives null, on which
// CConstructorCommands::Execute ends the edit and takes the group out again.
CDialog* CConstructorDialogs::OpenConstructorDialog(UINT command, CGroupObj* group,
                                                    CSorvikDoc* document, CWnd* parent)
{
    std::unique_ptr<CConstructorDlgBase> dialog;
    switch (command)
    {
    case 32780:
        dialog = std::make_unique<CBlockWithHoleDlg>(group, document, parent);
        break;
    case 32781:
        dialog = std::make_unique<CCylinderCutoutDlg>(group, document, parent);
        break;
    case 32782:
        dialog = std::make_unique<CCylinderSectorDlg>(group, document, parent);
        break;
    case 32783:
        dialog = std::make_unique<CHollowCylinderDlg>(group, document, parent);
        break;
    case 32784:
        dialog = std::make_unique<CInclinedBlockDlg>(group, document, parent);
        break;
    default:
        return nullptr;
    }
    // From here on the window owns the dialog and deletes it when it goes.
    if (!dialog->CreateModeless())
        return nullptr;
    // The caller gets a pointer it does not own. The document keeps it only until the edit ends or
    // PostNcDestroy makes it forget the dialog.
    return dialog.release();
}
