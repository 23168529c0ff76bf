// CFileDialogControl: a control a file dialog shows below the chooser's own.
#pragma once

#include "platform/CString.h"

#include <vector>

/// A control a file dialog shows below its own: a label, a list to choose from or a check
/// box. Lists and check boxes carry their starting state in and the user's answer out.
struct CFileDialogControl
{
    enum class EKind
    {
        label,
        choice,
        check
    };
    EKind kind = EKind::label;
    int id = 0;
    /// The label's or the check box's text ("&" marks the access key).
    CString text;
    /// A list's entries, in order.
    std::vector<CString> items;
    /// A list's chosen entry (0-based).
    int selected = 0;
    bool checked = false;
};
