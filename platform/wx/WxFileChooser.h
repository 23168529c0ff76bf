// The paths chosen in the toolkit's file dialog, as the file system names them. The toolkit
// hands a chosen path over as Unicode text and gives an empty text for a name that is not
// valid UTF-8 (a file copied from an older system, say); the native chooser still has the
// name's own bytes, and those are what opens the file.
#pragma once

#include "platform/CString.h"
#include "platform/window/CFileDialogControl.h"

#include <memory>
#include <vector>

class wxFileDialog;
class wxFileDialogCustomizeHook;

/// Lets each of the dialog's filters show the files whose names match its patterns as bytes.
/// The native chooser matches a pattern against the name as shown, and a name that is not
/// valid UTF-8 shows with replacement characters and a note, so that "*.hcc" would hide such
/// a file; the patterns are the dialog's wildcard's. Call it before the dialog is shown; it
/// does nothing on another back end.
void MatchFilterPatternsOnNames(wxFileDialog& dialog);

/// The paths chosen in `dialog`, which ended with OK, each as the bytes of its name on disk.
std::vector<CString> GetChosenPaths(const wxFileDialog& dialog);

/// Shows `controls` below the dialog's chooser and writes the user's answers back into them
/// when the dialog is accepted. The answer lives as long as the dialog is shown; null when
/// there is nothing to show. Call it before the dialog is shown.
std::unique_ptr<wxFileDialogCustomizeHook>
AddFileDialogControls(wxFileDialog& dialog, std::vector<CFileDialogControl>& controls);

/// Renames the chooser's accepting button ("&" marks the access key); nothing on another back
/// end or for an empty text.
void SetAcceptLabel(wxFileDialog& dialog, const CString& label);
