// The enclosure properties dialog, made for the model root.
#include "dialogs/editing/CEnclosureDialogs.h"

#include "dialogs/editing/CEnclosurePropertiesDlg.h"

CDialog* CEnclosureDialogs::NewEnclosureDialog(IModelDocument& document, CWnd* parent)
{
    return new CEnclosurePropertiesDlg(document, parent);
}

bool CEnclosureDialogs::CreateModeless(CDialog& dialog)
{
    auto* enclosure = dynamic_cast<CEnclosurePropertiesDlg*>(&dialog);
    return enclosure && enclosure->CreateModeless();
}
