// CPcbLayoutDialogs: the dialogs layer's property dialogs of the PCB objects (the board editor
// of the older parametric PCB object and the current PCB object's dialog), which the
// application registers at start-up.
#pragma once

#include "objects/pcb/IPcbLayoutDialogs.h"

class CPcbLayoutDialogs : public IPcbLayoutDialogs
{
public:
    int RunLayoutDialog(CPcbObj& object, IModelDocument* document, CWnd* parent) override;
    CDialog* CreateLayoutDialog(CPcbObj& object, IModelDocument* document, CWnd* parent) override;
    int RunPcbPropsDialog(CNewPcbObj& object, IModelDocument* document, CWnd* parent) override;
    CDialog* CreatePcbPropsDialog(CNewPcbObj& object, IModelDocument* document,
                                  CWnd* parent) override;
};
