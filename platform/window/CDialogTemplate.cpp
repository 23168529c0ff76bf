// Reading dialog templates from JSON and finding them among the compiled-in resources.
#include "platform/window/CDialogTemplate.h"

#include "platform/window/CButton.h"
#include "platform/window/CRichEditCtrl.h"

#include "platform/CResourceStore.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

namespace
{
using json = nlohmann::json;

// One "kind" a template can name, with the window kind it stands for and the style bits it starts
// from. CReader::Control adds WS_CHILD and WS_VISIBLE to those bits and then applies the control's
// own "style" list, so a row holds defaults that a template can still change.
struct CKindName
{
    const char* name;
    EWndKind kind;
    DWORD style;
};

// Names must stay unique, since Control scans the whole table and would keep the last match.
// "custom" and "richtext" share EWndKind::Custom, so kRichTextStyle in the style is what tells
// them apart after reading. A radio button starts without WS_TABSTOP; a template that wants one to
// be a tab stop lists "tabstop" itself.
const CKindName g_kinds[] = {
    {"static", EWndKind::Static, SS_LEFT},
    {"frame", EWndKind::Frame, SS_ETCHEDFRAME},
    {"group", EWndKind::GroupBox, BS_GROUPBOX},
    {"edit", EWndKind::Edit, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {"button", EWndKind::Button, BS_PUSHBUTTON | WS_TABSTOP},
    {"check", EWndKind::CheckBox, BS_AUTOCHECKBOX | WS_TABSTOP},
    {"radio", EWndKind::RadioButton, BS_AUTORADIOBUTTON},
    {"combo", EWndKind::ComboBox, CBS_DROPDOWNLIST | WS_TABSTOP},
    {"listbox", EWndKind::ListBox, LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP},
    {"listview", EWndKind::ListView, LVS_REPORT | WS_BORDER | WS_TABSTOP},
    {"treeview", EWndKind::TreeView,
     TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | WS_BORDER | WS_TABSTOP},
    {"tab", EWndKind::Tab, WS_TABSTOP},
    {"spin", EWndKind::Spin, UDS_ARROWKEYS},
    {"slider", EWndKind::Slider, WS_TABSTOP},
    {"progress", EWndKind::Progress, 0},
    {"custom", EWndKind::Custom, 0},
    {"grid", EWndKind::Grid, WS_BORDER | WS_TABSTOP},
    {"richtext", EWndKind::Custom, kRichTextStyle | WS_BORDER | WS_VSCROLL | WS_TABSTOP},
};

// What one style name does to a style value: the clear bits go first, then bits are set. A check
// box starts as BS_AUTOCHECKBOX (3); "manual" clears BS_TYPEMASK (0xF) and sets BS_CHECKBOX (2),
// giving 2. With a plain OR, 3 | 2 would stay 3 and the name would have no effect.
struct CStyleName
{
    const char* name;
    DWORD bits;
    /// Bits the flag clears first (the type fields of some controls).
    DWORD clear;
};

// Names accepted for every kind, the dialog itself included. The "no..." names set nothing and
// only clear, which is how a template drops a border or tab stop that g_kinds gave by default.
// Styles asks this table second, so a name added to a kind's own table takes precedence over the
// same name here.
const std::map<std::string, CStyleName, std::less<>>& CommonStyles()
{
    static const std::map<std::string, CStyleName, std::less<>> styles = {
        {"visible", {"visible", WS_VISIBLE, 0}},     {"disabled", {"disabled", WS_DISABLED, 0}},
        {"group", {"group", WS_GROUP, 0}},           {"tabstop", {"tabstop", WS_TABSTOP, 0}},
        {"notabstop", {"notabstop", 0, WS_TABSTOP}}, {"border", {"border", WS_BORDER, 0}},
        {"noborder", {"noborder", 0, WS_BORDER}},    {"vscroll", {"vscroll", WS_VSCROLL, 0}},
        {"hscroll", {"hscroll", WS_HSCROLL, 0}},
    };
    return styles;
}

// Picks the names that belong to one kind. The same word can mean different bits: "center" is
// SS_CENTER for a static, ES_CENTER for an edit and DS_CENTER for a dialog. The maps are function
// statics, built on the first call, so the returned reference and iterators into it stay valid for
// later calls.
const std::map<std::string, CStyleName, std::less<>>& KindStyles(EWndKind kind)
{
    using Map = std::map<std::string, CStyleName, std::less<>>;
    static const Map none;
    // Alignment and frame names share the SS_TYPEMASK field, so the last one listed wins.
    // "notify", "centerimage" and "sunken" are separate flags and add to whatever type is set.
    static const Map statics = {
        {"left", {"", SS_LEFT, SS_TYPEMASK}},
        {"center", {"", SS_CENTER, SS_TYPEMASK}},
        {"right", {"", SS_RIGHT, SS_TYPEMASK}},
        {"notify", {"", SS_NOTIFY, 0}},
        {"centerimage", {"", SS_CENTERIMAGE, 0}},
        {"sunken", {"", SS_SUNKEN, 0}},
        {"blackframe", {"", SS_BLACKFRAME, SS_TYPEMASK}},
        {"etchedframe", {"", SS_ETCHEDFRAME, SS_TYPEMASK}},
    };
    // ES_LEFT is 0, so "left" works only through its clear mask. "multiline" also matters beyond
    // the style: Control reads the bit to decide whether the edit fills its cell's height.
    static const Map edits = {
        {"left", {"", ES_LEFT, ES_CENTER | ES_RIGHT}},
        {"center", {"", ES_CENTER, ES_CENTER | ES_RIGHT}},
        {"right", {"", ES_RIGHT, ES_CENTER | ES_RIGHT}},
        {"multiline", {"", ES_MULTILINE, 0}},
        {"password", {"", ES_PASSWORD, 0}},
        {"readonly", {"", ES_READONLY, 0}},
        {"number", {"", ES_NUMBER, 0}},
        {"autohscroll", {"", ES_AUTOHSCROLL, 0}},
    };
    static const Map buttons = {{"default", {"", BS_DEFPUSHBUTTON, BS_TYPEMASK}},
                                {"ownerdraw", {"", BS_OWNERDRAW, BS_TYPEMASK}}};
    static const Map checks = {{"3state", {"", BS_AUTO3STATE, BS_TYPEMASK}},
                               {"manual", {"", BS_CHECKBOX, BS_TYPEMASK}},
                               {"pushlike", {"", BS_PUSHLIKE, 0}}};
    static const Map radios = {{"manual", {"", BS_RADIOBUTTON, BS_TYPEMASK}}};
    // The three drop-down types are values of one two-bit field, not flags. From the default
    // CBS_DROPDOWNLIST (3), "dropdown" clears 0x3 and sets 2; without the clearing the value would
    // stay 3.
    static const Map combos = {
        {"simple", {"", CBS_SIMPLE, 0x3}},
        {"dropdown", {"", CBS_DROPDOWN, 0x3}},
        {"dropdownlist", {"", CBS_DROPDOWNLIST, 0x3}},
        {"sort", {"", CBS_SORT, 0}},
        {"ownerdrawfixed", {"", CBS_OWNERDRAWFIXED, 0}},
    };
    static const Map lists = {
        {"notify", {"", LBS_NOTIFY, 0}},
        {"sort", {"", LBS_SORT, 0}},
        {"multiplesel", {"", LBS_MULTIPLESEL, 0}},
        {"extendedsel", {"", LBS_EXTENDEDSEL, 0}},
        {"ownerdrawvariable", {"", LBS_OWNERDRAWVARIABLE, 0}},
        {"hasstrings", {"", LBS_HASSTRINGS, 0}},
    };
    // The view names replace each other through LVS_TYPEMASK. LVS_ICON is 0, so "icon" depends on
    // the mask to remove the default LVS_REPORT.
    static const Map listviews = {
        {"report", {"", LVS_REPORT, LVS_TYPEMASK}},
        {"list", {"", LVS_LIST, LVS_TYPEMASK}},
        {"icon", {"", LVS_ICON, LVS_TYPEMASK}},
        {"smallicon", {"", LVS_SMALLICON, LVS_TYPEMASK}},
        {"singlesel", {"", LVS_SINGLESEL, 0}},
        {"showselalways", {"", LVS_SHOWSELALWAYS, 0}},
        {"sortascending", {"", LVS_SORTASCENDING, 0}},
        {"sortdescending", {"", LVS_SORTDESCENDING, 0}},
        {"editlabels", {"", LVS_EDITLABELS, 0}},
        {"nocolumnheader", {"", LVS_NOCOLUMNHEADER, 0}},
    };
    static const Map trees = {
        {"hasbuttons", {"", TVS_HASBUTTONS, 0}},       {"haslines", {"", TVS_HASLINES, 0}},
        {"linesatroot", {"", TVS_LINESATROOT, 0}},     {"editlabels", {"", TVS_EDITLABELS, 0}},
        {"showselalways", {"", TVS_SHOWSELALWAYS, 0}},
    };
    static const Map spins = {
        {"wrap", {"", UDS_WRAP, 0}},
        {"setbuddyint", {"", UDS_SETBUDDYINT, 0}},
        {"alignright", {"", UDS_ALIGNRIGHT, 0}},
        {"autobuddy", {"", UDS_AUTOBUDDY, 0}},
        {"arrowkeys", {"", UDS_ARROWKEYS, 0}},
        {"horz", {"", UDS_HORZ, 0}},
    };
    static const Map sliders = {{"vert", {"", TBS_VERT, 0}}};
    static const Map progress = {{"vertical", {"", PBS_VERTICAL, 0}}};
    // Order counts here. "child" removes the popup, caption and system menu bits that
    // CDialogTemplate::m_style starts with, so "child" then "caption" gives a child with a
    // caption, while "caption" then "child" gives one without. "popup" after "child" brings back
    // only WS_POPUP.
    static const Map dialogs = {
        {"popup", {"", WS_POPUP, WS_CHILD}},
        {"child", {"", WS_CHILD, WS_POPUP | WS_CAPTION | WS_SYSMENU}},
        {"caption", {"", WS_CAPTION, 0}},
        {"sysmenu", {"", WS_SYSMENU, 0}},
        {"thickframe", {"", WS_THICKFRAME, 0}},
        {"modalframe", {"", DS_MODALFRAME, 0}},
        {"center", {"", DS_CENTER, 0}},
    };
    switch (kind)
    {
    case EWndKind::Static:
    case EWndKind::Frame:
        return statics;
    case EWndKind::Edit:
        return edits;
    case EWndKind::Button:
        return buttons;
    case EWndKind::CheckBox:
        return checks;
    case EWndKind::RadioButton:
        return radios;
    case EWndKind::ComboBox:
        return combos;
    case EWndKind::ListBox:
        return lists;
    case EWndKind::ListView:
        return listviews;
    case EWndKind::TreeView:
        return trees;
    case EWndKind::Spin:
        return spins;
    case EWndKind::Slider:
        return sliders;
    case EWndKind::Progress:
        return progress;
    case EWndKind::Dialog:
        return dialogs;
    // Group boxes, tabs, grids and custom controls, rich text among them, have no names of their
    // own and take the common ones only.
    default:
        return none;
    }
}

// Turns parsed JSON into template structures and checks it on the way. It keeps only the
// template's name, for messages; the "where" texts passed down grow with the nesting, for example
// "top control 2 control 1 id", so an error points at the exact entry.
class CReader
{
public:
    explicit CReader(const CString& name) : m_name(name) {}

    // Never returns, and callers rely on that: they go on to use an iterator or pointer that would
    // be invalid had the check before it failed.
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const
    {
        throw CTemplateError("dialog template " + m_name.str() + ": " + where + ": " + what);
    }

    // Applies the names from left to right to the style passed in, so a later name can undo an
    // earlier one. A node without "style" keeps the defaults unchanged; an empty list does the
    // same.
    DWORD Styles(const json& node, EWndKind kind, DWORD style, const std::string& where) const
    {
        if (!node.contains("style"))
            return style;
        const json& list = node["style"];
        if (!list.is_array())
            Fail(where, "\"style\" must be a list of names");
        for (const json& item : list)
        {
            if (!item.is_string())
                Fail(where, "a style must be a name");
            const std::string name = item.get<std::string>();
            const auto& own = KindStyles(kind);
            auto it = own.find(name);
            if (it == own.end())
            {
                // The iterator now belongs to the common table and must be compared with that
                // table's end, not with own.end().
                it = CommonStyles().find(name);
                if (it == CommonStyles().end())
                    Fail(where, "unknown style \"" + name + "\"");
            }
            style = (style & ~it->second.clear) | it->second.bits;
        }
        return style;
    }

    static int Int(const json& value, const std::string& where, const CReader& reader)
    {
        // A number written with a fraction, even 5.0, is stored by the JSON library as floating
        // point and is refused here.
        if (!value.is_number_integer())
            reader.Fail(where, "expected a whole number");
        return value.get<int>();
    }

    // The key must be present: indexing a const JSON object with a missing key is undefined, so
    // callers test contains first. The order of the two numbers is the caller's: row then column
    // for "at" and "span", width then height for "size".
    std::pair<int, int> Pair(const json& node, const char* key, const std::string& where) const
    {
        const json& v = node[key];
        if (!v.is_array() || v.size() != 2 || !v[0].is_number_integer() ||
            !v[1].is_number_integer())
            Fail(where, std::string("\"") + key + "\" must be two whole numbers");
        return {v[0].get<int>(), v[1].get<int>()};
    }

    CString Text(const json& node, const char* key, const std::string& where) const
    {
        if (!node.contains(key))
            return CString();
        if (!node[key].is_string())
            Fail(where, std::string("\"") + key + "\" must be a text");
        return CString(node[key].get<std::string>());
    }

    // Without "grid" the result is the default of one column and no growing cells, which stacks
    // controls one below the other. Columns are at least 1 in every case, and Controls depends on
    // it because it divides by them.
    CGridLayout Grid(const json& node, const std::string& where) const
    {
        CGridLayout grid;
        if (!node.contains("grid"))
            return grid;
        const json& g = node["grid"];
        if (!g.is_object())
            Fail(where, "\"grid\" must be an object");
        if (g.contains("columns"))
        {
            grid.columns = Int(g["columns"], where + " grid", *this);
            if (grid.columns < 1 || grid.columns > 64)
                Fail(where, "grid columns must be 1 to 64");
        }
        for (const char* key : {"growColumns", "growRows"})
        {
            if (!g.contains(key))
                continue;
            if (!g[key].is_array())
                Fail(where, std::string("\"") + key + "\" must be a list");
            // Both keys go through the same checks; only the list that receives the numbers
            // differs.
            auto& out = std::string(key) == "growColumns" ? grid.growColumns : grid.growRows;
            for (const json& v : g[key])
                out.push_back(Int(v, where + " " + key, *this));
        }
        return grid;
    }

    // Reads the controls of one grid and gives each a cell: the one in "at", the cell of the
    // control named by "over", or else the next free one in reading order. Control calls back into
    // this for a group's children, with the group's own grid and list, so cells are counted anew
    // inside each group.
    void Controls(const json& node, const CGridLayout& grid, std::vector<CControlTemplate>& out,
                  const std::string& where) const
    {
        if (!node.contains("controls"))
            return;
        if (!node["controls"].is_array())
            Fail(where, "\"controls\" must be a list");
        // Every cell covered so far, spans included. It serves both to skip cells in the automatic
        // placing and to detect two controls in one place.
        std::set<std::pair<int, int>> taken;
        int flow = 0;
        for (const json& c : node["controls"])
        {
            // Each control read adds one entry to out, so its size plus one is the control's
            // position in the list, counted from 1.
            const std::string at = where + " control " + std::to_string(out.size() + 1);
            CControlTemplate control = Control(c, at);
            if (c.contains("over"))
            {
                Overlay(c, control, out, at);
                out.push_back(std::move(control));
                // Skips the cell bookkeeping: the cell was entered for the control underneath, and
                // inserting it again would fail as taken twice.
                continue;
            }
            if (c.contains("at"))
            {
                const auto [row, column] = Pair(c, "at", at);
                control.row = row;
                control.column = column;
            }
            else
            {
                // flow counts cells in reading order and is not moved by "at". With 3 columns and
                // cells 0,0 and 0,1 taken, flow runs from 0 to 2 and gives row 0, column 2; the
                // next control gets flow 3, row 1, column 0. Only the first cell is tested for
                // being free, so a wide control is not moved on to a row where its span fits.
                while (taken.count({flow / grid.columns, flow % grid.columns}))
                    ++flow;
                control.row = flow / grid.columns;
                control.column = flow % grid.columns;
            }
            if (control.row < 0 || control.column < 0 || control.row > 255 ||
                control.column >= grid.columns)
                Fail(at, "place outside the grid of " + std::to_string(grid.columns) + " columns");
            // In 2 columns, a control at column 1 spanning 2 would end at 3 and is refused. Spans
            // do not wrap to the next row.
            if (control.column + control.columnSpan > grid.columns)
                Fail(at, "span reaches past the last column");
            for (int r = 0; r < control.rowSpan; ++r)
            {
                for (int k = 0; k < control.columnSpan; ++k)
                {
                    // insert reports false in its second member when the cell was already there,
                    // so the test and the reservation are one step.
                    if (!taken.insert({control.row + r, control.column + k}).second)
                        Fail(at, "cell " + std::to_string(control.row + r) + "," +
                                     std::to_string(control.column + k) + " is taken twice");
                }
            }
            out.push_back(std::move(control));
        }
    }

    /// A control laid over an earlier one of the same grid takes its cell; the two share it,
    /// so the cell is not taken twice.
    void Overlay(const json& c, CControlTemplate& control,
                 const std::vector<CControlTemplate>& earlier, const std::string& at) const
    {
        // Runs after Control has read the entry, so a "span" would otherwise be overwritten
        // silently by the base control's.
        if (c.contains("at") || c.contains("span"))
            Fail(at, "a control laid \"over\" another takes its cell: no \"at\" or \"span\"");
        const int id = Int(c["over"], at + " over", *this);
        // Only this grid's list is searched, and only the part read so far, so the base must come
        // first in the file and cannot sit in another group. IDC_STATIC is excluded because many
        // controls may share it and it would not name one of them.
        const auto base = std::find_if(earlier.begin(), earlier.end(),
                                       [id](const CControlTemplate& e)
                                       { return e.id == id && id != IDC_STATIC; });
        if (base == earlier.end())
            Fail(at, "\"over\" names " + std::to_string(id) +
                         ", which is not an earlier control of the same grid");
        // Keeps overlays one level deep: over always names a control that has a cell of its own.
        // Several controls may still lie over the same base.
        if (base->over != 0)
            Fail(at, "\"over\" names " + std::to_string(id) + ", which lies over another");
        if (control.kind == EWndKind::GroupBox)
            Fail(at, "a group cannot lie over another control");
        control.over = id;
        control.row = base->row;
        control.column = base->column;
        control.rowSpan = base->rowSpan;
        control.columnSpan = base->columnSpan;
    }

    // Reads one entry except for its place, which Controls sets afterwards. The order matters: the
    // kind gives the default style, the "style" list changes it, and "hidden" and the fill
    // defaults work on the result.
    CControlTemplate Control(const json& c, const std::string& at) const
    {
        if (!c.is_object())
            Fail(at, "a control must be an object");
        CControlTemplate control;
        const CString kind = Text(c, "kind", at);
        const CKindName* found = nullptr;
        for (const CKindName& k : g_kinds)
        {
            if (kind == k.name)
                found = &k;
        }
        if (!found)
            Fail(at, "unknown kind \"" + kind.str() + "\"");
        control.kind = found->kind;
        control.style = WS_CHILD | WS_VISIBLE | found->style;
        if (c.contains("id"))
            control.id = Int(c["id"], at + " id", *this);
        // -1 is IDC_STATIC, the id for controls the code does not address; it is also the default
        // when "id" is left out. The upper limit is the largest 16-bit value.
        if (control.id < -1 || control.id > 0xFFFF)
            Fail(at, "id must be -1 to 65535");
        control.text = Text(c, "text", at);
        control.style = Styles(c, control.kind, control.style, at);
        if (c.contains("hidden"))
        {
            if (!c["hidden"].is_boolean())
                Fail(at, "\"hidden\" must be true or false");
            // Comes after the style list, so it wins over "visible". No style name clears
            // WS_VISIBLE, which makes "hidden" the way to start a control hidden.
            if (c["hidden"].get<bool>())
                control.style &= ~WS_VISIBLE;
        }
        if (c.contains("collapsible"))
        {
            if (!c["collapsible"].is_boolean())
                Fail(at, "\"collapsible\" must be true or false");
            control.collapsible = c["collapsible"].get<bool>();
        }
        if (c.contains("span"))
        {
            const auto [rows, columns] = Pair(c, "span", at);
            if (rows < 1 || columns < 1)
                Fail(at, "span must be at least 1 by 1");
            control.rowSpan = rows;
            control.columnSpan = columns;
        }
        if (c.contains("size"))
        {
            const auto [w, h] = Pair(c, "size", at);
            if (w < 0 || h < 0 || w > 4000 || h > 4000)
                Fail(at, "size out of range");
            control.size = CSize(w, h);
        }
        // Kinds whose content gains from room stretch across the cell. Statics, buttons, check
        // boxes, radio buttons and spins keep their own width unless "fill" says otherwise.
        const bool stretchy =
            control.kind == EWndKind::Edit || control.kind == EWndKind::ComboBox ||
            control.kind == EWndKind::ListBox || control.kind == EWndKind::ListView ||
            control.kind == EWndKind::TreeView || control.kind == EWndKind::Tab ||
            control.kind == EWndKind::GroupBox || control.kind == EWndKind::Slider ||
            control.kind == EWndKind::Progress || control.kind == EWndKind::Frame ||
            control.kind == EWndKind::Custom || control.kind == EWndKind::Grid;
        control.fillWidth = stretchy;
        // Combo boxes, sliders and progress bars stretch in width only. The edit test needs both
        // parts, because the ES_MULTILINE bit has other meanings in other kinds; for a button, the
        // same value 4 is BS_RADIOBUTTON.
        control.fillHeight =
            control.kind == EWndKind::ListBox || control.kind == EWndKind::ListView ||
            control.kind == EWndKind::TreeView || control.kind == EWndKind::Tab ||
            control.kind == EWndKind::GroupBox || control.kind == EWndKind::Frame ||
            control.kind == EWndKind::Custom || control.kind == EWndKind::Grid ||
            (control.style & ES_MULTILINE && control.kind == EWndKind::Edit);
        if (c.contains("fill"))
        {
            const CString fill = Text(c, "fill", at);
            if (fill != "none" && fill != "width" && fill != "height" && fill != "both")
                Fail(at, "\"fill\" must be none, width, height or both");
            // "fill" replaces both defaults rather than adding to them: "height" on an edit also
            // turns its width filling off.
            control.fillWidth = fill == "width" || fill == "both";
            control.fillHeight = fill == "height" || fill == "both";
        }
        if (c.contains("items"))
        {
            if (!c["items"].is_array())
                Fail(at, "\"items\" must be a list of texts");
            for (const json& item : c["items"])
            {
                if (!item.is_string())
                    Fail(at, "\"items\" must be a list of texts");
                control.items.emplace_back(item.get<std::string>());
            }
        }
        if (control.kind == EWndKind::GroupBox)
        {
            control.grid = Grid(c, at);
            Controls(c, control.grid, control.children, at);
        }
        else if (c.contains("controls"))
            Fail(at, "only a group holds controls");
        return control;
    }

private:
    CString m_name;
};

// Lists each control before its children. The pointers lead into the template's own vectors, so
// they hold only while the template exists and those lists are not changed.
void Collect(const std::vector<CControlTemplate>& controls,
             std::vector<const CControlTemplate*>& out)
{
    for (const CControlTemplate& c : controls)
    {
        out.push_back(&c);
        Collect(c.children, out);
    }
}

// Owns the templates shared by Register and Find. As a function static it is built on first use,
// so a Register call made during static initialisation also finds it ready.
std::map<UINT, std::unique_ptr<CDialogTemplate>>& Cache()
{
    static std::map<UINT, std::unique_ptr<CDialogTemplate>> cache;
    return cache;
}
} // namespace

std::vector<const CControlTemplate*> CDialogTemplate::AllControls() const
{
    std::vector<const CControlTemplate*> out;
    Collect(m_controls, out);
    Collect(m_buttons, out);
    return out;
}

// Checks the whole template before returning it: a fault ends in CTemplateError, so a caller never
// receives a half-read one. The parser's own exception is converted as well, which leaves callers
// one type to handle.
CDialogTemplate CDialogTemplate::Parse(std::string_view text, const CString& name)
{
    const CReader reader(name);
    json doc;
    try
    {
        doc = json::parse(text);
    }
    catch (const json::exception& e)
    {
        reader.Fail("JSON", e.what());
    }
    if (!doc.is_object())
        reader.Fail("top", "the template must be an object");
    CDialogTemplate tpl;
    if (!doc.contains("id"))
        reader.Fail("top", "no \"id\"");
    tpl.m_id = CReader::Int(doc["id"], "id", reader);
    if (tpl.m_id < 1 || tpl.m_id > 0xFFFF)
        reader.Fail("id", "must be 1 to 65535");
    tpl.m_caption = reader.Text(doc, "caption", "top");
    if (doc.contains("size"))
    {
        const auto [w, h] = reader.Pair(doc, "size", "top");
        if (w < 0 || h < 0 || w > 4000 || h > 4000)
            reader.Fail("size", "out of range");
        tpl.m_size = CSize(w, h);
    }
    // Starts from the default popup style with caption and system menu, so a template lists only
    // what differs from it.
    tpl.m_style = reader.Styles(doc, EWndKind::Dialog, tpl.m_style, "top");
    tpl.m_grid = reader.Grid(doc, "top");
    reader.Controls(doc, tpl.m_grid, tpl.m_controls, "top");
    if (doc.contains("buttons"))
    {
        const json& b = doc["buttons"];
        if (!b.is_object())
            reader.Fail("buttons", "must be an object");
        const CString side = reader.Text(b, "side", "buttons");
        if (!side.IsEmpty() && side != "bottom" && side != "right")
            reader.Fail("buttons", "\"side\" must be bottom or right");
        tpl.m_buttonSide = side == "right" ? EButtonSide::Right : EButtonSide::Bottom;
        CGridLayout line;
        // Buttons get their cells from the same code as other controls, in a grid of 64 columns,
        // the most a grid may have. Without "at" they therefore line up in row 0 for either side;
        // the side is stored separately in m_buttonSide.
        line.columns = 64;
        reader.Controls(b, line, tpl.m_buttons, "buttons");
    }
    // Ids must be unique across the whole dialog, groups and buttons included, which is why the
    // flattened list is checked after everything is read. IDC_STATIC may repeat.
    std::set<int> ids;
    for (const CControlTemplate* c : tpl.AllControls())
    {
        if (c->id != IDC_STATIC && !ids.insert(c->id).second)
            reader.Fail("controls", "id " + std::to_string(c->id) + " is used twice");
    }
    return tpl;
}

// Stores a copy. Because Find looks in the cache first, a registered template also takes the place
// of a resource file with the same id. Replacing an id destroys the earlier template, so pointers
// Find returned for it must no longer be used.
void CDialogTemplate::Register(const CDialogTemplate& tpl)
{
    Cache()[static_cast<UINT>(tpl.m_id)] = std::make_unique<CDialogTemplate>(tpl);
}

// The cache keeps ownership of the result. Only a template that was read and whose id matched is
// stored; after a miss or an exception the next call searches the resources again.
const CDialogTemplate* CDialogTemplate::Find(UINT id)
{
    auto& cache = Cache();
    if (auto it = cache.find(id); it != cache.end())
        return it->second.get();
    const std::string prefix = "dialogs/";
    const std::string stem = std::to_string(id);
    for (std::string_view path : CResourceStore::List())
    {
        // Must come before the next substr, which would throw for a path shorter than the prefix.
        if (path.substr(0, prefix.size()) != prefix)
            continue;
        const std::string_view file = path.substr(prefix.size());
        // The id must be followed by "." or "-": for 4100, "4100-units-edit.json" matches, while
        // for 410 the next character is "0" and the file is passed over. The size test keeps the
        // index within the name, and files in subfolders are skipped.
        if (file.find('/') != std::string_view::npos || file.substr(0, stem.size()) != stem ||
            file.size() == stem.size() || (file[stem.size()] != '.' && file[stem.size()] != '-'))
            continue;
        const auto data = CResourceStore::Find(path);
        CDialogTemplate tpl = Parse(*data, CString(std::string(path)));
        // The file was chosen by its name alone, so the id inside is compared before caching;
        // otherwise the template would be stored under an id it does not carry.
        if (tpl.m_id != static_cast<int>(id))
            throw CTemplateError("dialog template " + std::string(path) + ": its id " +
                                 std::to_string(tpl.m_id) + " does not match the file name");
        cache[id] = std::make_unique<CDialogTemplate>(std::move(tpl));
        return cache[id].get();
    }
    return nullptr;
}
