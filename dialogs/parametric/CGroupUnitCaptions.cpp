// Group box captions with the selected unit.
#include "dialogs/parametric/CGroupUnitCaptions.h"

#include "foundation/CUnitsTable.h"

#include "platform/window/CWnd.h"
#include "platform/window/WindowMessages.h"

// Keeps the control's present caption as the format, so Update can fill in "%s" again after an
// earlier unit name has replaced it on screen. The holder is stored as a plain pointer and must
// outlive this object. The table passed last serves all captions bound so far.
bool CGroupUnitCaptions::Bind(CWnd& holder, int id, int quantity, const CUnitsTable* table)
{
    CWnd* control = holder.GetDlgItem(id);
    // The button type is a number in the low four style bits, so those bits are compared as a
    // whole.
    if (!control || (control->GetStyle() & 0xF) != BS_GROUPBOX)
        return false;
    m_pTable = table;
    m_captions.push_back({&holder, id, quantity, control->GetWindowText()});
    Update();
    return true;
}

void CGroupUnitCaptions::Update() const
{
    for (const TCaption& caption : m_captions)
    {
        const TQuantityDef* quantity = m_pTable ? m_pTable->GetQuantity(caption.quantity) : nullptr;
        const TUnitDef* unit = quantity ? quantity->GetSelectedUnit() : nullptr;
        CString text = caption.format;
        // With no table, quantity or selected unit, "%s" becomes empty text.
        text.Replace("%s", unit ? unit->GetName() : CString());
        if (caption.holder->GetSafeHwnd())
            caption.holder->SetDlgItemText(caption.id, text);
    }
}
