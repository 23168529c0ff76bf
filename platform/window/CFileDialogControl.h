// CFileDialogControl: a control a file dialog shows below the chooser's own.
#pragma once

#include "platform/CString.h"

#include <utility>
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

    static CFileDialogControl Label(const CString& text)
    {
        CFileDialogControl control;
        control.text = text;
        return control;
    }
    static CFileDialogControl Choice(int id, std::vector<CString> items, int selected)
    {
        CFileDialogControl control;
        control.kind = EKind::choice;
        control.id = id;
        control.items = std::move(items);
        control.selected = selected;
        return control;
    }
    static CFileDialogControl Check(int id, const CString& text, bool checked)
    {
        CFileDialogControl control;
        control.kind = EKind::check;
        control.id = id;
        control.text = text;
        control.checked = checked;
        return control;
    }
};
