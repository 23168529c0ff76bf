// The text panes' clipboard and unit menu on the toolkit.
#include "common/wx/WxTextPane.h"

#include "platform/wx/WxText.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/menu.h>
#include <wx/window.h>

// Offers the same content as RTF and as plain text in one clipboard object, so the receiving
// program takes the format it understands. Returns false when the clipboard cannot be opened.
bool CopyRtfAndText(const CString& rtf, const CString& plain)
{
    wxClipboardLocker lock;
    if (!lock)
        return false;
    auto* rich = new wxCustomDataObject(wxDataFormat("text/rtf"));
    rich->SetData(static_cast<size_t>(rtf.GetLength()), rtf.GetString());
    auto* both = new wxDataObjectComposite;
    // The flag marks RTF as the preferred format.
    both->Add(rich, true);
    both->Add(new wxTextDataObject(ToWx(plain)));
    // The clipboard takes ownership of the composite, which owns its two parts, so nothing is
    // deleted here.
    return wxTheClipboard->SetData(both);
}

int TrackCheckMenu(wxWindow& window, const std::vector<CString>& names, int checked)
{
    wxMenu menu;
    for (size_t i = 0; i < names.size(); ++i)
    {
        // Command ids 1, 2, ... as the menu has always numbered its units.
        const int id = static_cast<int>(i) + 1;
        menu.AppendCheckItem(id, ToWx(names[i]));
        if (static_cast<int>(i) == checked)
            menu.Check(id, true);
    }
    const int id = window.GetPopupMenuSelectionFromUser(menu);
    // Turns the id back into an index, so id 3 gives 2; a dismissed menu gives -1.
    return id == wxID_NONE || id < 1 ? -1 : id - 1;
}
