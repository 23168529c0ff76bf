// Picking one object from an objects library file through the host's object picker, as the
// dialogs' "Library" buttons do.
#pragma once

#include "platform/CString.h"

class CNodeObj;
class CObjLib;
class CWnd;

/// Opens the library at `path` into `library` and lets the user pick from it; the first object
/// chosen, which lives as long as `library`, or null when the path is empty, the library does
/// not open (it changes nothing and says nothing: a damaged library is the library manager's
/// to report) or the user chose nothing.
CNodeObj* PickLibraryObject(CObjLib& library, const CString& path, CWnd* parent);
