// CEnclosureDialogs: the program's enclosure properties dialog behind the model root's seam.
#pragma once

#include "model/IEnclosureDialogs.h"

class CEnclosureDialogs : public IEnclosureDialogs
{
public:
    /// A CEnclosurePropertiesDlg on the document.
    CDialog* NewEnclosureDialog(IModelDocument& document, CWnd* parent) override;
    /// CPropDlgBase::CreateModeless of the dialog.
    bool CreateModeless(CDialog& dialog) override;
};
