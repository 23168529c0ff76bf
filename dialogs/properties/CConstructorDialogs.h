// CConstructorDialogs: the program's shape constructor dialogs behind the document's seam,
// one per constructor command.
#pragma once

#include "document/IConstructorDialogs.h"

class CConstructorDialogs : public IConstructorDialogs
{
public:
    CDialog* OpenConstructorDialog(UINT command, CGroupObj* group, CSorvikDoc* document,
                                   CWnd* parent) override;
};
