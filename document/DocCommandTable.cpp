// The project document's command table and the fixed accelerators of its commands.
#include "document/DocCommandTable.h"

#include "document/CSorvikDoc.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <vector>

namespace
{
// Virtual-key codes of the accelerators.
constexpr unsigned int kKeyDelete = 0x2E;
// The plus of the numeric keypad. The plus of the main key block has another virtual-key code, so
// Ctrl with that key does not match the Clone entry below.
constexpr unsigned int kKeyNumPadAdd = 0x6B;
// Function keys have consecutive codes from F1 at 0x70, so Fn is 0x6F + n: F5 gives 0x74 and F9
// gives 0x78. F6 has no constant, as no accelerator below uses it.
constexpr unsigned int kKeyF2 = 0x71;
constexpr unsigned int kKeyF3 = 0x72;
constexpr unsigned int kKeyF4 = 0x73;
constexpr unsigned int kKeyF5 = 0x74;
constexpr unsigned int kKeyF7 = 0x76;
constexpr unsigned int kKeyF8 = 0x77;
constexpr unsigned int kKeyF9 = 0x78;

// The virtual-key code of a letter key is the ASCII code of its capital, so the cast is enough:
// Key('C') is 0x43. The argument has to be a capital, because small letters fall on other keys:
// 'c' is 0x63, the keypad's 3, and 'k' is 0x6B, the value of kKeyNumPadAdd.
constexpr unsigned int Key(char letter)
{
    return static_cast<unsigned int>(letter);
}

// Each entry holds modifier, key and command id, and each id has a row in the command table. The
// ids do not follow the keys: F3 sends 32857, Package Mode, and F4 sends 32856, Grid Mode; Redo is
// on Ctrl+A. The size in the type must go with the entries: one entry too many does not compile,
// but one too few leaves a zeroed entry at the end.
constexpr std::array<TAccelerator, 18> kAccelerators = {{
    {kAccelControl, Key('C'), 57634},
    {kAccelControl, Key('X'), 57635},
    {kAccelControl, Key('V'), 57637},
    {0, kKeyDelete, 32788},
    {kAccelControl, kKeyNumPadAdd, 32786},
    {kAccelControl, Key('T'), 33051},
    {kAccelControl, Key('D'), 32794},
    {kAccelControl, Key('M'), 32944},
    {kAccelControl, Key('Z'), 57643},
    {kAccelControl, Key('A'), 57644},
    {kAccelControl, Key('S'), 57603},
    {0, kKeyF2, 32855},
    {0, kKeyF3, 32857},
    {0, kKeyF4, 32856},
    {0, kKeyF5, 32897},
    {0, kKeyF7, 32908},
    {0, kKeyF8, 32907},
    {0, kKeyF9, 32906},
}};
} // namespace

/// The rows of the table by topic, each by ascending id; GetDocCommands merges them. A friend of
/// the document, whose own handlers they name.
struct TDocCommandRows
{
    /// The inserts: components, parametric objects, grid zones, probes, racks and their
    /// drop-down buttons.
    static std::span<const TDocCommand> Inserts();
    /// The rows of the features' command sets (IDocCommandSet).
    static std::span<const TDocCommand> Features();
    /// The edits of the current object and the selection, the clipboard.
    static std::span<const TDocCommand> Edits();
    /// The document mode, the interaction modes, the views, the project file, undo and redo.
    static std::span<const TDocCommand> ViewAndFile();
};

// The rows sit inside member functions because access is checked where a pointer to a member is
// formed: the friendship covers code of this struct, not a table at file scope. The struct must
// also stay outside the unnamed namespace, where it would be another type than the document's
// friend. OnInsertComponent goes with the rule componentInsert throughout and OnInsertParametric
// with parametricInsert, so a command that changes sides needs both values changed.
std::span<const TDocCommand> TDocCommandRows::Inserts()
{
    // The fifth value ties a drop-down button to the commands of its group: 1 joins the button
    // 32838 to 32949, 32950 and 32951, 3 joins 33007 to 32828, 32829, 32993 and 33065, and 6 joins
    // 33012 to 32835 and 33011. A command moved to another group needs the number of that group's
    // button. The button rows also carry kDocCmdMenuButton and share OnMenuGroupButton.
    static const TDocCommand kRows[] = {
        {32822, "Cooling Pipe", EDocRule::componentInsert, 0, 0, &CSorvikDoc::OnInsertComponent},
        {32823, "Cutout", EDocRule::componentInsert, 0, 0, &CSorvikDoc::OnInsertComponent},
        {32824, "Enclosure Fan", EDocRule::componentInsert, 0, 0, &CSorvikDoc::OnInsertComponent},
        {32825, "Enclosure Open", EDocRule::componentInsert, 0, 0, &CSorvikDoc::OnInsertComponent},
        {32826, "Enclosure Vent", EDocRule::componentInsert, 0, 0, &CSorvikDoc::OnInsertComponent},
        {32827, "Enclosure Wall Patch", EDocRule::componentInsert, 0, 0,
         &CSorvikDoc::OnInsertComponent},
        {32828, "Axial Fan", EDocRule::parametricInsert, 0, 3, &CSorvikDoc::OnInsertParametric},
        {32829, "Flow Source", EDocRule::componentInsert, 0, 3, &CSorvikDoc::OnInsertComponent},
        {32830, "Gauge", EDocRule::componentInsert, 0, 0, &CSorvikDoc::OnInsertComponent},
        {32831, "2D Heat Source", EDocRule::componentInsert, 0, 0, &CSorvikDoc::OnInsertComponent},
        {32832, "3D Heat Source", EDocRule::componentInsert, 0, 0, &CSorvikDoc::OnInsertComponent},
        {32833, "New Object", EDocRule::free, 0, 0, &CSorvikDoc::OnInsertNewObject},
        {32834, "Plate", EDocRule::componentInsert, 0, 0, &CSorvikDoc::OnInsertComponent},
        {32835, "Baffle", EDocRule::componentInsert, 0, 6, &CSorvikDoc::OnInsertComponent},
        {32836, "Components Array", EDocRule::parametricInsert, 0, 0,
         &CSorvikDoc::OnInsertParametric},
        {32837, "Hollow Box", EDocRule::parametricInsert, 0, 0, &CSorvikDoc::OnInsertParametric},
        {32838, "heat-sink button", EDocRule::parametricInsert, kDocCmdMenuButton, 1,
         &CSorvikDoc::OnMenuGroupButton},
        {32839, "PCB parametric object", EDocRule::parametricInsert, 0, 0,
         &CSorvikDoc::OnInsertParametric},
        {32840, "Planar Resistance", EDocRule::componentInsert, 0, 0,
         &CSorvikDoc::OnInsertComponent},
        {32841, "Volume Resistance", EDocRule::componentInsert, 0, 0,
         &CSorvikDoc::OnInsertComponent},
        {32842, "Solid Block", EDocRule::componentInsert, 0, 0, &CSorvikDoc::OnInsertComponent},
        {32843, "Cap", EDocRule::componentInsert, 0, 4, &CSorvikDoc::OnInsertComponent},
        {32844, "Cylinder", EDocRule::componentInsert, 0, 4, &CSorvikDoc::OnInsertComponent},
        {32845, "Prism", EDocRule::componentInsert, 0, 4, &CSorvikDoc::OnInsertComponent},
        {32846, "Pyramid", EDocRule::componentInsert, 0, 4, &CSorvikDoc::OnInsertComponent},
        {32847, "Tetrahedron", EDocRule::componentInsert, 0, 4, &CSorvikDoc::OnInsertComponent},
        {32848, "Submodel", EDocRule::componentInsert, 0, 0, &CSorvikDoc::OnInsertComponent},
        {32922, "Monitor Probe", EDocRule::componentInsert, 0, 0, &CSorvikDoc::OnInsertComponent},
        {32924, "Grid Zone button", EDocRule::freeNotGrid, kDocCmdNoCount | kDocCmdMenuButton, 5,
         &CSorvikDoc::OnMenuGroupButton},
        {32940, "Contact Resistance", EDocRule::componentInsert, 0, 0,
         &CSorvikDoc::OnInsertComponent},
        {32947, "Thermoelectric Cooler", EDocRule::componentInsert, 0, 0,
         &CSorvikDoc::OnInsertComponent},
        {32948, "Objects Array", EDocRule::objectsArray, 0, 0, &CSorvikDoc::OnInsertObjectsArray},
        {32949, "Plate Fin Heat Sink", EDocRule::parametricInsert, 0, 1,
         &CSorvikDoc::OnInsertParametric},
        {32950, "Pin Fin Heat Sink", EDocRule::parametricInsert, 0, 1,
         &CSorvikDoc::OnInsertParametric},
        {32951, "Radial Heat Sink", EDocRule::parametricInsert, 0, 1,
         &CSorvikDoc::OnInsertParametric},
        {32965, "IC Package", EDocRule::parametricInsert, 0, 0, &CSorvikDoc::OnInsertParametric},
        // The second Axial Fan id has no object kind of its own: it never inserts anything.
        {32992, "Axial Fan", EDocRule::never, 0, 0, nullptr},
        {32993, "Crossflow Fan", EDocRule::parametricInsert, 0, 3, &CSorvikDoc::OnInsertParametric},
        {32994, "Fluid Region", EDocRule::componentInsert, 0, 0, &CSorvikDoc::OnInsertComponent},
        {33006, "complex-shape button", EDocRule::componentInsert, kDocCmdMenuButton, 4,
         &CSorvikDoc::OnMenuGroupButton},
        {33007, "fan button", EDocRule::componentInsert, kDocCmdMenuButton, 3,
         &CSorvikDoc::OnMenuGroupButton},
        {33008, "Grid Zone", EDocRule::freeNotGrid, 0, 5, &CSorvikDoc::OnInsertGridZone},
        {33009, "HTC Grid Zone", EDocRule::freeNotGrid, 0, 5, &CSorvikDoc::OnInsertGridZone},
        {33011, "Prisms Baffle", EDocRule::parametricInsert, 0, 6, &CSorvikDoc::OnInsertParametric},
        {33012, "baffle button", EDocRule::componentInsert, kDocCmdNoCount | kDocCmdMenuButton, 6,
         &CSorvikDoc::OnMenuGroupButton},
        {33016, "Inclined Block", EDocRule::componentInsert, 0, 4, &CSorvikDoc::OnInsertComponent},
        {33022, "Resistor Model", EDocRule::parametricInsert, 0, 7,
         &CSorvikDoc::OnInsertParametric},
        {33023, "DIP", EDocRule::parametricInsert, 0, 7, &CSorvikDoc::OnInsertParametric},
        {33024, "BGA", EDocRule::parametricInsert, 0, 7, &CSorvikDoc::OnInsertParametric},
        {33025, "QFP", EDocRule::parametricInsert, 0, 7, &CSorvikDoc::OnInsertParametric},
        {33037, "CRAC", EDocRule::parametricInsert, 0, 0, &CSorvikDoc::OnInsertParametric},
        {33038, "Cooling Device", EDocRule::parametricInsert, 0, 0,
         &CSorvikDoc::OnInsertParametric},
        {33040, "Rack", EDocRule::parametricInsert, 0, 0, &CSorvikDoc::OnInsertParametric},
        {33042, "Tile", EDocRule::parametricInsert, 0, 0, &CSorvikDoc::OnInsertParametric},
        {33044, "Rack Import", EDocRule::none, kDocCmdNoCount, 0, &CSorvikDoc::OnImportRacks},
        {33046, "LED", EDocRule::parametricInsert, 0, 0, &CSorvikDoc::OnInsertParametric},
        {33047, "Heat Pipe", EDocRule::componentInsert, 0, 0, &CSorvikDoc::OnInsertComponent},
        {33065, "Blower Fan", EDocRule::parametricInsert, 0, 3, &CSorvikDoc::OnInsertParametric},
        {33068, "Cold Plate", EDocRule::componentInsert, 0, 0, &CSorvikDoc::OnInsertComponent},
        {33079, "PCM Block", EDocRule::componentInsert, 0, 0, &CSorvikDoc::OnInsertComponent},
        {33081, "Insert Monitor Probe", EDocRule::monitorProbe, kDocCmdNoCount, 0,
         &CSorvikDoc::OnInsertMonitorProbe},
        {33089, "Inclined Fan", EDocRule::componentInsert, 0, 0, &CSorvikDoc::OnInsertComponent},
    };
    // The span only points at the rows, so the array has to be static: with a plain local array
    // the caller would get a view of dead storage. The length comes from the array type, so a new
    // row needs no count changed.
    return kRows;
}

// These rows leave the handler null and name the feature whose command set takes the command.
// While a feature has no set, its rows are unavailable together: without editDialogs, for
// instance, Clone, Notes and Project Properties are all out.
std::span<const TDocCommand> TDocCommandRows::Features()
{
    // The feature is the last value of a row, so the null handler before it cannot be left out. It
    // does not follow from the id: 33010 and 33013 go to editDialogs, but 33014 and 33015 to
    // exchange. The tools numbered 8, which are 32794, 32799 and 32944, belong to the button
    // 33043, whose own row is among the edits and has a document handler.
    static const TDocCommand kRows[] = {
        {32780, "Block with Hole", EDocRule::constructor, 0, 0, nullptr, EDocFeature::constructors},
        {32781, "Cylinder Cutout", EDocRule::constructor, 0, 0, nullptr, EDocFeature::constructors},
        {32782, "Cylinder Sector", EDocRule::constructor, 0, 0, nullptr, EDocFeature::constructors},
        {32783, "Hollow Cylinder", EDocRule::constructor, 0, 0, nullptr, EDocFeature::constructors},
        {32784, "Inclined Block constructor", EDocRule::constructor, 0, 0, nullptr,
         EDocFeature::constructors},
        {32786, "Clone", EDocRule::clone, 0, 0, nullptr, EDocFeature::editDialogs},
        {32793, "Notes", EDocRule::notes, 0, 0, nullptr, EDocFeature::editDialogs},
        {32794, "Distance Toolkit", EDocRule::measureTool, 0, 8, nullptr, EDocFeature::editTools},
        {32799, "Set Reference Point", EDocRule::measureTool, 0, 8, nullptr,
         EDocFeature::editTools},
        {32803, "Selected Properties", EDocRule::selection, 0, 0, nullptr,
         EDocFeature::editDialogs},
        {32804, "Selected Painting", EDocRule::selection, 0, 0, nullptr, EDocFeature::appearance},
        {32806, "Painting", EDocRule::painting, 0, 0, nullptr, EDocFeature::appearance},
        {32807, "Import DXF", EDocRule::none, kDocCmdNoCount, 0, nullptr, EDocFeature::exchange},
        {32809, "Import HVAC", EDocRule::none, kDocCmdNoCount, 0, nullptr, EDocFeature::exchange},
        {32810, "Import IDF", EDocRule::idfImport, 0, 0, nullptr, EDocFeature::exchange},
        {32811, "Import PCB layout", EDocRule::none, kDocCmdNoCount, 0, nullptr,
         EDocFeature::exchange},
        {32814, "Project Properties", EDocRule::none, 0, 0, nullptr, EDocFeature::editDialogs},
        {32849, "internal settings", EDocRule::none, kDocCmdNoCount, 0, nullptr,
         EDocFeature::editDialogs},
        {32868, "Global Settings", EDocRule::none, 0, 0, nullptr, EDocFeature::settings},
        {32870, "Model Check", EDocRule::modelCheck, 0, 0, nullptr, EDocFeature::modelCheck},
        {32873, "Restart/Stop", EDocRule::solverRun, 0, 0, nullptr, EDocFeature::solverRun},
        {32875, "Solver Settings", EDocRule::noOptimiser, 0, 0, nullptr, EDocFeature::settings},
        {32876, "Start/Stop", EDocRule::solverRun, 0, 0, nullptr, EDocFeature::solverRun},
        {32878, "write the solver files", EDocRule::always, kDocCmdNoCount, 0, nullptr,
         EDocFeature::solverRun},
        {32880, "Start viewer", EDocRule::startViewer, 0, 0, nullptr, EDocFeature::solverRun},
        {32885, "Write Report File", EDocRule::always, kDocCmdNoCount, 0, nullptr,
         EDocFeature::solverRun},
        {32906, "Custom colors/textures", EDocRule::always, 0, 0, nullptr, EDocFeature::appearance},
        {32907, "Component-type colors", EDocRule::always, 0, 0, nullptr, EDocFeature::appearance},
        {32908, "Wireframe", EDocRule::always, 0, 0, nullptr, EDocFeature::appearance},
        // The imports count the exports' ids too (STL: its own, then the export's; STEP only
        // the export's), in their command set.
        {32925, "Import STL", EDocRule::free, 0, 0, nullptr, EDocFeature::exchange},
        {32926, "object Wireframe", EDocRule::objectAppearance, kDocCmdNoCount, 0, nullptr,
         EDocFeature::appearance},
        {32927, "object Component-type color", EDocRule::objectAppearance, kDocCmdNoCount, 0,
         nullptr, EDocFeature::appearance},
        {32928, "object Custom color/texture", EDocRule::objectAppearance, kDocCmdNoCount, 0,
         nullptr, EDocFeature::appearance},
        {32944, "Measure", EDocRule::measure, 0, 8, nullptr, EDocFeature::editTools},
        {32966, "Create PCB", EDocRule::freeNotGrid, 0, 0, nullptr, EDocFeature::pcb},
        {32969, "Add IC Package", EDocRule::pcbInsert, 0, 0, nullptr, EDocFeature::pcb},
        {32973, "Attach Thermal Via", EDocRule::pcbInsert, 0, 0, nullptr, EDocFeature::pcb},
        {32978, "Export STL", EDocRule::free, 0, 0, nullptr, EDocFeature::exchange},
        {32979, "Change Side", EDocRule::changeSide, 0, 0, nullptr, EDocFeature::pcb},
        {33002, "Import STEP", EDocRule::free, kDocCmdNoCount, 0, nullptr, EDocFeature::exchange},
        {33010, "Selected Size", EDocRule::selection, kDocCmdNoCount, 0, nullptr,
         EDocFeature::editDialogs},
        {33013, "Selected Move", EDocRule::selection, kDocCmdNoCount, 0, nullptr,
         EDocFeature::editDialogs},
        {33014, "Export STEP", EDocRule::free, 0, 0, nullptr, EDocFeature::exchange},
        {33015, "Export IDF", EDocRule::free, 0, 0, nullptr, EDocFeature::exchange},
        {33029, "Convert to Resistor Model", EDocRule::convertToResistor, 0, 0, nullptr,
         EDocFeature::editTools},
        {33051, "Transform Local Triad", EDocRule::localTriad, 0, 0, nullptr,
         EDocFeature::editDialogs},
        {33080, "Import IC Package", EDocRule::none, 0, 0, nullptr, EDocFeature::exchange},
        {33083, "Object Rotate", EDocRule::objectRotate, kDocCmdNoCount, 0, nullptr,
         EDocFeature::editTools},
        {33084, "solver command", EDocRule::always, kDocCmdNoCount, 0, nullptr,
         EDocFeature::solverRun},
        {33085, "selected Transform Local Triad", EDocRule::freeWithSelection, 0, 0, nullptr,
         EDocFeature::editDialogs},
        {33086, "Import Power", EDocRule::always, 0, 0, nullptr, EDocFeature::exchange},
        {33087, "Export Power (all objects)", EDocRule::always, 0, 0, nullptr,
         EDocFeature::exchange},
        {33088, "Export Power (selected objects)", EDocRule::selection, 0, 0, nullptr,
         EDocFeature::exchange},
    };
    return kRows;
}

// The rows stop at the handler and leave the feature at its default. 32768, Rename and Show Solver
// Grid Cells have no handler, so IsAvailable refuses them whatever their rule says.
std::span<const TDocCommand> TDocCommandRows::Edits()
{
    // Where rows share a handler, the id tells the commands apart: OnClipboardCommand serves
    // Delete, Copy, Cut and Paste, OnPriority both directions, and OnAlign the eight ids 32983 to
    // 32990. Delete, 32788, and Selected Delete, 33017, are separate commands with their own rules
    // and handlers; the Del key sends the first.
    static const TDocCommand kRows[] = {
        {32768, "selection command", EDocRule::selection, 0, 0, nullptr},
        {32785, "Assemble", EDocRule::freeWithSelection, 0, 0, &CSorvikDoc::OnAssemble},
        {32788, "Delete", EDocRule::remove, 0, 0, &CSorvikDoc::OnClipboardCommand},
        {32789, "Disable", EDocRule::disable, kDocCmdNoCount, 0, &CSorvikDoc::OnDisable},
        {32790, "Disassemble", EDocRule::disassemble, 0, 0, &CSorvikDoc::OnDisassemble},
        {32791, "Enable All", EDocRule::enableAll, 0, 0, &CSorvikDoc::OnEnableAll},
        {32795, "Convert to Complex Object", EDocRule::convertToComplex, 0, 0,
         &CSorvikDoc::OnConvertToComplex},
        {32796, "Decrease Priority", EDocRule::priority, kDocCmdNoCount, 0,
         &CSorvikDoc::OnPriority},
        {32797, "Increase Priority", EDocRule::priority, kDocCmdNoCount, 0,
         &CSorvikDoc::OnPriority},
        {32798, "Properties", EDocRule::properties, 0, 0, &CSorvikDoc::OnEditProperties},
        {32800, "Rename", EDocRule::rename, 0, 0, nullptr},
        {32801, "Reset Origin", EDocRule::resetOrigin, 0, 0, &CSorvikDoc::OnResetOrigin},
        {32802, "select current object", EDocRule::selectCurrent, kDocCmdNoCount, 0,
         &CSorvikDoc::OnSelectCurrent},
        {32805, "Unselect All", EDocRule::selection, 0, 0, &CSorvikDoc::OnUnselectAll},
        {32900, "Hide", EDocRule::hide, kDocCmdNoCount, 0, &CSorvikDoc::OnHide},
        {32919, "Unhide All", EDocRule::unhideAll, 0, 0, &CSorvikDoc::OnUnhideAll},
        {32941, "Show Solver Grid Cells", EDocRule::showGridCells, kDocCmdNoCount, 0, nullptr},
        {32983, "Align Left", EDocRule::align, 0, 0, &CSorvikDoc::OnAlign},
        {32984, "Align Right", EDocRule::align, 0, 0, &CSorvikDoc::OnAlign},
        {32985, "Align Top", EDocRule::align, 0, 0, &CSorvikDoc::OnAlign},
        {32986, "Align Bottom", EDocRule::align, 0, 0, &CSorvikDoc::OnAlign},
        {32987, "Align Vertical Centers", EDocRule::align, 0, 0, &CSorvikDoc::OnAlign},
        {32988, "Align Horizontal Centers", EDocRule::align, 0, 0, &CSorvikDoc::OnAlign},
        {32989, "Equispace Vertically", EDocRule::align, 0, 0, &CSorvikDoc::OnAlign},
        {32990, "Equispace Horizontally", EDocRule::align, 0, 0, &CSorvikDoc::OnAlign},
        {33017, "Selected Delete", EDocRule::selection, kDocCmdNoCount, 0,
         &CSorvikDoc::OnSelectedDelete},
        {33018, "Selected Disable", EDocRule::selection, kDocCmdNoCount, 0,
         &CSorvikDoc::OnSelectedDisable},
        {33043, "measure-tool button", EDocRule::measureTool, kDocCmdMenuButton, 8,
         &CSorvikDoc::OnMenuGroupButton},
        {33070, "Lock Position", EDocRule::lockPosition, kDocCmdNoCount, 0,
         &CSorvikDoc::OnLockPosition},
        {57634, "Copy", EDocRule::copy, 0, 0, &CSorvikDoc::OnClipboardCommand},
        {57635, "Cut", EDocRule::cut, 0, 0, &CSorvikDoc::OnClipboardCommand},
        {57637, "Paste", EDocRule::paste, 0, 0, &CSorvikDoc::OnClipboardCommand},
    };
    return kRows;
}

// Each row here names a handler, so none is unavailable for lack of one. The ids from 57603 up
// have the values of MFC's standard Save, Save As, Undo and Redo commands.
std::span<const TDocCommand> TDocCommandRows::ViewAndFile()
{
    // OnInteractionMode serves seven ids that are neither consecutive nor in the order of
    // CViewModeState::EMode: Pan/Rotate, 32905, comes before Select, 32911, while kPanRotate is 2
    // and kSelect is 0. A mode can therefore not be had by subtracting a base id. OnPaintTarget,
    // OnConfigFile and OnUndoCommand serve two adjacent ids each.
    static const TDocCommand kRows[] = {
        {32855, "Components Mode", EDocRule::mode, 0, 0, &CSorvikDoc::OnDocumentMode},
        {32856, "Grid Mode", EDocRule::mode, 0, 0, &CSorvikDoc::OnDocumentMode},
        {32857, "Package Mode", EDocRule::mode, 0, 0, &CSorvikDoc::OnDocumentMode},
        {32867, "Enclosure Properties", EDocRule::free, 0, 0, &CSorvikDoc::OnEnclosureProperties},
        {32897, "Reset Views", EDocRule::none, 0, 0, &CSorvikDoc::OnResetViews},
        {32905, "Pan/Rotate", EDocRule::interactionMode, 0, 0, &CSorvikDoc::OnInteractionMode},
        {32911, "Select", EDocRule::interactionMode, 0, 0, &CSorvikDoc::OnInteractionMode},
        {32920, "Zoom", EDocRule::interactionMode, 0, 0, &CSorvikDoc::OnInteractionMode},
        {32929, "Apply to face", EDocRule::paintTarget, kDocCmdNoCount, 0,
         &CSorvikDoc::OnPaintTarget},
        {32930, "Apply to whole object", EDocRule::paintTarget, kDocCmdNoCount, 0,
         &CSorvikDoc::OnPaintTarget},
        {32931, "Paint", EDocRule::interactionMode, 0, 0, &CSorvikDoc::OnInteractionMode},
        {32933, "Rotate texture on face", EDocRule::interactionMode, 0, 0,
         &CSorvikDoc::OnInteractionMode},
        {32934, "Pick color/texture", EDocRule::interactionMode, 0, 0,
         &CSorvikDoc::OnInteractionMode},
        {32938, "Optimization Parameters", EDocRule::always, kDocCmdNoCount, 0,
         &CSorvikDoc::OnOptimizationParameters},
        {33039, "Room", EDocRule::freeNotGrid, kDocCmdNoCount, 0, &CSorvikDoc::OnRoom},
        {33069, "Mate", EDocRule::interactionMode, 0, 0, &CSorvikDoc::OnInteractionMode},
        {33072, "Open Configuration File", EDocRule::always, 0, 0, &CSorvikDoc::OnConfigFile},
        {33073, "Save Configuration File", EDocRule::always, 0, 0, &CSorvikDoc::OnConfigFile},
        {57603, "Save", EDocRule::save, 0, 0, &CSorvikDoc::OnFileSave},
        {57604, "Save As", EDocRule::saveAs, 0, 0, &CSorvikDoc::OnFileSaveAs},
        {57643, "Undo", EDocRule::undo, 0, 0, &CSorvikDoc::OnUndoCommand},
        {57644, "Redo", EDocRule::redo, 0, 0, &CSorvikDoc::OnUndoCommand},
    };
    return kRows;
}

// Builds the table on the first call and keeps it for the rest of the run. The static is
// initialised once, even when several threads make the first call together, and the vector never
// changes afterwards, so the spans and row pointers handed out stay valid. The parts are split by
// topic and their ids interleave: 32784 and 32786 come from Features, 32785 from Edits.
std::span<const TDocCommand> GetDocCommands()
{
    // Rows without a handler belong to command families this program does not have yet; the
    // drop-down buttons wait for the commands their menus offer.
    static const std::vector<TDocCommand> kCommands = []
    {
        std::vector<TDocCommand> rows;
        // The order of the parts is free, since the sort below settles the final one; a part left
        // out of this list would take its commands out of every lookup.
        for (const std::span<const TDocCommand> part :
             {TDocCommandRows::Inserts(), TDocCommandRows::Features(), TDocCommandRows::Edits(),
              TDocCommandRows::ViewAndFile()})
            rows.insert(rows.end(), part.begin(), part.end());
        // FindDocCommand needs ascending ids, and the parts merely joined would put 32780 after
        // 33089. The sort does not keep the order of equal ids, so an id may have just one row
        // across all four parts: with two, it would be open which one a lookup returns.
        std::ranges::sort(rows, {}, &TDocCommand::id);
        return rows;
    }();
    return kCommands;
}

// Tells whether something stands ready to carry the command out; the row's rule is a separate
// condition and is not looked at here. Copy has a document handler and passes, Rename has none and
// does not, and for Clone the editDialogs set is asked for anew on each call.
bool TDocCommand::IsAvailable() const
{
    // Tested first, so the flag outweighs a handler or command set that is already there.
    if (flags & kDocCmdAwaiting)
        return false;
    // The feature decides which source counts: a handler in a row of another feature would be
    // ignored here, and a null one does no harm there.
    return feature == EDocFeature::document ? handler != nullptr
                                            : GetDocCommandSet(feature) != nullptr;
}

// Null when no row has exactly this id. The pointer leads into the static table, so the caller
// does not own it and may keep it after the call.
const TDocCommand* FindDocCommand(UINT id)
{
    const std::span<const TDocCommand> rows = GetDocCommands();
    // Gives the first row whose id is not below the one sought: for 32786 that is Clone itself,
    // for 32787, which has no row, it is Delete with 32788, and for an id above 57644 it is the
    // end.
    const auto it = std::lower_bound(rows.begin(), rows.end(), id,
                                     [](const TDocCommand& row, UINT key) { return row.id < key; });
    // The search lands on a neighbour when the id is missing, hence the comparison: 32788 against
    // 32787 gives null. The end test has to come first, as the end must not be dereferenced.
    return it != rows.end() && it->id == id ? &*it : nullptr;
}

// The entries come in the order written above, sorted neither by key nor by id, so a lookup has to
// go through them one by one. The array behind the span is static, and callers may keep the span.
std::span<const TAccelerator> GetDocAccelerators()
{
    return kAccelerators;
}
