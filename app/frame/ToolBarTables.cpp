// The toolbar tables: buttons in resource order, reset lists and drop-down pop-ups.
#include "app/frame/ToolBarTables.h"

#include "app/frame/MainFrameDocking.h"

#include <array>

namespace
{
// Holds the toolbars and their pop-ups as constant tables and answers lookups with linear searches
// over them. Each button table is viewed by a span in one row of kToolBars, together with the
// commands that row hides or removes. A drop-down is found by toolbar and command together, and
// its items' texts come from a separate table keyed by command alone. Nothing changes the tables
// at run time, so the spans and pointers handed out stay valid while the program runs. A failed
// search gives null for a layout or menu and an empty string for a text. Separators share this one
// entry with command 0, so 0 can't serve as a real command.
constexpr TToolButtonEntry kSep{0, ""};

constexpr TToolButtonEntry kMainButtons[] = {
    {57600, "New"},
    {57601, "Open"},
    {57603, "Save"},
    kSep,
    {32855, "Components Mode"},
    {32857, "Build Mode"},
    {32856, "Grid Mode"},
    kSep,
    {32904, "Objects Manager"},
    {32896, "Control Bar"},
    kSep,
    {32870, "Model Check"},
    kSep,
    {32876, "Start/Stop"},
    {32873, "Restart/Stop"},
    {33071, "Abort Solver"},
    {33093, "Start T/Stop T"},
    {32874, "Reduce Solver priority"},
    {32872, "Output Plot File"},
    kSep,
    {32903, "Monitor"},
    {32880, "Quenvale"},
    {32879, "Mardune"},
    {32939, "Tunewell"},
    {32882, "Materials"},
    kSep,
    {57667, "Help Topics"},
};
// Each command here is also in kMainButtons: hiding doesn't take a button out of the table, so
// GetToolTip(32882) still gives "Materials".
constexpr UINT kMainHidden[] = {32855, 32896, 32879, 32939, 32882};

// All three commands also stand in kPcbButtons, where kPcbRemoved lists them, so the parametric
// toolbar is the one that keeps them after a reset.
constexpr TToolButtonEntry kParametricButtons[] = {
    {32836, "Components Array"},
    {32837, "Hollow Box"},
    {32838, "Pin/Plate/Radial Fin Heat Sink"},
};

constexpr TToolButtonEntry kConstructorButtons[] = {
    {32783, "Hollow Cylinder"},
    {32780, "Block with Hole"},
    {32781, "Cylinder Cutout"},
    {32782, "Cylinder Sector"},
};

// 33043 at the end is a drop-down button: its pop-up is the kToolBarEditId row of kDropDowns, and
// its tip names the choices of that pop-up.
constexpr TToolButtonEntry kEditButtons[] = {
    {57643, "Undo"},
    {57644, "Redo"},
    kSep,
    {57635, "Cut"},
    {57634, "Copy"},
    {57637, "Paste"},
    {32788, "Delete Component"},
    {32786, "Clone"},
    kSep,
    {32798, "Object Properties"},
    {32803, "Selected Properties"},
    kSep,
    {32806, "Object Color"},
    {32804, "Selected Color"},
    kSep,
    {32793, "Object Notes"},
    kSep,
    {32833, "New Object"},
    kSep,
    {33069, "Mate"},
    {32785, "Assemble"},
    {32790, "Disassemble"},
    {32795, "Convert To Complex Object"},
    {33029, "Convert to Resistor Model"},
    {32948, "Objects Array"},
    kSep,
    {32805, "Unselect All"},
    {32791, "Enable All"},
    kSep,
    {33043, "Measure, Distance Toolkit, or Set Reference Point"},
};
// These six commands fill four whole groups of kEditButtons. The separators around them aren't
// listed, so the table still has five in a row between "Clone" and "Mate" once the six are hidden.
constexpr UINT kEditHidden[] = {32798, 32803, 32806, 32804, 32793, 32833};

// Many of these commands appear in kPcbButtons too, with the same tips. A tip doesn't identify a
// command, though: "IC Package" is 32965 here and 32969 on the PCB toolbar. 33007 and 33006 are
// the two drop-down buttons of this toolbar.
constexpr TToolButtonEntry kComponentButtons[] = {
    {32842, "Solid Block"},
    {32841, "Porous Volume Resistance"},
    {32832, "3D Heat Source"},
    {32947, "TEC"},
    {32965, "IC Package"},
    {33046, "LED"},
    {33047, "Heat Pipe"},
    {33068, "Cold Plate"},
    {33079, "PCM Block"},
    {32994, "Fluid Region"},
    kSep,
    {32834, "Plate"},
    {32940, "Contact Resistance"},
    {32840, "Planar Porous Resistance"},
    {33007, "Axial Fan/Crossflow Fan/Flow Source"},
    kSep,
    {33006, "Complex Geometry Object"},
    {32844, "Cylinder"},
    kSep,
    {32823, "Cutout"},
    {32830, "Gauge"},
    {32922, "Monitor Probe"},
    {33008, "Grid Zone"},
    kSep,
    {32826, "Enclosure Vent"},
    {32824, "Enclosure Fan"},
    {32827, "Enclosure Wall Patch"},
    {32825, "Enclosure Open"},
};

constexpr TToolButtonEntry kViewButtons[] = {
    {32911, "Select"},
    {32905, "Pan/Rotate"},
    {32920, "Zoom"},
    kSep,
    {32897, "Reset Views"},
    {32919, "Unhide All"},
    kSep,
    {32942, "Previous View"},
    {32943, "Next View"},
    kSep,
    {32908, "Wireframe"},
    {32907, "Component-type colors"},
    {32906, "Custom colors/textures"},
    kSep,
    {32914, "Show Snap Grid"},
    {32916, "Snap to Grid"},
    kSep,
    {32912, "Show Anchor Lines"},
    {32915, "Snap to Anchor Lines"},
};
// Both snap grid buttons go together; the anchor line pair after them in kViewButtons stays
// visible.
constexpr UINT kViewHidden[] = {32914, 32916};

// The full resource order, of which a reset keeps little: once kPcbRemoved is applied, the
// commands left are 32966, 32969, 32973 and 32979. A button added here stays on the toolbar unless
// it is added to kPcbRemoved as well.
constexpr TToolButtonEntry kPcbButtons[] = {
    {32966, "PCB"},
    kSep,
    {32969, "IC Package"},
    {33046, "LED"},
    {32973, "Thermal Via"},
    {32979, "Change Side"},
    kSep,
    {32842, "Solid Block"},
    {33047, "Heat Pipe"},
    {33068, "Cold Plate"},
    {33079, "PCM Block"},
    {32832, "3D Heat Source"},
    {32834, "Plate"},
    {32940, "Contact Resistance"},
    {32840, "Planar Porous Resistance"},
    {32844, "Cylinder"},
    {32845, "Prism"},
    {32823, "Cutout"},
    {32830, "Gauge"},
    {32836, "Components Array"},
    {32837, "Hollow Box"},
    {32838, "Pin/Plate/Radial Fin Heat Sink"},
    {33008, "Grid Zone"},
    {32922, "Monitor Probe"},
    kSep,
    {32826, "Enclosure Vent"},
    {32824, "Enclosure Fan"},
    {32827, "Enclosure Wall Patch"},
    {32825, "Enclosure Open"},
};
// 32835 has no button here; the list names it all the same.
constexpr UINT kPcbRemoved[] = {32940, 32844, 32845, 32835, 32823, 32830, 32842, 33047,
                                33068, 33079, 32837, 32838, 33008, 32922, 32840, 32836,
                                32834, 32824, 32826, 32825, 32827, 33046, 32832};

constexpr TToolButtonEntry kAlignButtons[] = {
    {32983, "Align Left"},
    {32984, "Align Right"},
    {32985, "Align Top"},
    {32986, "Align Bottom"},
    {32987, "Align Vertical Centers"},
    {32988, "Align Horizontal Centers"},
    {32989, "Equispace Vertically"},
    {32990, "Equispace Horizontally"},
};

// Used by the one row of kToolBars whose painting flag is true; the flag is set in that row and
// doesn't follow from the buttons.
constexpr TToolButtonEntry kPaintingButtons[] = {
    {32935, "Last used colors/textures"},
    {32936, "Select color"},
    {32937, "Select texture"},
    kSep,
    {32929, "Apply to face"},
    {32930, "Apply to whole object"},
    kSep,
    {32931, "Paint"},
    {32933, "Rotate texture on face"},
    {32934, "Pick color/texture"},
};

constexpr TToolButtonEntry kDataCentreButtons[] = {
    {33037, "CRAC"},
    {33038, "Cooling Device"},
    {33040, "Rack"},
    {33042, "Tile"},
};

// In the order of the frame's toolbar rows.
const std::array<TToolBarLayout, 10> kToolBars = {{
    {"CToolBarMain", kToolBarMainId, 100, 401, "Main", kMainButtons, kMainHidden, {}, false},
    {"CToolBarPainting",
     kToolBarPaintingId,
     303,
     652,
     "Painting Tools",
     kPaintingButtons,
     {},
     {},
     true},
    {"CToolBarView", kToolBarViewId, 105, 404, "View", kViewButtons, kViewHidden, {}, false},
    {"CToolBarEdit", kToolBarEditId, 103, 400, "Edit", kEditButtons, kEditHidden, {}, false},
    {"CToolBarComponents",
     kToolBarComponentsId,
     104,
     396,
     "Components",
     kComponentButtons,
     {},
     {},
     false},
    {"CToolBarParametric",
     kToolBarParametricId,
     101,
     403,
     "Parametric Objects",
     kParametricButtons,
     {},
     {},
     false},
    {"CToolBarConstructors",
     kToolBarConstructorsId,
     102,
     398,
     "Object Constructors",
     kConstructorButtons,
     {},
     {},
     false},
    {"CToolBarAlign", kToolBarAlignId, 109, 1440, "Align", kAlignButtons, {}, {}, false},
    {"CToolBarPcb", kToolBarPcbId, 107, 1367, "PCB", kPcbButtons, {}, kPcbRemoved, false},
    {"CToolBarDC",
     kToolBarDataCentreId,
     1596,
     1595,
     "Data Center",
     kDataCentreButtons,
     {},
     {},
     false},
}};

// The order within these item lists is the order callers get through TDropDownMenu::items. Every
// command in the four lists needs a row in kItemTexts, or its text comes back empty.
constexpr UINT kHeatSinkItems[] = {32949, 32950, 32951};
constexpr UINT kFanItems[] = {32828, 33065, 32993, 32829};
constexpr UINT kComplexItems[] = {32845, 32847, 32846, 32843, 33016};
constexpr UINT kMeasureItems[] = {32944, 32794, 32799};

// Each row is keyed by toolbar id and button command together. The array size is written out: a
// fifth row needs it raised to compile, while a size larger than the number of rows would add
// zeroed entries with a null name.
constexpr std::array<TDropDownMenu, 4> kDropDowns = {{
    {kToolBarParametricId, 32838, "Select Heat Sink (PCB)", kHeatSinkItems},
    {kToolBarComponentsId, 33007, "Select Fan", kFanItems},
    {kToolBarComponentsId, 33006, "Select ComplexGeom", kComplexItems},
    {kToolBarEditId, 33043, "Select Measure Tool", kMeasureItems},
}};

// Pairs a pop-up command with its text. The toolbar isn't part of the key, so a command has one
// text whichever pop-up lists it.
struct TItemText
{
    UINT command;
    const char* text;
};
// Covers all fifteen items of the four pop-ups. These texts are separate from the tool tips: 32949
// has a text here but no tip, as no toolbar has it as a button.
constexpr TItemText kItemTexts[] = {
    {32949, "Plate Fin"},
    {32950, "Pin Fin"},
    {32951, "Radial"},
    {32828, "Axial Fan"},
    {33065, "Blower Fan"},
    {32993, "Crossflow Fan"},
    {32829, "Flow Source"},
    {32845, "Prism"},
    {32847, "Tetrahedron"},
    {32846, "Pyramid"},
    {32843, "Cap"},
    {33016, "Inclined Block"},
    {32944, "Distance Measure"},
    {32794, "Distance Toolkit"},
    {32799, "Set Reference Point"},
};
} // namespace

std::span<const TToolBarLayout> GetToolBarLayouts()
{
    return kToolBars;
}

const TToolBarLayout* FindToolBarLayout(UINT controlId)
{
    // The first row with the id wins, so control ids must differ between rows for each to be
    // reachable. The loop variable is a reference because the address returned must be that of the
    // table's row, not of a local copy.
    for (const TToolBarLayout& bar : kToolBars)
        if (bar.controlId == controlId)
            return &bar;
    return nullptr;
}

std::span<const TDropDownMenu> GetDropDownMenus()
{
    return kDropDowns;
}

const TDropDownMenu* FindDropDownMenu(UINT toolBarId, UINT command)
{
    // Both parts must match: 32838 is a button on the parametric and PCB toolbars, but its row
    // names kToolBarParametricId.
    for (const TDropDownMenu& menu : kDropDowns)
        if (menu.toolBarId == toolBarId && menu.command == command)
            return &menu;
    return nullptr;
}

CString GetDropDownItemText(UINT command)
{
    // An item such as 33065 gives "Blower Fan"; the drop-down button's own command, such as 33007,
    // isn't an item and gives an empty string.
    for (const TItemText& item : kItemTexts)
        if (item.command == command)
            return item.text;
    return CString();
}

CString ToolBarImagePath(UINT command)
{
    // Only builds the name, so 57600 gives "sorvik/toolbar/57600.svg" whether or not such a
    // command or image exists.
    return FormatString("sorvik/toolbar/%u.svg", command);
}

CString ToolBarStripImagePath(UINT resourceId, int image)
{
    // The hyphen keeps these names apart from those of ToolBarImagePath: resource 100 with image 3
    // gives "sorvik/toolbar/100-3.svg".
    return FormatString("sorvik/toolbar/%u-%d.svg", resourceId, image);
}

CString GetToolTip(UINT command)
{
    // Separators carry command 0 in the button tables, so 0 is answered here without matching one
    // of them.
    if (command == 0)
        return CString();
    // Searches the full button tables, hidden and removed commands included. A command on two
    // toolbars gets the tip of the earlier row: 33046 is found under Components before PCB. Both
    // say "LED", and shared commands should keep equal tips so that the row order doesn't matter.
    for (const TToolBarLayout& bar : kToolBars)
        for (const TToolButtonEntry& button : bar.buttons)
            if (button.command == command)
                return button.tip;
    return CString();
}
