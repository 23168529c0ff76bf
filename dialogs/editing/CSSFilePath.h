// What the result-file pages of the solver settings sheet share: the save dialog behind their
// Browse buttons and the check that a typed file goes into a folder that exists.
#pragma once

#include "platform/CString.h"

class CDataExchange;
class CWnd;

/// Runs the save-file dialog with the edit's text as the first name and, on OK, puts the
/// chosen path into the edit. `filterId` names the filter string.
void BrowseResultFile(CWnd* page, int editId, unsigned int filterId, const char* extension);

/// While saving: a path whose folder does not exist is refused with a message, the edit
/// focused (a run would fail on it much later). An empty path names no file and passes.
void DDV_ResultFileFolder(CDataExchange* pDX, int editId, const CString& path);
