// CPackageDialogs: the parametric kinds' dialogs with the IC package's among them: a package
// opens the "IC Package" dialog, every other kind the dialog of the parametric dialogs' table.
// The application registers it behind the parametric dialogs' seam.
#pragma once

#include "dialogs/parametric/CParametricDialogs.h"

class CPackageDialogs : public CParametricDialogs
{
public:
    int RunDialog(CParametricObj& object, IModelDocument* document, CWnd* parent) override;
    CDialog* CreateDialog(CParametricObj& object, IModelDocument* document,
                          CWnd* parent) override;
};
