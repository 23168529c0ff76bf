// CParametricDialogs: the parametric kinds' dialogs behind the seam of objects/parametric,
// chosen by the object's kind. The application registers one at start-up.
#pragma once

#include "objects/parametric/IParametricDialogs.h"

class CParametricDlgBase;

class CParametricDialogs : public IParametricDialogs
{
public:
    int RunDialog(CParametricObj& object, IModelDocument* document, CWnd* parent) override;
    CDialog* CreateDialog(CParametricObj& object, IModelDocument* document,
                          CWnd* parent) override;

    /// The dialog of the object's kind, not yet created as a window; null for kinds without
    /// one here.
    static CParametricDlgBase* MakeDialog(CParametricObj& object, IModelDocument* document,
                                          CWnd* parent);
};
