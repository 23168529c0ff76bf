// CEditToolDialogs: the program's editing tools behind the document's seam: the Distance
// Toolkit, Set Reference Point and Measure windows and the shift dialog of Selected/Move.
#pragma once

#include "document/IEditToolDialogs.h"

class CEditToolDialogs : public IEditToolDialogs
{
public:
    CDialog* OpenToolWindow(EEditTool tool, CSorvikDoc& document, CWnd* parent) override;
    bool RunShiftDialog(CWnd* parent, TPoint3D& shift) override;
};
