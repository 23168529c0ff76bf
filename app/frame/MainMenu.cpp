// The main menu's resource reader and the frame's accelerator table.
#include "app/frame/MainMenu.h"

#include "platform/CResourceStore.h"
#include "platform/window/CMenu.h"

#include <array>
#include <stdexcept>
#include <string>

namespace
{
// Supplies the main menu, the pop-ups built from its nodes and the frame's accelerators with their
// menu texts. LoadMainMenu turns the resource into nodes, which BuildPopupMenu can append to a
// menu level by level. GetFrameAccelerators builds the table that FindAccelerator searches from
// the front, and AcceleratorText spells an entry out through KeyName. Letter keys are held as
// character codes, which equal the Windows virtual-key codes only for capitals and digits, so a
// lower-case letter must not be passed to Key.
constexpr unsigned int Key(char letter)
{
    return static_cast<unsigned int>(letter);
}

// Counts from one, as the keys are labelled: Fn(10) is 0x70 + 9 = 0x79.
constexpr unsigned int Fn(int n)
{
    return kVkF1 + static_cast<unsigned int>(n - 1);
}

// The frame's own keys; the document's keys (editing, modes, appearance) come from its table.
constexpr std::array<TAccelerator, 28> kFrameAccelerators = {{
    {0, Key('B'), 32904},
    {0, Key('C'), 32896},
    {kAccelControl | kAccelShift, Key('E'), 32941},
    {kAccelControl, Key('F'), 32881},
    {kAccelControl | kAccelShift, Key('F'), 32878},
    {kAccelControl | kAccelShift, Key('I'), 32849},
    {0, Key('M'), 32903},
    {kAccelControl, Key('N'), 57600},
    {0, Key('O'), 32939},
    {kAccelControl, Key('O'), 57601},
    {0, Key('P'), 32931},
    {kAccelControl, Key('P'), 57607},
    {0, Key('R'), 32905},
    {0, Key('S'), 32911},
    {kAccelAlt, kVkBack, 57643},
    {kAccelShift, kVkDelete, 57635},
    {0, Fn(1), 57670},
    {kAccelShift, Fn(1), 57669},
    {0, Fn(10), 32915},
    {kAccelControl, Fn(6), 57680},
    {kAccelControl | kAccelShift, Fn(6), 57681},
    {kAccelControl, kVkInsert, 57634},
    {kAccelShift, kVkInsert, 57637},
    {kAccelAlt, kVkLeft, 32942},
    {kAccelAlt, kVkRight, 32943},
    {0, Key('W'), 32902},
    {0, Key('Z'), 32920},
    {kAccelAlt, Key('Z'), 32899},
}};

/// The editing keys of a text field: Ctrl+A selects all, Ctrl+C/X/V and Ctrl+Insert,
/// Shift+Delete, Shift+Insert use the clipboard, Ctrl+Z and Ctrl+Y (or Ctrl+Shift+Z) undo
/// and redo the typing.
constexpr std::array<TAccelerator, 10> kTextFieldKeys = {{
    {kAccelControl, Key('A'), 0},
    {kAccelControl, Key('C'), 0},
    {kAccelControl, Key('X'), 0},
    {kAccelControl, Key('V'), 0},
    {kAccelControl, Key('Z'), 0},
    {kAccelControl, Key('Y'), 0},
    {kAccelControl | kAccelShift, Key('Z'), 0},
    {kAccelControl, kVkInsert, 0},
    {kAccelShift, kVkInsert, 0},
    {kAccelShift, kVkDelete, 0},
}};

// Being noreturn, it lets LoadMainMenu dereference the resource right after its check.
[[noreturn]] void Fail(const char* source, const std::string& what)
{
    throw std::runtime_error(std::string("menu ") + source + ": " + what);
}

// A key without a name here gives an empty string, so an accelerator on a new kind of key needs
// its own case.
CString KeyName(unsigned int key)
{
    if ((key >= Key('A') && key <= Key('Z')) || (key >= Key('0') && key <= Key('9')))
        return CString(std::string(1, static_cast<char>(key)));
    // The inverse of Fn: 0x75 - 0x70 + 1 gives "F6".
    if (key >= kVkF1 && key <= Fn(12))
        return CString("F" + std::to_string(key - kVkF1 + 1));
    switch (key)
    {
    case kVkBack:
        return "Backspace";
    case kVkLeft:
        return "Left";
    case kVkRight:
        return "Right";
    case kVkInsert:
        return "Ins";
    case kVkDelete:
        return "Del";
    case kVkMultiply:
        return "Num *";
    case kVkAdd:
        return "Num +";
    case kVkDivide:
        return "Num /";
    default:
        return CString();
    }
}
} // namespace

std::vector<TMenuNode> LoadMainMenu()
{
    const char* const path = "sorvik/menus/100-main.json";
    const auto data = CResourceStore::Find(path);
    if (!data)
        Fail(path, "the resource is missing");
    return ParseMenuResource(*data, path);
}

std::vector<TAccelerator> GetFrameAccelerators()
{
    // The document's entries go in first, so a command bound in both tables is found, and shown,
    // with the document's key.
    const std::span<const TAccelerator> document = GetDocAccelerators();
    std::vector<TAccelerator> table(document.begin(), document.end());
    table.insert(table.end(), kFrameAccelerators.begin(), kFrameAccelerators.end());
    return table;
}

// The result points into the caller's table: it must not outlive the table or be used after the
// table is changed.
const TAccelerator* FindAccelerator(const std::vector<TAccelerator>& table, UINT command)
{
    for (const TAccelerator& accel : table)
        if (accel.command == command)
            return &accel;
    return nullptr;
}

bool IsTextFieldKey(unsigned int vk, unsigned int modifiers)
{
    // Shift alone does not count here, so Shift+Insert and Shift+Delete already return true before
    // the key table is searched.
    if ((modifiers & (kAccelControl | kAccelAlt)) == 0)
        return true;
    // Modifiers must match exactly: Ctrl+C belongs to the field, Ctrl+Shift+C does not, and
    // Ctrl+Shift+Z does only through its own row. The rows' command is 0 because just the key and
    // modifiers are compared.
    for (const TAccelerator& key : kTextFieldKeys)
        if (key.key == vk && key.modifiers == modifiers)
            return true;
    return false;
}

CString AcceleratorText(const TAccelerator& accel)
{
    // The prefixes have a fixed order, Ctrl, Shift, Alt, whatever the table holds; kAccelAlt with
    // kVkLeft becomes "Alt+Left".
    CString text;
    if (accel.modifiers & kAccelControl)
        text += "Ctrl+";
    if (accel.modifiers & kAccelShift)
        text += "Shift+";
    if (accel.modifiers & kAccelAlt)
        text += "Alt+";
    return text + KeyName(accel.key);
}

// A given addCommand has to append the item itself, since nothing else is appended for that entry.
void BuildPopupMenu(CMenu& menu, const std::vector<TMenuNode>& items,
                    const std::function<void(CMenu&, const TMenuNode&)>& addCommand)
{
    menu.CreatePopupMenu();
    for (const TMenuNode& entry : items)
    {
        if (entry.separator)
            menu.AppendMenu(MF_SEPARATOR);
        else if (entry.IsPopup())
        {
            CMenu sub;
            // The nested pop-up is filled before it is appended, and addCommand is passed down so
            // that commands at every depth go through it.
            BuildPopupMenu(sub, entry.items, addCommand);
            menu.AppendMenu(MF_POPUP, sub, entry.text);
        }
        else if (addCommand)
            addCommand(menu, entry);
        else
            menu.AppendMenu(MF_STRING, entry.id, entry.text);
    }
}
