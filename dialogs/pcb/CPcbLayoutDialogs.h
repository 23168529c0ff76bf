// CPcbLayoutDialogs: the dialogs layer's board editor of the older parametric PCB object, which
// the application registers at start-up.
#pragma once

#include "objects/pcb/IPcbLayoutDialogs.h"

class CPcbLayoutDialogs : public IPcbLayoutDialogs
{
public:
    int RunLayoutDialog(CPcbObj& object, IModelDocument* document, CWnd* parent) override;
    CDialog* CreateLayoutDialog(CPcbObj& object, IModelDocument* document, CWnd* parent) override;
};
