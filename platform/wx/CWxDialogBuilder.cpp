// CWxDialogBuilder: widgets and sizers from templates.
#include "platform/wx/CWxDialogBuilder.h"

#include "platform/wx/CWxDialogPeer.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxOwnerDrawnCombo.h"
#include "platform/wx/CWxPeer.h"
#include "platform/wx/CWxStackSizer.h"
#include "platform/wx/TWxKeptLook.h"
#include "platform/wx/WxText.h"

#include "platform/paint/SysColor.h"
#include "platform/window/CButton.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CRichEditCtrl.h"
#include "platform/window/CTabCtrl.h"

#include <wx/dialog.h>
#include <wx/generic/stattextg.h>
#include <wx/grid.h>
#include <wx/html/htmlwin.h>
#include <wx/simplebook.h>
#include <wx/statbox.h>
#include <wx/tglbtn.h>

#include <algorithm>
#include <map>
#include <optional>

namespace
{
/// The size a template asks for, in pixels of `dialog` (a 0 stays free).
wxSize DialogPixels(const wxWindow* dialog, CSize dlu)
{
    const wxSize s = dialog->ConvertDialogToPixels(wxSize(dlu.cx, dlu.cy));
    return wxSize(dlu.cx > 0 ? s.x : -1, dlu.cy > 0 ? s.y : -1);
}

/// The sizer flags of a control's cell: a hidden control keeps its room unless the dialog's
/// code may collapse it; a filling control grows with its cell, the others are centred
/// vertically (right-aligned labels to the right).
int CellFlags(const CControlTemplate& c)
{
    int flags = c.collapsible ? 0 : wxRESERVE_SPACE_EVEN_IF_HIDDEN;
    if (c.fillWidth || c.fillHeight)
        return flags | wxEXPAND;
    flags |= wxALIGN_CENTER_VERTICAL;
    if (c.kind == EWndKind::Static && (c.style & SS_TYPEMASK) == SS_RIGHT)
        flags |= wxALIGN_RIGHT;
    return flags;
}

class CBuild
{
public:
    CBuild(CWxHost& host, wxWindow* dialog, const CDialogTemplate& tpl)
        : m_host(host), m_dialog(dialog)
    {
        for (const CControlTemplate* c : tpl.AllControls())
        {
            if (c->over != 0)
                m_stacks.emplace(c->over, nullptr);
        }
    }

    /// The size a template asks for, in pixels (a 0 stays free).
    wxSize Pixels(CSize dlu) const { return DialogPixels(m_dialog, dlu); }

    /// The widget of a control at `size`: a size whose width and height are both given spares
    /// the toolkit asking the widget for its own (the dearest part of making most controls).
    wxWindow* MakeWidget(const CControlTemplate& c, wxWindow* parent,
                         const wxSize& size = wxDefaultSize)
    {
        // The peer keeps the control's own id; the toolkit refuses ids from 32767 on (command
        // ids on buttons), so those widgets take one of its automatic ids.
        const wxWindowID id = c.id == IDC_STATIC || c.id >= 32767 ? wxID_ANY : c.id;
        const DWORD s = c.style;
        const wxString text = ToWx(c.text);
        switch (c.kind)
        {
        case EWndKind::Static:
        {
            long style = wxST_NO_AUTORESIZE;
            // A status line sits in a sunken frame.
            if (s & SS_SUNKEN)
                style |= wxBORDER_SUNKEN;
            if ((s & SS_TYPEMASK) == SS_RIGHT)
                style |= wxALIGN_RIGHT;
            else if ((s & SS_TYPEMASK) == SS_CENTER)
                style |= wxALIGN_CENTRE_HORIZONTAL;
            // The generic static gets mouse clicks, which a GTK label does not.
            auto* label = new TWxKeptLook<wxGenericStaticText>(parent, id, text, wxDefaultPosition,
                                                               size, style);
            // A template's size replaces the least size taken here.
            if (size == wxDefaultSize)
                label->SetMinSize(label->GetBestSize());
            return label;
        }
        case EWndKind::Frame:
        case EWndKind::Custom:
            if (IsRichTextWindow(c.kind, s))
                return new wxHtmlWindow(parent, id, wxDefaultPosition, size,
                                        wxHW_SCROLLBAR_AUTO | wxBORDER_THEME);
            return new wxPanel(parent, id, wxDefaultPosition, size,
                               c.kind == EWndKind::Frame ? wxBORDER_THEME : wxBORDER_NONE);
        case EWndKind::Edit:
        {
            long style = 0;
            if (s & ES_MULTILINE)
                style |= wxTE_MULTILINE;
            if (s & ES_PASSWORD)
                style |= wxTE_PASSWORD;
            if (s & ES_READONLY)
                style |= wxTE_READONLY;
            if (s & ES_RIGHT)
                style |= wxTE_RIGHT;
            else if (s & ES_CENTER)
                style |= wxTE_CENTRE;
            return new wxTextCtrl(parent, id, text, wxDefaultPosition, size, style);
        }
        case EWndKind::Button:
        {
            // An owner-drawn button is a plain window that the layer paints and clicks.
            if (IsOwnerDrawnWindow(c.kind, s))
            {
                auto* control = new wxControl(parent, id, wxDefaultPosition, size,
                                              wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE);
                control->SetLabel(text);
                return control;
            }
            auto* button = new wxButton(parent, id, text, wxDefaultPosition, size);
            if ((s & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
                button->SetDefault();
            return button;
        }
        case EWndKind::CheckBox:
        {
            // A push-like check box is a button that stays down while checked.
            if (s & BS_PUSHLIKE)
                return new wxToggleButton(parent, id, text, wxDefaultPosition, size);
            const DWORD type = s & BS_TYPEMASK;
            const long style = (type == BS_3STATE || type == BS_AUTO3STATE)
                                   ? wxCHK_3STATE | wxCHK_ALLOW_3RD_STATE_FOR_USER
                                   : wxCHK_2STATE;
            return new wxCheckBox(parent, id, text, wxDefaultPosition, size, style);
        }
        case EWndKind::RadioButton:
        {
            long style = (s & WS_GROUP) ? wxRB_GROUP : 0;
            if ((s & BS_TYPEMASK) == BS_RADIOBUTTON)
                style = wxRB_SINGLE;
            return new wxRadioButton(parent, id, text, wxDefaultPosition, size, style);
        }
        case EWndKind::ComboBox:
            if (s & CBS_OWNERDRAWFIXED)
                return new CWxOwnerDrawnCombo(parent, id);
            if ((s & 0x3) == CBS_DROPDOWNLIST)
                return new wxChoice(parent, id, wxDefaultPosition, size);
            return new wxComboBox(parent, id, wxEmptyString, wxDefaultPosition, size, 0, nullptr,
                                  (s & 0x3) == CBS_SIMPLE ? wxCB_SIMPLE : wxCB_DROPDOWN);
        case EWndKind::ListBox:
        {
            // An owner-drawn list box is a plain window that the layer paints and clicks.
            if (IsOwnerDrawnWindow(c.kind, s))
                return new wxControl(parent, id, wxDefaultPosition, size,
                                     wxBORDER_THEME | wxFULL_REPAINT_ON_RESIZE);
            long style = wxLB_SINGLE;
            if (s & LBS_MULTIPLESEL)
                style = wxLB_MULTIPLE;
            else if (s & LBS_EXTENDEDSEL)
                style = wxLB_EXTENDED;
            return new wxListBox(parent, id, wxDefaultPosition, size, 0, nullptr, style);
        }
        case EWndKind::ListView:
        {
            long style = wxLC_REPORT;
            switch (s & LVS_TYPEMASK)
            {
            case LVS_ICON:
                style = wxLC_ICON;
                break;
            case LVS_SMALLICON:
                style = wxLC_SMALL_ICON;
                break;
            case LVS_LIST:
                style = wxLC_LIST;
                break;
            default:
                break;
            }
            if (s & LVS_SINGLESEL)
                style |= wxLC_SINGLE_SEL;
            if (s & LVS_NOCOLUMNHEADER)
                style |= wxLC_NO_HEADER;
            if (s & LVS_EDITLABELS)
                style |= wxLC_EDIT_LABELS;
            return new wxListCtrl(parent, id, wxDefaultPosition, size, style | wxBORDER_THEME);
        }
        case EWndKind::TreeView:
        {
            long style = wxTR_HIDE_ROOT | wxTR_SINGLE | wxBORDER_THEME;
            style |= (s & TVS_HASBUTTONS) ? wxTR_HAS_BUTTONS : wxTR_NO_BUTTONS;
            if (s & TVS_LINESATROOT)
                style |= wxTR_LINES_AT_ROOT;
            if (!(s & TVS_HASLINES))
                style |= wxTR_NO_LINES;
            if (s & TVS_EDITLABELS)
                style |= wxTR_EDIT_LABELS;
            auto* tree = new wxTreeCtrl(parent, id, wxDefaultPosition, size, style);
            tree->AddRoot(wxEmptyString);
            return tree;
        }
        case EWndKind::Tab:
            // Pages without tabs: a wizard's pages, changed by its buttons alone.
            if (s & TCS_PAGESONLY)
                return new wxSimplebook(parent, id);
            return new wxNotebook(parent, id);
        case EWndKind::Grid:
            return new wxGrid(parent, id, wxDefaultPosition, wxDefaultSize,
                              wxWANTS_CHARS | wxBORDER_THEME);
        case EWndKind::Spin:
        {
            long style = (s & UDS_HORZ) ? wxSP_HORIZONTAL : wxSP_VERTICAL;
            if (s & UDS_WRAP)
                style |= wxSP_WRAP;
            if (s & UDS_ARROWKEYS)
                style |= wxSP_ARROW_KEYS;
            auto* spin = new wxSpinButton(parent, id, wxDefaultPosition, wxDefaultSize, style);
            spin->SetRange(0, 100);
            return spin;
        }
        case EWndKind::Slider:
            return new wxSlider(parent, id, 0, 0, 100, wxDefaultPosition, size,
                                (s & TBS_VERT) ? wxSL_VERTICAL : wxSL_HORIZONTAL);
        case EWndKind::Progress:
            return new wxGauge(parent, id, 100, wxDefaultPosition, size,
                               (s & PBS_VERTICAL) ? wxGA_VERTICAL : wxGA_HORIZONTAL);
        case EWndKind::GroupBox:
        case EWndKind::Dialog:
            break;
        }
        return new wxPanel(parent, id);
    }

    /// Makes one control (with its peer) and returns what goes into the sizer.
    wxSizerItem* Add(const CControlTemplate& c, wxWindow* parent, CWndPeer& parentPeer,
                     wxGridBagSizer* grid)
    {
        wxSizer* groupSizer = nullptr;
        wxWindow* widget = nullptr;
        if (c.kind == EWndKind::GroupBox)
        {
            wxStaticBoxSizer* box = nullptr;
            if (c.text.IsEmpty())
            {
                // A box without a label needs no room of its own beyond its borders, which its
                // sizer adds: asking the toolkit for its best size (the dearest part of making
                // it) would tell nothing the layout uses.
                auto* frame =
                    new wxStaticBox(parent, wxID_ANY, wxString(), wxDefaultPosition, wxSize(1, 1));
                frame->CacheBestSize(wxSize(0, 0));
                box = new wxStaticBoxSizer(frame, wxVERTICAL);
            }
            else
                box = new wxStaticBoxSizer(wxVERTICAL, parent, ToWx(c.text));
            widget = box->GetStaticBox();
            groupSizer = box;
        }
        wxSize min = Pixels(c.size);
        const bool big = c.kind == EWndKind::ListBox || c.kind == EWndKind::ListView ||
                         c.kind == EWndKind::TreeView || IsRichTextWindow(c.kind, c.style);
        if (big)
        {
            const wxSize fallback = Pixels(CSize(100, 60));
            min = wxSize(min.x > 0 ? min.x : fallback.x, min.y > 0 ? min.y : fallback.y);
        }
        if (c.kind != EWndKind::GroupBox)
            widget = MakeWidget(c, parent, c.kind == EWndKind::Spin ? wxDefaultSize : min);
        // The toolkit's spin buttons cannot be laid out below their own size (two buttons
        // of a fixed width): a template's smaller size only makes it complain.
        if (c.kind == EWndKind::Spin)
        {
            const wxSize best = widget->GetBestSize();
            min = wxSize(std::max(min.x, best.x), std::max(min.y, best.y));
        }
        if (min != wxDefaultSize)
            widget->SetMinSize(min);
        auto peer = CWxPeer::Create(m_host, c.kind, c.id, c.style, &parentPeer, widget);
        CWndPeer* made = parentPeer.AdoptChild(std::move(peer));
        if (groupSizer)
        {
            auto* inner = new wxGridBagSizer(Pixels(CSize(0, 3)).y, Pixels(CSize(4, 0)).x);
            for (const CControlTemplate& child : c.children)
                Add(child, widget, *made, inner);
            Grow(inner, c.grid, c.children);
            groupSizer->Add(inner, 1, wxEXPAND | wxALL, Pixels(CSize(3, 0)).x);
        }
        if (!(c.style & WS_VISIBLE))
            widget->Hide();
        if (c.style & WS_DISABLED)
            widget->Disable();
        // A hidden control keeps its room (a placeholder another window is laid over), unless
        // the template lets the dialog's code collapse it; a grid then drops the rows it
        // empties instead of keeping an empty cell's height.
        if (c.kind == EWndKind::Static && c.text.Find("%s") >= 0)
            if (auto* wxPeer = dynamic_cast<CWxPeer*>(made))
                wxPeer->SetGrowsWithText(true);
        const int flags = CellFlags(c);
        if (c.collapsible)
        {
            if (auto* wxPeer = dynamic_cast<CWxPeer*>(made))
                wxPeer->SetCollapsible(true);
            if (grid)
                grid->SetEmptyCellSize(wxSize(0, 0));
        }
        if (!grid)
            return nullptr;
        if (c.over != 0)
        {
            // The control it lies over came first and made the shared cell.
            CWxStackSizer* stack = m_stacks[c.over];
            if (stack)
                stack->Add(widget, 0, flags);
            return nullptr;
        }
        const wxGBPosition at(c.row, c.column);
        const wxGBSpan span(c.rowSpan, c.columnSpan);
        if (groupSizer)
            return grid->Add(groupSizer, at, span, flags);
        if (const auto shared = m_stacks.find(c.id); shared != m_stacks.end())
        {
            auto* stack = new CWxStackSizer;
            stack->Add(widget, 0, flags);
            shared->second = stack;
            // The cell stretches; each control keeps its own alignment inside.
            return grid->Add(stack, at, span,
                             (flags & ~(wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT)) | wxEXPAND);
        }
        return grid->Add(widget, at, span, flags);
    }

    static void Grow(wxGridBagSizer* grid, const CGridLayout& layout,
                     const std::vector<CControlTemplate>& controls)
    {
        int rows = 0;
        int columns = 0;
        for (const CControlTemplate& c : controls)
        {
            rows = std::max(rows, c.row + c.rowSpan);
            columns = std::max(columns, c.column + c.columnSpan);
        }
        for (int column : layout.growColumns)
        {
            if (column >= 0 && column < columns)
                grid->AddGrowableCol(static_cast<size_t>(column), 1);
        }
        for (int row : layout.growRows)
        {
            if (row >= 0 && row < rows)
                grid->AddGrowableRow(static_cast<size_t>(row), 1);
        }
    }

    void AddButtons(const CDialogTemplate& tpl, wxWindow* parent, CWndPeer& dialogPeer,
                    wxSizer* line)
    {
        std::vector<const CControlTemplate*> buttons;
        for (const CControlTemplate& b : tpl.m_buttons)
            buttons.push_back(&b);
        std::stable_sort(buttons.begin(), buttons.end(),
                         [](const auto* a, const auto* b) { return a->column < b->column; });
        const bool row = tpl.m_buttonSide == CDialogTemplate::EButtonSide::Bottom;
        if (row)
            line->AddStretchSpacer();
        const int gap = Pixels(CSize(4, 0)).x;
        for (const CControlTemplate* b : buttons)
        {
            wxWindow* widget = MakeWidget(*b, parent);
            // The template's width is a least width: the toolkit's font may need more room
            // for the text than the one the template was laid out for.
            const int wanted = Pixels(CSize(b->size.cx > 0 ? b->size.cx : 50, 0)).x;
            widget->SetMinSize(wxSize(std::max(wanted, widget->GetBestSize().x), -1));
            dialogPeer.AdoptChild(
                CWxPeer::Create(m_host, b->kind, b->id, b->style, &dialogPeer, widget));
            if (!(b->style & WS_VISIBLE))
                widget->Hide();
            if (b->style & WS_DISABLED)
                widget->Disable();
            line->Add(widget, 0,
                      wxRESERVE_SPACE_EVEN_IF_HIDDEN | (row ? wxLEFT : wxBOTTOM | wxEXPAND), gap);
        }
    }

private:
    CWxHost& m_host;
    wxWindow* m_dialog;
    /// The shared cells, by the id of the control the others lie over.
    std::map<int, CWxStackSizer*> m_stacks;
};
/// What the toolkit alone decides of a layout and is the same for every dialog of the
/// program: a group box's borders and the height of a push button with one line of text.
struct TToolkitRoom
{
    int groupTop = 0;
    int groupOther = 0;
    int buttonHeight = 0;
};

/// Lays a template out as Build would, with an empty cell of each control's room in place of
/// its widget: a control's room is its template size whenever the template gives both sides
/// (Build then never asks the widget for its own), so the heights come out the same without a
/// widget being made. Widths may not (a group's label, a button's text).
class CMeasure
{
public:
    CMeasure(wxWindow* dialog, const TToolkitRoom& room) : m_dialog(dialog), m_room(room) {}

    wxSize Pixels(CSize dlu) const { return DialogPixels(m_dialog, dlu); }

    /// Adds the control's room to grid; false when its height is the toolkit's to choose.
    bool Add(const CControlTemplate& c, wxGridBagSizer* grid)
    {
        // A shared cell, a spin button, a big control's fallback, and a group the dialog's
        // code collapses (which may or may not take room) are left to the toolkit.
        if (c.over != 0 || c.kind == EWndKind::Spin || c.kind == EWndKind::Grid ||
            c.kind == EWndKind::Tab || (c.collapsible && !(c.style & WS_VISIBLE)))
            return false;
        const int flags = CellFlags(c);
        if (c.collapsible)
            grid->SetEmptyCellSize(wxSize(0, 0));
        const wxGBPosition at(c.row, c.column);
        const wxGBSpan span(c.rowSpan, c.columnSpan);
        if (c.kind == EWndKind::GroupBox)
        {
            auto* inner = new wxGridBagSizer(Pixels(CSize(0, 3)).y, Pixels(CSize(4, 0)).x);
            for (const CControlTemplate& child : c.children)
                if (!Add(child, inner))
                {
                    delete inner;
                    return false;
                }
            CBuild::Grow(inner, c.grid, c.children);
            // The box's borders, as its sizer adds them: the top one and the others.
            auto* box = new wxBoxSizer(wxVERTICAL);
            box->Add(inner, 1, wxEXPAND | wxALL, Pixels(CSize(3, 0)).x);
            auto* framed = new wxBoxSizer(wxVERTICAL);
            framed->AddSpacer(m_room.groupTop);
            framed->Add(box, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, m_room.groupOther);
            return grid->Add(framed, at, span, flags) != nullptr;
        }
        if (c.size.cx <= 0 || c.size.cy <= 0)
            return false;
        const wxSize room = Pixels(c.size);
        return grid->Add(room.x, room.y, at, span, flags) != nullptr;
    }

    /// The row of buttons along the bottom: each as high as the toolkit makes a button.
    bool AddButtons(const CDialogTemplate& tpl, wxSizer* line)
    {
        for (const CControlTemplate& b : tpl.m_buttons)
        {
            if (b.kind != EWndKind::Button || IsOwnerDrawnWindow(b.kind, b.style) ||
                b.text.Find('\n') >= 0)
                return false;
            line->Add(Pixels(CSize(b.size.cx > 0 ? b.size.cx : 50, 0)).x, m_room.buttonHeight, 0,
                      wxRESERVE_SPACE_EVEN_IF_HIDDEN | wxLEFT, Pixels(CSize(4, 0)).x);
        }
        return true;
    }

private:
    wxWindow* m_dialog;
    const TToolkitRoom& m_room;
};
} // namespace

std::optional<int> CWxDialogBuilder::MeasureWindowHeight(const CDialogTemplate& tpl,
                                                         CWndPeer* parent)
{
    if (tpl.IsChild() ||
        (!tpl.m_buttons.empty() && tpl.m_buttonSide != CDialogTemplate::EButtonSide::Bottom))
        return std::nullopt;
    wxWindow* parentWindow = parent ? CWxHost::WindowOf(parent) : nullptr;
    long wxStyle = wxDEFAULT_DIALOG_STYLE;
    if (tpl.m_style & WS_THICKFRAME)
        wxStyle |= wxRESIZE_BORDER;
    // A bare window of the same kind gives the same font for dialog units and the same frame
    // around the client area.
    auto* window =
        new wxDialog(parentWindow ? wxGetTopLevelParent(parentWindow) : nullptr, wxID_ANY,
                     ToWx(tpl.m_caption), wxDefaultPosition, wxDefaultSize, wxStyle);
    // Asked once of a box and a button of the toolkit's own.
    static const TToolkitRoom room = [window]
    {
        TToolkitRoom asked;
        auto* box = new wxStaticBox(window, wxID_ANY, wxString(), wxDefaultPosition, wxSize(1, 1));
        box->GetBordersForSizer(&asked.groupTop, &asked.groupOther);
        box->Destroy();
        auto* button = new wxButton(window, wxID_ANY, "OK");
        asked.buttonHeight = button->GetBestSize().y;
        button->Destroy();
        return asked;
    }();
    CMeasure measure(window, room);
    auto* grid = new wxGridBagSizer(measure.Pixels(CSize(0, 3)).y, measure.Pixels(CSize(4, 0)).x);
    bool measured = true;
    for (const CControlTemplate& c : tpl.m_controls)
        measured = measured && measure.Add(c, grid);
    auto* line = new wxBoxSizer(wxHORIZONTAL);
    measured = measured && measure.AddButtons(tpl, line);
    std::optional<int> height;
    if (measured)
    {
        CBuild::Grow(grid, tpl.m_grid, tpl.m_controls);
        const int margin = measure.Pixels(CSize(7, 0)).x;
        auto* top = new wxBoxSizer(wxVERTICAL);
        top->Add(grid, 1, wxEXPAND | wxALL, margin);
        if (!tpl.m_buttons.empty())
            top->Add(line, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, margin);
        else
            delete line;
        window->SetSizerAndFit(top);
        const int wanted = measure.Pixels(tpl.m_size).y;
        const int client = window->GetClientSize().y;
        // The frame around the client area is the window's height less its client height.
        height = window->GetSize().y - client + std::max(client, wanted);
    }
    else
    {
        delete grid;
        delete line;
    }
    window->Destroy();
    return height;
}

std::unique_ptr<CWndPeer> CWxDialogBuilder::Build(const CDialogTemplate& tpl, CWndPeer* parent,
                                                  bool child)
{
    wxWindow* parentWindow = parent ? CWxHost::WindowOf(parent) : nullptr;
    if (child && !parentWindow)
        return nullptr;
    wxWindow* window = nullptr;
    DWORD style = tpl.m_style & ~WS_VISIBLE;
    if (child)
    {
        window = new wxPanel(parentWindow, wxID_ANY);
        window->Hide();
        style = (style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU)) | WS_CHILD;
    }
    else
    {
        long wxStyle = wxDEFAULT_DIALOG_STYLE;
        if (tpl.m_style & WS_THICKFRAME)
            wxStyle |= wxRESIZE_BORDER;
        window = new wxDialog(parentWindow ? wxGetTopLevelParent(parentWindow) : nullptr, wxID_ANY,
                              ToWx(tpl.m_caption), wxDefaultPosition, wxDefaultSize, wxStyle);
        // Controls that paint themselves fill with the painter's dialog colour: the dialog
        // shows the same one (its children show it through; a notebook's pages keep theirs).
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        window->SetOwnBackgroundColour(wxColour(GetRValue(face), GetGValue(face), GetBValue(face)));
    }
    auto dialog = CWxPeer::Create(m_host, EWndKind::Dialog, tpl.m_id, style,
                                  child ? parent : nullptr, window);
    CBuild build(m_host, window, tpl);
    auto* grid = new wxGridBagSizer(build.Pixels(CSize(0, 3)).y, build.Pixels(CSize(4, 0)).x);
    for (const CControlTemplate& c : tpl.m_controls)
        build.Add(c, window, *dialog, grid);
    CBuild::Grow(grid, tpl.m_grid, tpl.m_controls);
    const int margin = child ? 0 : build.Pixels(CSize(7, 0)).x;
    wxSizer* top = nullptr;
    if (tpl.m_buttonSide == CDialogTemplate::EButtonSide::Right && !tpl.m_buttons.empty())
    {
        top = new wxBoxSizer(wxHORIZONTAL);
        top->Add(grid, 1, wxEXPAND | wxALL, margin);
        auto* column = new wxBoxSizer(wxVERTICAL);
        build.AddButtons(tpl, window, *dialog, column);
        top->Add(column, 0, wxTOP | wxRIGHT | wxBOTTOM, margin);
    }
    else
    {
        top = new wxBoxSizer(wxVERTICAL);
        top->Add(grid, 1, wxEXPAND | wxALL, margin);
        if (!tpl.m_buttons.empty())
        {
            auto* line = new wxBoxSizer(wxHORIZONTAL);
            build.AddButtons(tpl, window, *dialog, line);
            top->Add(line, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, margin);
        }
    }
    window->SetSizerAndFit(top);
    const wxSize wanted = build.Pixels(tpl.m_size);
    if (auto* dialogPeer = dynamic_cast<CWxDialogPeer*>(dialog.get()); dialogPeer && !child)
        dialogPeer->SetTemplateClientSize(wanted);
    if (!child && (wanted.x > 0 || wanted.y > 0))
    {
        const wxSize now = window->GetClientSize();
        window->SetClientSize(std::max(now.x, wanted.x), std::max(now.y, wanted.y));
    }
    if (!child && (tpl.m_style & DS_CENTER))
        window->CentreOnParent();
    return dialog;
}
