// CDocConfigFile: the configuration file of a project: the eight view states of the panels,
// written beside the project (the automatic copy when the project closes or another replaces
// it, read after an open) or where the user chooses (Open and Save Configuration File). The
// panels give and take the states through IViewStates; the file dialog is the application's
// (IDocumentHost::ChooseConfigFile).
#pragma once

#include "document/IViewStates.h"

#include "platform/CString.h"

class CArchive;
class CSorvikDoc;

class CDocConfigFile
{
public:
    /// The number of view states a configuration file holds.
    static constexpr int kStateCount = 8;
    /// The configuration-file name of a project path: everything from the last "." of its last
    /// path element removed, then ".autosave" for the automatic copy, then ".scf".
    static CString MakeFileName(const CString& projectPath, bool automatic);
    /// The name for the document's path. For the File menu (not automatic) the user then
    /// chooses in a file dialog, the name offered first. False for an empty document path, and
    /// when the dialog is cancelled or gives an empty path.
    static bool GetFileName(const CSorvikDoc& doc, CString& name, bool saving, bool automatic);
    /// Writes the eight panel states. False, with the error shown, when the file cannot be
    /// written; the file that was there stays as it was.
    static bool Save(CSorvikDoc& doc, bool automatic);
    /// Reads the eight panel states and applies them; nothing happens when there is no such
    /// file. False, with the error shown, when it cannot be read; the states read before the
    /// error are applied.
    static bool Open(CSorvikDoc& doc, bool automatic);
    /// Reads the eight states of a configuration file into `states`; throws the archive's error
    /// when the file ends early or holds anything else, keeping the states read before.
    static void ReadStates(CArchive& ar, ViewStateList& states);
};
