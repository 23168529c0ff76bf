// Unit captions of the board editor.
#include "dialogs/pcb/PcbDialogSupport.h"

#include "foundation/CUnitsTable.h"

#include "platform/CString.h"
#include "platform/window/CWnd.h"

#include <string>

void FormatUnitCaption(CWnd& dialog, int id, const CUnitsTable* units, int quantity)
{
    CWnd* control = dialog.GetDlgItem(id);
    if (!control)
        return;
    CString caption;
    control->GetWindowText(caption);
    const TQuantityDef* q = units ? units->GetQuantity(quantity) : nullptr;
    const TUnitDef* unit = q ? q->GetSelectedUnit() : nullptr;
    std::string text = caption.GetString();
    const std::size_t at = text.find("%s");
    if (at == std::string::npos)
        return;
    text.replace(at, 2, unit ? unit->GetName().GetString() : "");
    control->SetWindowText(CString(text));
}
