// CDialogTemplate: a dialog's layout as data: id, caption, size in dialog units, style, and
// its controls with id, kind, text, style flags and a cell of a grid (or the next cell in
// reading order, or the cell of a control it lies over), plus a row or column of buttons.
// Templates are JSON files under resources/dialogs/ whose names start with the template id
// ("4100-units-edit.json").
#pragma once

#include "platform/CString.h"
#include "platform/window/CWndPeer.h"

#include <stdexcept>
#include <string_view>
#include <vector>

/// A template that cannot be read; the message names the template and the fault.
class CTemplateError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// How the cells of a grid share extra room.
struct CGridLayout
{
    int columns = 1;
    std::vector<int> growColumns;
    std::vector<int> growRows;
};

struct CControlTemplate
{
    int id = IDC_STATIC;
    EWndKind kind = EWndKind::Static;
    CString text;
    DWORD style = 0;
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
    /// Smallest size in dialog units; 0 means the control's natural size.
    CSize size;
    /// Stretch across the cell's width / height.
    bool fillWidth = false;
    bool fillHeight = false;
    /// Hidden as a whole by the dialog's code (a group that does not apply): while hidden it
    /// takes no room and the dialog closes the gap. Other hidden controls keep their room, as
    /// a placeholder another window is laid over must.
    bool collapsible = false;
    /// The id of a control of the same grid this one lies over: it takes that control's cell
    /// and size, and the dialog's code shows one of the two at a time. 0 for none.
    int over = 0;
    /// Texts put into a combo box or list box when the dialog is made.
    std::vector<CString> items;
    /// Group boxes hold a grid of their own.
    CGridLayout grid;
    std::vector<CControlTemplate> children;
};

class CDialogTemplate
{
public:
    enum class EButtonSide
    {
        Bottom,
        Right,
    };

    int m_id = 0;
    CString m_caption;
    /// Size in dialog units (the smallest the layout will make it).
    CSize m_size;
    DWORD m_style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    CGridLayout m_grid;
    std::vector<CControlTemplate> m_controls;
    EButtonSide m_buttonSide = EButtonSide::Bottom;
    std::vector<CControlTemplate> m_buttons;

    bool IsChild() const { return (m_style & WS_CHILD) != 0; }
    /// Every control, depth first in template order, buttons last.
    std::vector<const CControlTemplate*> AllControls() const;

    /// Reads a template from JSON; `name` appears in error messages.
    static CDialogTemplate Parse(std::string_view json, const CString& name);
    /// The compiled-in template with this id, read once; null when there is none. A template
    /// file that does not read throws CTemplateError.
    static const CDialogTemplate* Find(UINT id);
    /// Adds a template made in code (tests, generated sheets); it replaces one of the same id.
    static void Register(const CDialogTemplate& tpl);
};
