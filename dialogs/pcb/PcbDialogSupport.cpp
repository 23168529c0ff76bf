// Unit captions of the board editor.
#include "dialogs/pcb/PcbDialogSupport.h"

#include "dialogs/properties/IPropDialogHost.h"

#include "ui/NumericExchange.h"

#include "model/materials/CMaterialSolid.h"

#include "foundation/CUnitsTable.h"

#include "platform/CString.h"
#include "platform/Variant.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/CWnd.h"

#include <cstdio>
#include <string>

// Connects the controls of the board dialogs with SI values, taking display units from the units
// table by quantity. ExchangeRect writes into the rectangle's references when saving, so
// CheckRect, which reads those same references, has to run after it in the same exchange.
// FormatUnitCaption treats a missing table, quantity or selected unit alike: the name becomes
// empty text.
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
    // The first call uses up the placeholder, so a later call on the same control ends here and
    // the caption keeps its first unit name.
    if (at == std::string::npos)
        return;
    text.replace(at, 2, unit ? unit->GetName().GetString() : "");
    control->SetWindowText(CString(text));
}

bool PickSolidConductivity(CWnd& dialog, int id, const CUnitsTable* units, double value)
{
    /// The material property of the z conductivity; the category of solids not sorted in.
    constexpr int kConductivityZ = 4;
    constexpr int kCategoryOthers = 8;
    CMaterialSolid material;
    material.Init(CString(), 0.0, 0.0, value, 0.0, 0.0, kCategoryOthers);
    if (!TRegistry<IPropDialogHost>::Get().PickMaterial(material, &dialog))
        return false;
    VARIANT picked;
    // A material whose property is not a VT_R8 leaves the field as it was; the result still
    // reports the pick.
    if (material.GetProperty(kConductivityZ, &picked) && picked.vt == VT_R8)
        SetDlgItemUnitDouble(&dialog, id, picked.dblVal, units, kPcbUnitConductivity);
    return true;
}

CString FormatPlainNumber(double value)
{
    // %g keeps six significant digits, so 1234567 becomes 1.23457e+06, well within the buffer.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

void ExchangeRect(CDataExchange* pDX, const TPcbRectFields& rect, const CUnitsTable* units)
{
    DDX_UnitDouble(pDX, rect.xMinId, rect.xMin, units, kPcbUnitLength, false);
    DDX_UnitDouble(pDX, rect.xMaxId, rect.xMax, units, kPcbUnitLength, false);
    DDX_UnitDouble(pDX, rect.yMinId, rect.yMin, units, kPcbUnitLength, false);
    DDX_UnitDouble(pDX, rect.yMaxId, rect.yMax, units, kPcbUnitLength, false);
}

void CheckRect(CDataExchange* pDX, const TPcbRectFields& rect)
{
    if (!pDX->m_bSaveAndValidate)
        return;
    // Equal bounds are refused too: 0.1 to 0.1 fails on the max field.
    if (rect.xMin >= rect.xMax)
        DDX_FailCtrl(pDX, rect.xMaxId, kPcbXMaxId);
    if (rect.yMin >= rect.yMax)
        DDX_FailCtrl(pDX, rect.yMaxId, kPcbYMaxId);
}
