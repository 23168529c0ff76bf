// The editing dialogs the model opens through its seam.
#include "dialogs/editing/CEditingDialogs.h"

#include "dialogs/editing/CNameConflictDlg.h"
#include "dialogs/editing/CObjNotesDlg.h"

// Runs the notes dialog modally and hands name conflicts to CNameConflictDlg; the caller gets each
// dialog's integer result back and has to interpret it itself.
int CEditingDialogs::RunNotesDialog(CNodeNotes* notes, CWnd* parent)
{
    CObjNotesDlg dialog(notes, parent);
    return static_cast<int>(dialog.DoModal());
}

int CEditingDialogs::ResolveName(const INameChecker& checker, const char* name, CString& newName,
                                 CWnd* parent)
{
    return CNameConflictDlg::ResolveName(checker, name, newName, parent);
}
