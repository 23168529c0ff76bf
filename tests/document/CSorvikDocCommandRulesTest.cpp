// The answers of the document's update rules for every command of its table over a set of
// document states: what each rule enables and checks with nothing current, with a block, a
// group, a parametric object or a part of one current, with restriction and state flags on
// the current object, with one or several objects selected, with objects disabled and hidden,
// in components and grid mode, with an edit or the library dialog open, with remembered
// drop-down choices and with an undo step recorded. A change of any rule shows as a changed row.
#include "DocCommandTestSupport.h"

#include "document/DocCommandTable.h"

#include "model/props/CProps_PVR.h"
#include "model/props/CProps_SBL.h"
#include "model/shapes/CGeom_Box.h"
#include "model/tree/NodeFlags.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace
{
/// A component with a box shape and the given property set.
CCompObj* MakeBox(CModelProps* props)
{
    auto* component = new CCompObj;
    auto* shape = new CGeom_Box;
    shape->SetSize(TPoint3D(1, 1, 1));
    component->SetGeometry(shape);
    component->SetProps(props);
    return component;
}

/// The document of TDocWithObjects with, in the model's interior, a solid block "S", a
/// stand-in parametric object "T" with its part "U" and a porous block "V".
struct TRuleWorld
{
    TRuleWorld()
    {
        CInteriorObj* interior = doc.GetPackageRoot()->GetInterior();
        block = TDocWithObjects::Add(interior, MakeBox(new CProps_SBL), "S");
        parametric = TDocWithObjects::Add(interior, new CTestParametric, "T");
        part = TDocWithObjects::Add(static_cast<CGroupObj*>(parametric), new CCompObj, "U");
        auto* porousProps = new CProps_PVR;
        porousProps->Values().type = CProps_PVR::TYPE_CUSTOM_FILTER;
        porous = TDocWithObjects::Add(interior, MakeBox(porousProps), "V");
    }

    TDocWithObjects w;
    CSorvikDoc& doc = w.doc;
    CCompObj* block = nullptr;
    CGroupObj* parametric = nullptr;
    CCompObj* part = nullptr;
    CCompObj* porous = nullptr;
};

/// One letter for a rule's answer: '.' disabled, 'E' enabled, without a check mark; 'o'/'O'
/// the same with the mark cleared, 'x'/'X' with the mark set.
char Answer(CSorvikDoc& doc, UINT id)
{
    bool enabled = false;
    int check = -1;
    EXPECT_TRUE(doc.EvaluateCommandRule(id, enabled, check));
    if (check < 0)
        return enabled ? 'E' : '.';
    if (check == 0)
        return enabled ? 'O' : 'o';
    return enabled ? 'X' : 'x';
}

using CSorvikDocCommandRulesTest = CDocCommandTestBase;

struct TState
{
    const char* name;
    std::function<void(TRuleWorld&, CFakeDocumentHost&)> apply;
};

/// Selects the nodes and lets an idle pass gather the flag summary, as the toolbar sees it.
void SelectAndIdle(CSorvikDoc& doc, std::initializer_list<CNodeObj*> nodes)
{
    for (CNodeObj* node : nodes)
        doc.GetSelection().ToggleNodeSelection(node, false);
    doc.OnIdle();
}

/// What every rule answered, per command, one letter per state in the order of the states.
/// Recorded from the rules as they stand; a rule that changes its answer changes its row.
const std::map<UINT, std::string> kRecorded = {
    {32768, ".....E.......EEE......"}, // selection command
    {32780, "......................"}, // Block with Hole (no constructor dialogs here)
    {32781, "......................"}, // Cylinder Cutout (no constructor dialogs here)
    {32782, "......................"}, // Cylinder Sector (no constructor dialogs here)
    {32783, "......................"}, // Hollow Cylinder (no constructor dialogs here)
    {32784, "......................"}, // Inclined Block constructor (no constructor dialogs here)
    {32785, ".....E.......EE......."}, // Assemble
    {32786, ".E.E.EEEEE.EEEE.EEEEEE"}, // Clone
    {32788, ".E...EEEEEEEEEE.EEEEEE"}, // Delete
    {32789, "oOOOoXOOOOOOOOOOOOOOOO"}, // Disable
    {32790, ".......E.E.........E.."}, // Disassemble
    {32791, ".....E..........E....."}, // Enable All
    {32793, ".E.EEEEEEEEEEEE.EEEEEE"}, // Notes
    {32794, "OOoOOOOOOOOOOOOoOOooOO"}, // Distance Toolkit
    {32795, ".........E............"}, // Convert to Complex Object
    {32796, ".E.EEEE..E.EEEE.E.E.EE"}, // Decrease Priority
    {32797, ".E.EEEEEEE..EEE.E.EEEE"}, // Increase Priority
    {32798, ".E...EE....E......E.EE"}, // Properties
    {32799, "OOoOOOOOOOOOOOOoOOooXO"}, // Set Reference Point
    {32800, ".E.E.EEEEEEEEEE.EEEEEE"}, // Rename
    {32801, ".......E.E.........E.."}, // Reset Origin
    {32802, "oOOOOXOOOOOOOXXXOOOOOO"}, // select current object
    {32803, ".....E.......EEE......"}, // Selected Properties
    {32804, ".....E.......EEE......"}, // Selected Painting
    {32805, ".....E.......EEE......"}, // Unselect All
    {32806, ".E.E.EEEEEEEEEE.EEEEEE"}, // Painting
    {32807, "EEEEEEEEEEEEEEEEEEEEEE"}, // Import DXF
    {32809, "EEEEEEEEEEEEEEEEEEEEEE"}, // Import HVAC
    {32810, "EE.EEEEEEEEEEEE.EEEEEE"}, // Import IDF
    {32811, "EEEEEEEEEEEEEEEEEEEEEE"}, // Import PCB layout
    {32814, "EEEEEEEEEEEEEEEEEEEEEE"}, // Project Properties
    {32822, "EE.EEEEEEEEEEEE.EE..EE"}, // Cooling Pipe
    {32823, "EE.EEEEEEEEEEEE.EE..EE"}, // Cutout
    {32824, "EE.EEEEEEEEEEEE.EE..EE"}, // Enclosure Fan
    {32825, "EE.EEEEEEEEEEEE.EE..EE"}, // Enclosure Open
    {32826, "EE.EEEEEEEEEEEE.EE..EE"}, // Enclosure Vent
    {32827, "EE.EEEEEEEEEEEE.EE..EE"}, // Enclosure Wall Patch
    {32828, "OOoOOOOOOOOOOOOoOOooOO"}, // Axial Fan
    {32829, "OOoOOOOOOOOOOOOoOOooOO"}, // Flow Source
    {32830, "EE.EEEEEEEEEEEE.EE..EE"}, // Gauge
    {32831, "EE.EEEEEEEEEEEE.EE..EE"}, // 2D Heat Source
    {32832, "EE.EEEEEEEEEEEE.EE..EE"}, // 3D Heat Source
    {32833, "EE.EEEEEEEEEEEE.EEEEEE"}, // New Object
    {32834, "EE.EEEEEEEEEEEE.EE..EE"}, // Plate
    {32835, "OOoOOOOOOOOOOOOoOOooXO"}, // Baffle
    {32836, "EE.EEEEEEEEEEEE.EE..EE"}, // Components Array
    {32837, "EE.EEEEEEEEEEEE.EE..EE"}, // Hollow Box
    {32838, "EE.EEEEEEEEEEEE.EE..EE"}, // heat-sink button
    {32839, "EE.EEEEEEEEEEEE.EE..EE"}, // PCB parametric object
    {32840, "EE.EEEEEEEEEEEE.EE..EE"}, // Planar Resistance
    {32841, "EE.EEEEEEEEEEEE.EE..EE"}, // Volume Resistance
    {32842, "EE.EEEEEEEEEEEE.EE..EE"}, // Solid Block
    {32843, "OOoOOOOOOOOOOOOoOOooOO"}, // Cap
    {32844, "OOoOOOOOOOOOOOOoOOooOO"}, // Cylinder
    {32845, "OOoOOOOOOOOOOOOoOOooOO"}, // Prism
    {32846, "OOoOOOOOOOOOOOOoOOooXO"}, // Pyramid
    {32847, "OOoOOOOOOOOOOOOoOOooOO"}, // Tetrahedron
    {32848, "EE.EEEEEEEEEEEE.EE..EE"}, // Submodel
    {32849, "EEEEEEEEEEEEEEEEEEEEEE"}, // internal settings
    {32855, "OOoOOOOOOOOOOOOoOXOOOO"}, // Components Mode
    {32856, "OOoOOOOOOOOOOOOoOOXXOO"}, // Grid Mode
    {32857, "XXxXXXXXXXXXXXXxXOOOXX"}, // Package Mode
    {32867, "EE.EEEEEEEEEEEE.EEEEEE"}, // Enclosure Properties
    {32868, "EEEEEEEEEEEEEEEEEEEEEE"}, // Global Settings
    {32870, "OOoOOOOOOOOOOOOoOOOOOO"}, // Model Check
    // The run commands need the solver programs, which this test's application lacks.
    {32873, "......................"}, // Restart/Stop
    {32875, "EEEEEEEEEEEEEEEEEEEEEE"}, // Solver Settings
    {32876, "......................"}, // Start/Stop
    {32878, "EEEEEEEEEEEEEEEEEEEEEE"}, // write the solver files
    {32880, "......................"}, // Start viewer
    {32885, "EEEEEEEEEEEEEEEEEEEEEE"}, // Write Report File
    {32897, "EEEEEEEEEEEEEEEEEEEEEE"}, // Reset Views
    {32900, "oOOOOXOOOOOOOOOOOOOOOO"}, // Hide
    {32905, "OOOOOOOOOOOOOOOOOOOOOO"}, // Pan/Rotate
    {32906, "EEEEEEEEEEEEEEEEEEEEEE"}, // Custom colors/textures
    {32907, "EEEEEEEEEEEEEEEEEEEEEE"}, // Component-type colors
    {32908, "EEEEEEEEEEEEEEEEEEEEEE"}, // Wireframe
    {32911, "XXXXXXXXXXXXXXXXXXXXXX"}, // Select
    {32919, ".....E..........E....."}, // Unhide All
    {32920, "OOOOOOOOOOOOOOOOOOOOOO"}, // Zoom
    {32922, "EE.EEEEEEEEEEEE.EE..EE"}, // Monitor Probe
    {32924, "EE.EEEEEEEEEEEE.EE..EE"}, // Grid Zone button
    {32925, "EE.EEEEEEEEEEEE.EEEEEE"}, // Import STL
    {32926, "oOOOOXOOOOOOOOOOOOOOOO"}, // object Wireframe
    {32927, "oXXXXOOXXXXXXXXXXXXXXX"}, // object Component-type color
    {32928, "oOOOOOXOOOOOOOOOOOOOOO"}, // object Custom color/texture
    {32929, "XXXXXXXXXXXXXXXXXXXXXX"}, // Apply to face
    {32930, "OOOOOOOOOOOOOOOOOOOOOO"}, // Apply to whole object
    {32931, "OOOOOOOOOOOOOOOOOOOOOO"}, // Paint
    {32933, "OOOOOOOOOOOOOOOOOOOOOO"}, // Rotate texture on face
    {32934, "OOOOOOOOOOOOOOOOOOOOOO"}, // Pick color/texture
    {32938, "EEEEEEEEEEEEEEEEEEEEEE"}, // Optimization Parameters
    {32940, "EE.EEEEEEEEEEEE.EE..EE"}, // Contact Resistance
    {32941, "ooooooooooooooooooOOoo"}, // Show Solver Grid Cells
    {32944, "OOoOOOOOOOOOOOOoOOooOO"}, // Measure
    {32947, "EE.EEEEEEEEEEEE.EE..EE"}, // Thermoelectric Cooler
    {32948, ".E.E.EEEEE.EEEE.EE..EE"}, // Objects Array
    {32949, "OOoOOOOOOOOOOOOoOOooOO"}, // Plate Fin Heat Sink
    {32950, "OOoOOOOOOOOOOOOoOOooXO"}, // Pin Fin Heat Sink
    {32951, "OOoOOOOOOOOOOOOoOOooOO"}, // Radial Heat Sink
    {32965, "EE.EEEEEEEEEEEE.EE..EE"}, // IC Package
    {32966, "EE.EEEEEEEEEEEE.EE..EE"}, // Create PCB
    {32969, "......................"}, // Add IC Package
    {32973, "......................"}, // Attach Thermal Via
    {32978, "EE.EEEEEEEEEEEE.EEEEEE"}, // Export STL
    {32979, "......................"}, // Change Side
    {32983, "......................"}, // Align Left
    {32984, "......................"}, // Align Right
    {32985, "......................"}, // Align Top
    {32986, "......................"}, // Align Bottom
    {32987, "......................"}, // Align Vertical Centers
    {32988, "......................"}, // Align Horizontal Centers
    {32989, "......................"}, // Equispace Vertically
    {32990, "......................"}, // Equispace Horizontally
    {32992, "......................"}, // Axial Fan
    {32993, "OOoOOOOOOOOOOOOoOOooOO"}, // Crossflow Fan
    {32994, "EE.EEEEEEEEEEEE.EE..EE"}, // Fluid Region
    {33002, "EE.EEEEEEEEEEEE.EEEEEE"}, // Import STEP
    {33006, "EE.EEEEEEEEEEEE.EE..EE"}, // complex-shape button
    {33007, "EE.EEEEEEEEEEEE.EE..EE"}, // fan button
    {33008, "OOoOOOOOOOOOOOOoOOooOO"}, // Grid Zone
    {33009, "OOoOOOOOOOOOOOOoOOooXO"}, // HTC Grid Zone
    {33010, ".....E.......EEE......"}, // Selected Size
    {33011, "OOoOOOOOOOOOOOOoOOooOO"}, // Prisms Baffle
    {33012, "EE.EEEEEEEEEEEE.EE..EE"}, // baffle button
    {33013, ".....E.......EEE......"}, // Selected Move
    {33014, "EE.EEEEEEEEEEEE.EEEEEE"}, // Export STEP
    {33015, "EE.EEEEEEEEEEEE.EEEEEE"}, // Export IDF
    {33016, "OOoOOOOOOOOOOOOoOOooOO"}, // Inclined Block
    {33017, ".....E.......EEE......"}, // Selected Delete
    {33018, ".....E.......EEE......"}, // Selected Disable
    {33022, "OOoOOOOOOOOOOOOoOOooOO"}, // Resistor Model
    {33023, "OOoOOOOOOOOOOOOoOOooOO"}, // DIP
    {33024, "OOoOOOOOOOOOOOOoOOooOO"}, // BGA
    {33025, "OOoOOOOOOOOOOOOoOOooOO"}, // QFP
    {33029, ".......EEE.........E.."}, // Convert to Resistor Model
    {33037, "EE.EEEEEEEEEEEE.EE..EE"}, // CRAC
    {33038, "EE.EEEEEEEEEEEE.EE..EE"}, // Cooling Device
    {33039, "EE.EEEEEEEEEEEE.EE..EE"}, // Room
    {33040, "EE.EEEEEEEEEEEE.EE..EE"}, // Rack
    {33042, "EE.EEEEEEEEEEEE.EE..EE"}, // Tile
    {33043, "EE.EEEEEEEEEEEE.EE..EE"}, // measure-tool button
    {33044, "EEEEEEEEEEEEEEEEEEEEEE"}, // Rack Import
    {33046, "EE.EEEEEEEEEEEE.EE..EE"}, // LED
    {33047, "EE.EEEEEEEEEEEE.EE..EE"}, // Heat Pipe
    {33051, ".E.EEEE....E......E.EE"}, // Transform Local Triad
    {33065, "OOoOOOOOOOOOOOOoOOooXO"}, // Blower Fan
    {33068, "EE.EEEEEEEEEEEE.EE..EE"}, // Cold Plate
    {33069, "OOOOOOOOOOOOOOOOOOOOOO"}, // Mate
    {33070, "oOOOxOOOXOOOOOOOOOOOOO"}, // Lock Position
    {33072, "EEEEEEEEEEEEEEEEEEEEEE"}, // Open Configuration File
    {33073, "EEEEEEEEEEEEEEEEEEEEEE"}, // Save Configuration File
    {33079, "EE.EEEEEEEEEEEE.EE..EE"}, // PCM Block
    {33080, "EEEEEEEEEEEEEEEEEEEEEE"}, // Import IC Package
    {33081, ".E.E.EEEEEEEEEE.EE..EE"}, // Insert Monitor Probe
    {33083, ".EEEEEE....E......E.EE"}, // Object Rotate
    {33084, "EEEEEEEEEEEEEEEEEEEEEE"}, // solver command
    {33085, ".....E.......EE......."}, // selected Transform Local Triad
    {33086, "EEEEEEEEEEEEEEEEEEEEEE"}, // Import Power
    {33087, "EEEEEEEEEEEEEEEEEEEEEE"}, // Export Power (all objects)
    {33088, ".....E.......EEE......"}, // Export Power (selected objects)
    {33089, "EE.EEEEEEEEEEEE.EE..EE"}, // Inclined Fan
    {57603, "......................"}, // Save
    {57604, "EEEEEEEEEEEEEEEEEEEEEE"}, // Save As
    {57634, ".E.E.EEEEEEEEEE.EEEEEE"}, // Copy
    {57635, ".E.E.EEEEEEEEEE.EEEEEE"}, // Cut
    {57637, "......................"}, // Paste
    {57643, ".....................E"}, // Undo
    {57644, "......................"}, // Redo
};
} // namespace

TEST_F(CSorvikDocCommandRulesTest, EveryRuleAnswersAsRecordedInEveryState)
{
    using W = TRuleWorld;
    using H = CFakeDocumentHost;
    const TState states[] = {
        {"no current object",
         [](W& t, H&) { t.doc.SetCurrentObject(nullptr, false, false, true); }},
        {"solid block current",
         [](W& t, H&) { t.doc.SetCurrentObject(t.block, false, true, true); }},
        {"solid block current, edit in progress",
         [](W& t, H&)
         {
             t.doc.SetCurrentObject(t.block, false, true, true);
             t.doc.SetObjectEditOpen(true);
         }},
        {"solid block current, library dialog open",
         [](W& t, H&)
         {
             t.doc.SetCurrentObject(t.block, false, true, true);
             t.doc.SetLibraryDialogOpen(true);
         }},
        {"block with every restriction",
         [](W& t, H&)
         {
             t.block->ModifyFlags(NODE_POS_LOCKED | NODE_NO_DELETE | NODE_NO_RENAME |
                                      NODE_NO_INSERT | NODE_NO_COPY | NODE_NO_DISABLE |
                                      NODE_NO_PROPERTIES | NODE_NO_PAINT,
                                  0);
             t.doc.SetCurrentObject(t.block, false, true, true);
         }},
        {"block disabled, hidden, selected, wireframe",
         [](W& t, H&)
         {
             t.block->ModifyFlags(NODE_DISABLED | NODE_HIDDEN | NODE_WIREFRAME, 0);
             t.doc.SetCurrentObject(t.block, false, true, true);
             SelectAndIdle(t.doc, {t.block});
         }},
        {"block with a custom look",
         [](W& t, H&)
         {
             t.block->ModifyFlags(NODE_CUSTOM_LOOK, 0);
             t.doc.SetCurrentObject(t.block, false, true, true);
         }},
        {"group current", [](W& t, H&) { t.doc.SetCurrentObject(t.w.group, false, true, true); }},
        {"locked group current",
         [](W& t, H&)
         {
             t.w.group->ModifyFlags(NODE_POS_LOCKED | NODE_NO_DISASSEMBLE, 0);
             t.doc.SetCurrentObject(t.w.group, false, true, true);
         }},
        {"parametric object current",
         [](W& t, H&) { t.doc.SetCurrentObject(t.parametric, false, true, true); }},
        {"part of a parametric object current",
         [](W& t, H&) { t.doc.SetCurrentObject(t.part, false, true, true); }},
        {"porous block current",
         [](W& t, H&) { t.doc.SetCurrentObject(t.porous, false, true, true); }},
        {"plain component current",
         [](W& t, H&) { t.doc.SetCurrentObject(t.w.c, false, true, true); }},
        {"one object selected",
         [](W& t, H&)
         {
             t.doc.SetCurrentObject(t.w.c, false, true, true);
             SelectAndIdle(t.doc, {t.w.c});
         }},
        {"several objects selected",
         [](W& t, H&)
         {
             t.doc.SetCurrentObject(t.w.c, false, true, true);
             SelectAndIdle(t.doc, {t.w.c, t.block, t.porous});
         }},
        {"several objects selected, edit in progress",
         [](W& t, H&)
         {
             t.doc.SetCurrentObject(t.w.c, false, true, true);
             SelectAndIdle(t.doc, {t.w.c, t.block, t.porous});
             t.doc.SetObjectEditOpen(true);
         }},
        {"objects disabled and hidden",
         [](W& t, H&)
         {
             t.w.a->ModifyFlags(NODE_DISABLED, 0);
             t.w.b->ModifyFlags(NODE_HIDDEN, 0);
             t.doc.SetCurrentObject(t.w.c, false, true, true);
             t.doc.OnIdle();
         }},
        {"components mode, project object current",
         [](W& t, H&) { t.doc.SetCurrentObject(t.w.q, false, true, true); }},
        {"grid mode, block current",
         [](W& t, H&)
         {
             ASSERT_TRUE(t.doc.SetDocumentMode(kModeGrid));
             t.doc.SetCurrentObject(t.block, false, false, true);
         }},
        {"grid mode, group current",
         [](W& t, H&)
         {
             ASSERT_TRUE(t.doc.SetDocumentMode(kModeGrid));
             t.doc.SetCurrentObject(t.w.group, false, false, true);
         }},
        {"remembered drop-down choices",
         [](W& t, H& h)
         {
             h.choices = {{1, 32950}, {3, 33065}, {4, 32846}, {5, 33009}, {6, 32835}, {8, 32799}};
             t.doc.SetCurrentObject(t.block, false, true, true);
         }},
        {"an undo step recorded",
         [](W& t, H&)
         {
             t.doc.SetCurrentObject(t.block, false, true, true);
             t.doc.BeginUndoableEdit();
             t.doc.EndUndoableEdit(1);
         }},
    };

    std::map<UINT, std::string> answers;
    for (const TState& state : states)
    {
        SCOPED_TRACE(state.name);
        // Each state from the same start: a new document in package mode, nothing selected.
        host.choices.clear();
        TRuleWorld world;
        state.apply(world, host);
        for (const TDocCommand& row : GetDocCommands())
            answers[row.id] += Answer(world.doc, row.id);
        world.doc.SetObjectEditOpen(false);
    }

    std::string unexpected;
    for (const auto& [id, line] : answers)
    {
        const auto it = kRecorded.find(id);
        if (it == kRecorded.end() || it->second != line)
            unexpected += "    {" + std::to_string(id) + ", \"" + line + "\"},\n";
    }
    EXPECT_EQ(kRecorded.size(), answers.size());
    EXPECT_TRUE(unexpected.empty()) << "rows that answer otherwise:\n" << unexpected;
}
