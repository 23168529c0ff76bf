// CEditingDialogs: the program's editing dialogs behind the model's seam: the notes of a node
// and the answer to a name conflict.
#pragma once

#include "model/IEditingDialogs.h"

class CEditingDialogs : public IEditingDialogs
{
public:
    int RunNotesDialog(CNodeNotes* notes, CWnd* parent) override;
    int ResolveName(const INameChecker& checker, const char* name, CString& newName,
                    CWnd* parent) override;
};
