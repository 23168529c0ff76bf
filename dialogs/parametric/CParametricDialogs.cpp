// The table of the parametric kinds' dialogs.
#include "dialogs/parametric/CParametricDialogs.h"

#include "dialogs/parametric/CBlowerObjDlg.h"
#include "dialogs/parametric/CCompArrayDlg.h"
#include "dialogs/parametric/CCrossflowFanDlg.h"
#include "dialogs/parametric/CFanHubShroudDlg.h"
#include "dialogs/parametric/CHollowBoxDlg.h"
#include "dialogs/parametric/CInclinedMaterialDlg.h"
#include "dialogs/parametric/CImportObjDlg.h"
#include "dialogs/parametric/CLedDlg.h"
#include "dialogs/parametric/CObjArrayDlg.h"
#include "dialogs/parametric/CPinFinHeatSinkDlg.h"
#include "dialogs/parametric/CPlateFinHeatSinkDlg.h"
#include "dialogs/parametric/CRadialHeatSinkDlg.h"

#include "dialogs/properties/ObjectEditHints.h"

#include "objects/parametric/CBlowerObj.h"
#include "objects/parametric/CCompArrayObj.h"
#include "objects/parametric/CCrossflowFanObj.h"
#include "objects/parametric/CFanHubShroudObj.h"
#include "objects/parametric/CHeatSinkPinsLayout.h"
#include "objects/parametric/CHollowBoxObj.h"
#include "objects/parametric/CInclinedObj.h"
#include "objects/parametric/CImportObj.h"
#include "objects/parametric/CLedObj.h"
#include "objects/parametric/CHeatSinkPinsObj.h"
#include "objects/parametric/CObjArrayObj.h"
#include "objects/parametric/CRadialHeatSinkObj.h"

#include <memory>

// Turns a parametric object into the dialog that edits it, by trying one dynamic cast after
// another and returning at the first match. The caller owns the new dialog: RunDialog keeps it for
// one modal run, while CreateDialog gives it up once its window exists. Both test for the inclined
// block before calling MakeDialog, which has no branch for it. An object that matches no branch
// gives null, which the callers pass on as 0 or as a null dialog.
CParametricDlgBase* CParametricDialogs::MakeDialog(CParametricObj& object,
                                                   IModelDocument* document, CWnd* parent)
{
    if (auto* imported = dynamic_cast<CImportObj*>(&object))
        return new CImportObjDlg(imported, document, parent);
    if (auto* blower = dynamic_cast<CBlowerObj*>(&object))
        return new CBlowerObjDlg(blower, document, parent);
    if (auto* crossflow = dynamic_cast<CCrossflowFanObj*>(&object))
        return new CCrossflowFanDlg(crossflow, document, parent);
    if (auto* axial = dynamic_cast<CFanHubShroudObj*>(&object))
        return new CFanHubShroudDlg(axial, document, parent);
    if (auto* radial = dynamic_cast<CRadialHeatSinkObj*>(&object))
        return new CRadialHeatSinkDlg(radial, document, parent);
    if (auto* led = dynamic_cast<CLedObj*>(&object))
        return new CLedDlg(led, document, parent);
    if (auto* hollow = dynamic_cast<CHollowBoxObj*>(&object))
        return new CHollowBoxDlg(hollow, document, parent);
    if (auto* components = dynamic_cast<CCompArrayObj*>(&object))
        return new CCompArrayDlg(components, document, parent);
    if (auto* copies = dynamic_cast<CObjArrayObj*>(&object))
        return new CObjArrayDlg(copies, document, parent);
    if (auto* sink = dynamic_cast<CHeatSinkPinsObj*>(&object))
    {
        // The fin kind chooses the dialog; any other value opens none.
        const CHeatSinkPinsLayout* layout = sink->GetHeatSinkLayout();
        // A missing layout fails both tests and ends in the null return, just as a PinFins value
        // of 2 would.
        if (layout && layout->PinFins == 1)
            return new CPinFinHeatSinkDlg(sink, document, parent);
        if (layout && layout->PinFins == 0)
            return new CPlateFinHeatSinkDlg(sink, document, parent);
    }
    return nullptr;
}

// Returns 1 only when the dialog closes with IDOK; a cancelled dialog and a kind without one both
// give 0.
int CParametricDialogs::RunDialog(CParametricObj& object, IModelDocument* document, CWnd* parent)
{
    // The inclined block has no dialog of its own: its material is edited as a solid block's.
    if (auto* inclined = dynamic_cast<CInclinedObj*>(&object))
    {
        const std::unique_ptr<CInclinedMaterialDlg> dialog(
            CInclinedMaterialDlg::Make(*inclined, document, parent));
        if (!dialog || dialog->DoModal() != IDOK)
            return 0;
        // The hints come from the dialog itself, so they are read while it still exists, and only
        // after OK.
        SendObjectEditHints(document, inclined, dialog->GetObjectEditHints());
        return 1;
    }
    const std::unique_ptr<CParametricDlgBase> dialog(MakeDialog(object, document, parent));
    // The null test comes first, so an object without a dialog never reaches DoModal.
    return dialog && dialog->DoModal() == IDOK ? 1 : 0;
}

CDialog* CParametricDialogs::CreateDialog(CParametricObj& object, IModelDocument* document,
                                          CWnd* parent)
{
    // Held through the common base because the two sources return different dialog types.
    std::unique_ptr<CPropDlgBase> dialog;
    if (auto* inclined = dynamic_cast<CInclinedObj*>(&object))
        dialog.reset(CInclinedMaterialDlg::Make(*inclined, document, parent));
    else
        dialog.reset(MakeDialog(object, document, parent));
    // On failure the unique_ptr still owns the dialog and deletes it on return, so the caller gets
    // null and has nothing to free.
    if (!dialog || !dialog->CreateModeless())
        return nullptr;
    // From here the dialog deletes itself when its window goes.
    return dialog.release();
}
