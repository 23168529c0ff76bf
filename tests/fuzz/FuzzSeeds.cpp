// Writes the seed inputs of the fuzz corpora with the program's own writers: a component tree,
// a component of every property kind, every storable class as made, the libraries, boundary
// data, the units table, expressions, a profile file and file headers. Run it after a writer
// changed: fuzz_seeds <tests/fuzz/corpus>. Files of the same name are replaced; inputs kept
// for found faults are left alone.
#include "app/CSupportZip.h"

#include "document/CDocHistory.h"
#include "document/CSorvikDoc.h"
#include "document/PowerFile.h"

#include "grid/CObjectGridFactory.h"
#include "grid/edit/CGridUiPersistentData.h"
#include "grid/lines/CGridGenSettings.h"
#include "grid/lines/CGridInsSettings.h"
#include "grid/lines/CGridPersistentData.h"
#include "grid/lines/CObjectGrid.h"
#include "grid/lines/CObjectGridAxis.h"

#include "solver/run/CBatchList.h"
#include "solver/run/CMonitorData.h"

#include "common/textures/CTexture.h"
#include "common/textures/CTexturesLib.h"
#include "common/textures/CTexturesLibsContainer.h"

#include "model/JsonTypedObject.h"
#include "model/ModelClasses.h"
#include "model/library/CMaterialsLib.h"
#include "model/library/CObjLib.h"
#include "model/library/CPcbLib.h"
#include "model/materials/CMaterialSolid.h"
#include "model/materials/CMaterialsContainer.h"
#include "model/props/CModelProps.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CContainerObj.h"
#include "model/tree/CEnclosureObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/CSmBoundaryData.h"
#include "model/tree/NodeClipboard.h"

#include "studies/COptCenter.h"
#include "studies/CParametrizationCenter.h"

#include "objects/datacenter/CCRAC.h"
#include "objects/datacenter/CCRACLayout.h"
#include "objects/datacenter/CCoolDevice.h"
#include "objects/datacenter/CCoolDeviceLayout.h"
#include "objects/datacenter/CFlow.h"
#include "objects/datacenter/CRack.h"
#include "objects/datacenter/CRackLayout.h"
#include "objects/datacenter/CTile.h"
#include "objects/datacenter/CTileLayout.h"
#include "objects/packages/CChipObj.h"
#include "objects/packages/CChipObjLayout_DEL.h"
#include "objects/packages/CChipObjLayout_RES.h"
#include "objects/packages/CChipObjLayout_Bga.h"
#include "objects/packages/CChipObjLayout_Dip.h"
#include "objects/packages/CChipObjLayout_Qfp.h"
#include "objects/packages/CChipObjLayout_TO2.h"
#include "objects/packages/CChipsLib.h"
#include "objects/datacenter/CDCLib.h"
#include "objects/parametric/CCompArrayLayout.h"
#include "objects/parametric/CCompArrayObj.h"
#include "objects/parametric/CHeatSinkPinsLayout.h"
#include "objects/parametric/CHeatSinkPinsObj.h"
#include "objects/parametric/CObjArrayObj.h"
#include "objects/parametric/CImportObj.h"
#include "tests/objects/parametric/ImportTestMeshes.h"
#include "objects/parametric/CBlowerObj.h"
#include "objects/parametric/CBlowerObjLayout.h"
#include "objects/parametric/CCrossflowFanObj.h"
#include "objects/parametric/CFanHubShroudLayout.h"
#include "objects/parametric/CFanHubShroudObj.h"
#include "objects/parametric/CRadialHeatSinkObj.h"
#include "objects/parametric/CHollowBoxLayout.h"
#include "objects/parametric/CHollowBoxObj.h"
#include "objects/parametric/CInclinedObj.h"
#include "objects/parametric/CLedLayout.h"
#include "objects/parametric/CLedObj.h"
#include "objects/pcb/CNewPcbBoardGrp.h"
#include "objects/pcb/CPcbLayout.h"
#include "objects/pcb/CPcbObj.h"
#include "objects/pcb/CNewPcbLayer.h"
#include "objects/pcb/CNewPcbLayerEntity.h"
#include "objects/pcb/CNewPcbObj.h"
#include "objects/pcb/CPcbCompsContainer.h"

#include "tests/viewer/reader/PlotFileSamples.h"

#include "external/plotfile/CPlotFileWriter.h"

#include "foundation/CPieceLinearFunc.h"
#include "foundation/CUnitsTable.h"
#include "foundation/DibFiles.h"
#include "foundation/FileHeader.h"
#include "foundation/IJsonSerializer.h"
#include "foundation/ObjRefHolder.h"
#include "foundation/ProfileHelpers.h"
#include "foundation/TDIBMem.h"
#include "foundation/xlsx/CXlsxWorkbook.h"

#include "platform/CArchive.h"
#include "platform/CMemFile.h"
#include "platform/CProfileStore.h"
#include "platform/TRegistry.h"
#include "platform/image/BmpFile.h"

#include <nlohmann/json.hpp>

#include "viewer/document/CPlot3DDoc.h"
#include "viewer/document/IPlotViewHistory.h"
#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/settings/CModelViewSettings.h"
#include "viewer/treenodes/CObjManComp.h"
#include "viewer/treenodes/CObjManLabel.h"
#include "viewer/treenodes/CObjManTable.h"
#include "viewer/treenodes/ObjManRootGroups.h"
#include "viewer/views/scene3d/C3DViewState.h"
#include "viewer/views/section/CSectViewState.h"

#include "platform/CStringTable.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

// Naming the classes keeps them linked in, as the programs do.
extern const CRuntimeClass* const kFuzzLinkedClasses[] = {
    RUNTIME_CLASS(CPcbCompsContainer), RUNTIME_CLASS(CMonitorData), RUNTIME_CLASS(CObjectGrid),
    RUNTIME_CLASS(CGridPersistentData)};

namespace
{
using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// Set once by main from the command line before the first writer runs. Every seed path is built on
// it in Put, so a writer called earlier would create its folders relative to the current
// directory.
fs::path g_corpus;
// Raised once for each call of Put, so an object that gives both an archive and a JSON seed counts
// twice, and a seed that replaces an older file counts like a new one. main prints it at the end.
int g_written = 0;

// The one place where seeds reach the corpus. The target names a sub-folder of the corpus, made on
// demand, and the name is the file inside it, so two seeds of the same target and name leave just
// the later one.
void Put(const char* target, const std::string& name, const Bytes& bytes)
{
    const fs::path folder = g_corpus / target;
    fs::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    ++g_written;
}

// The bytes are taken by the string's length, so zero bytes inside a text are kept and no
// terminator is added: "1+2*3" gives a file of five bytes.
void PutText(const char* target, const std::string& name, const std::string& text)
{
    Put(target, name, Bytes(text.begin(), text.end()));
}

/// What `write` stores into an archive; empty when it throws (the seed is skipped).
Bytes Store(const std::function<void(CArchive&)>& write)
{
    try
    {
        // The memory file is declared before the archive that writes into it, so it is destroyed
        // after the archive, also when the writer throws halfway.
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        write(ar);
        // Closing hands over what the archive still buffers. Reading the file's buffer or length
        // before this could miss the tail of the object.
        ar.Close();
        // The pointer leads into the memory file's own buffer, which goes away on return, so the
        // bytes are copied out here and not passed on by address.
        const std::uint8_t* first = file.GetBufferPtr();
        return Bytes(first, first + file.GetLength());
    }
    catch (const std::exception& e)
    {
        // The reason goes to the error stream and the run carries on with the next seed. The empty
        // result is what PutObject, PutLibrary and the grid writer's helper test for before they
        // write.
        std::fprintf(stderr, "skipped: %s\n", e.what());
        return {};
    }
}

// Gives up to two seeds from one object: its archive form under archive_objects and, if its class
// can write JSON, a twin under model_json. The two are independent, so a class whose archive
// writer throws can still give its JSON. The object is only read and stays the caller's.
void PutObject(const std::string& name, const CObject* object)
{
    const Bytes bytes = Store([&](CArchive& ar) { ar.WriteObject(object); });
    if (!bytes.empty())
        Put("archive_objects", name, bytes);
    // The cast decides at run time whether there is a JSON form at all; classes without the
    // interface leave this function with the archive seed alone.
    if (const auto* serializer = dynamic_cast<const IJsonSerializer*>(object))
    {
        nlohmann::json value = nlohmann::json::object();
        // The class name stands beside the object's own values, since the text has no archive
        // class record to tell which class it describes.
        value["Type"] = object->GetRuntimeClass()->m_lpszClassName;
        try
        {
            // Both steps can throw: ToJson itself, and dump, which refuses strings that are not
            // valid UTF-8. The file is written after both have succeeded, so no half-made JSON
            // enters the corpus.
            serializer->ToJson(value);
            PutText("model_json", name + ".json", value.dump());
        }
        catch (const std::exception& e)
        {
            std::fprintf(stderr, "skipped JSON of %s: %s\n", name.c_str(), e.what());
        }
    }
}

// Builds a group "Board" that holds a group "Parts" with up to three box components, and beside it
// one cylinder block, so the stored form has nesting on two levels. Each call makes new nodes,
// which lets the model, clipboard and project writers each put a tree of their own into a parent.
ObjRefHolder<CGroupObj> MakeTree()
{
    ObjRefHolder<CGroupObj> root(new CGroupObj);
    root->SetName("Board");
    ObjRefHolder<CGroupObj> inner(new CGroupObj);
    inner->SetName("Parts");
    for (const int kind : {PROPS_HS3, PROPS_PLT, PROPS_FAN})
    {
        // CreateComponent can give an empty holder, and such a part is simply left out; the tree
        // then has fewer children but is still written.
        ObjRefHolder<CCompObj> component = CreateComponent(kind, GEOM_BOX);
        if (component)
            inner->AddChild(component.Get());
    }
    root->AddChild(inner.Get());
    ObjRefHolder<CCompObj> block = CreateComponent(PROPS_SBL, GEOM_CYLINDER);
    if (block)
        root->AddChild(block.Get());
    return root;
}

void WriteBatchQueueSeeds()
{
    CBatchList list;
    // The same list serves both seeds, so the empty form has to be stored before the first item
    // goes in.
    Put("batch_queue_file", "empty", Store([&](CArchive& ar) { list.Serialize(ar); }));
    auto* restarted = new BatchItem("/projects/box.hcc");
    restarted->restart = 1;
    restarted->restartFile = "first.fld";
    list.InsertItem(0, restarted);
    // The path comes to 10 + 300 + 4 = 314 characters, a length that does not fit into a single
    // byte, so the reader meets a long string here and a short one in the first item.
    auto* failed = new BatchItem("/projects/" + CString(std::string(300, 'a').c_str()) + ".hcc");
    failed->state = BatchItem::kFailed;
    failed->message = "Unable to load project";
    list.InsertItem(1, failed);
    // Index 1 is the failed item just inserted, so the stored current position points at the last
    // entry and not at the default one.
    list.SetCurrent(1);
    Put("batch_queue_file", "two_cases", Store([&](CArchive& ar) { list.Serialize(ar); }));
}

void WriteModelSeeds()
{
    PutObject("tree", MakeTree().Get());
    // A whole model: the root with its enclosure and interior, the tree inside.
    const ObjRefHolder<CPackageObj> model(new CPackageObj);
    // Build has to come before GetInterior: a root as made has no enclosure or interior yet, and
    // the tree needs the interior as its parent.
    model->Build(TPoint3D{0.3, 0.2, 0.1});
    model->GetInterior()->AddChild(MakeTree().Get());
    PutObject("model", model.Get());
    // A component of each kind, on the shapes in turn; the property sets need no seed of
    // their own then.
    for (int kind = 0; kind < 29; ++kind)
    {
        // The shape code runs from 1 to 12 and starts again: kind 0 takes shape 1, kind 11 shape
        // 12, kind 12 shape 1 again, and kind 28 shape 5. A kind that gives no component is passed
        // over, so the numbers in the file names may have gaps.
        const ObjRefHolder<CCompObj> component = CreateComponent(kind, 1 + kind % 12);
        if (component)
            PutObject("component_" + std::to_string(kind), component.Get());
    }
    // Goes over the registered classes instead of a fixed list, so a class added to that table
    // gets a seed without a change here.
    for (const CRuntimeClass* cls : GetStorableModelClasses())
    {
        // The property sets come with the components; a root or an enclosure as made has no
        // parts yet (the model seed has them).
        if (cls->IsDerivedFrom(RUNTIME_CLASS(CModelProps)) || cls == RUNTIME_CLASS(CPackageObj) ||
            cls == RUNTIME_CLASS(CEnclosureObj))
            continue;
        // Returns null for a class that cannot be made by its runtime class alone; there is
        // nothing to store then.
        CObject* object = cls->CreateObject();
        if (!object)
            continue;
        PutObject(std::string("class_") + cls->m_lpszClassName, object);
        using Counted = ObjRefCounterImpl<CObject, DefCounterTraits>;
        // A reference-counted object must be let go through its count, not by delete. The holder
        // lives for this one statement and releases the object as it goes out of scope; an object
        // without a count is deleted directly.
        if (auto* counted = dynamic_cast<Counted*>(object))
            ObjRefHolder<Counted> release(counted);
        else
            delete object;
    }
}

// Library seeds begin with one extra byte that tells the kinds apart: 0 for objects, 1 for
// materials, 2 for boards. The rest is what the library's own Serialize wrote.
void PutLibrary(const std::string& name, std::uint8_t kind, CSorvikLib& library)
{
    Bytes bytes = Store([&](CArchive& ar) { library.Serialize(ar); });
    if (bytes.empty())
        return;
    // Put in front only after the check for an empty result. Done earlier, a library that failed
    // to store would still leave a one-byte seed.
    bytes.insert(bytes.begin(), kind);
    Put("library", name, bytes);
}

void WriteLibrarySeeds()
{
    // Each library is filled through New first, which has to run before GetContent is used, and
    // then gets one item, so that the content list in the seed is not empty.
    CObjLib objects(nullptr);
    objects.New();
    ObjRefHolder<CCompObj> component = CreateComponent(PROPS_HS3, GEOM_BOX);
    objects.GetContent()->AddChild(component.Get());
    PutLibrary("objects", 0, objects);

    CMaterialsLib materials(nullptr);
    materials.New();
    // Made with new and handed to the library's content; it is not deleted here.
    auto* solid = new CMaterialSolid;
    solid->SetName("Copper");
    materials.GetContent()->Add(solid);
    PutLibrary("materials", 1, materials);

    CPcbLib pcb(nullptr);
    pcb.New();
    PutLibrary("pcb", 2, pcb);

    // The container goes out a second time on its own, without the kind byte, as input for the
    // readers of single objects and of JSON.
    PutObject("class_CPcbCompsContainer", pcb.GetContent());
}

void WriteImportedBodySeeds()
{
    // A box body with its boxes and grid lines, and one with its triangles only.
    TImportedBody taken;
    // One box from the origin to 0.04 x 0.03 x 0.02. The three sides differ, so a reader that
    // mixed up the axes would give a visibly different body.
    taken.triangles = importmesh::Box({0, 0, 0}, {0.04, 0.03, 0.02});
    const ObjRefHolder<CImportObj> body(new CImportObj);
    body->SetName("Body");
    body->SetBody(&taken, TPoint3D(), 0, false);
    // Stored before the lists are cleared below, because both seeds come from the same object.
    Put("imported_body", "box", Store([&](CArchive& ar) { ar.WriteObject(body.Get()); }));
    // Emptying the boxes and the lines of each axis leaves a body whose triangles are its only
    // geometry, the other state a reader has to accept.
    body->GetImportLayout()->Boxes.clear();
    for (auto& lines : body->GetImportLayout()->GridLines)
        lines.clear();
    Put("imported_body", "triangles_only",
        Store([&](CArchive& ar) { ar.WriteObject(body.Get()); }));
}

void WriteHeatSinkSeeds()
{
    // Pin fins tapered and bonded (every part the builder makes), and plate fins as a compact
    // model.
    for (const bool pin : {true, false})
    {
        // One pass per fin kind. The kind is chosen before SetDefaults, and the layout fields are
        // changed after it, so the defaults cannot overwrite them.
        const ObjRefHolder<CHeatSinkPinsObj> sink(new CHeatSinkPinsObj);
        sink->SetPinFins(pin);
        sink->SetDefaults(nullptr);
        CHeatSinkPinsLayout& layout = *sink->GetHeatSinkLayout();
        // The two seeds take opposite values: the pin sink has Tapered 1, Attachment 1 and
        // CompactModel 0, the plate sink 0, 0 and 1.
        layout.Tapered = pin ? 1 : 0;
        layout.Attachment = pin ? 1 : 0;
        layout.CompactModel = pin ? 0 : 1;
        // The generated parts are stored along with the layout, so they have to be rebuilt from
        // the changed fields first; otherwise the seed would pair new settings with old parts.
        sink->Regenerate();
        Put("heat_sink", pin ? "pins" : "plates_compact",
            Store([&](CArchive& ar) { ar.WriteObject(sink.Get()); }));
    }
}

void WriteCoolingEquipmentSeeds()
{
    // A CRAC with vanes, a stored duct and openings on two faces; an overhead cooling device
    // whose cooling failed; a custom tile under the ceiling with a flow curve.
    const ObjRefHolder<CCRAC> crac(new CCRAC);
    // The layout is edited in place and Regenerate follows once, after the last change. The later
    // device and tile keep the same order, so the parts stored in each seed belong to the layout
    // stored with them.
    crac->GetCRACLayout()->TurningVanes = true;
    crac->GetCRACLayout()->DuctHeight = 0.4;
    crac->GetCRACLayout()->Inlets.Add(CFlow(0, 5, 0.1, 0.2, 0.5, 0.5, 0.3));
    crac->Regenerate();
    Put("cooling_equipment", "crac", Store([&](CArchive& ar) { ar.WriteObject(crac.Get()); }));
    const ObjRefHolder<CCoolDevice> device(new CCoolDevice);
    // The model number goes in before ResetToModel, which takes no argument and has to go by the
    // layout's own fields. Status is set after it, so that the reset cannot undo it.
    device->GetDeviceLayout()->Model = 15;
    device->GetDeviceLayout()->ResetToModel();
    device->GetDeviceLayout()->Status = 1;
    device->Regenerate();
    Put("cooling_equipment", "device", Store([&](CArchive& ar) { ar.WriteObject(device.Get()); }));
    const ObjRefHolder<CTile> tile(new CTile);
    // A reference into the tile, not a copy: the settings below change the very layout that
    // Regenerate and the archive use.
    CTileLayout& layout = *tile->GetTileLayout();
    layout.TileType = CTileLayout::TILE_CUSTOM;
    layout.Placement = CTileLayout::PLACEMENT_CEILING;
    Array<CPieceLinearFunc::TPoint> points;
    points.Add({0.0, 0.0});
    points.Add({20.0, 0.5});
    // The points are moved into the function, so the array is not to be used afterwards. The
    // holder keeps the function alive until the tile is stored.
    const ObjRefHolder<CPieceLinearFunc> curve(new CPieceLinearFunc(std::move(points)));
    layout.FlowCurve.SetDependenceFunc(curve.Get());
    // The function alone is not enough to make the value a varying one; the flag is set as well,
    // after the function is in place.
    layout.FlowCurve.SetDependent(true);
    tile->Regenerate();
    Put("cooling_equipment", "tile", Store([&](CArchive& ar) { ar.WriteObject(tile.Get()); }));
}

void WriteRackSeeds()
{
    // A rack of servers with an open slot, blanking panel, duct, door and cutout, and a whole
    // rack in bands; a list of openings in both stored forms.
    for (const bool servers : {true, false})
    {
        const ObjRefHolder<CRack> rack(new CRack);
        CRackLayout& layout = *rack->GetRackLayout();
        // Relies on a new rack layout having at least one entry. It matters for the whole rack,
        // since the run with servers throws this entry away a few lines below.
        layout.Servers[0].FlowRate = 0.5;
        if (servers)
        {
            layout.Servers.RemoveAll();
            // Four entries of height 0.4, together 1.6. Only the two of type 0 carry flow and
            // heat, so the rack has 2 x 0.1 = 0.2 of flow and 2 x 400 = 800 of heat load, while
            // types 1 and 2 stand for entries with neither.
            for (const int type : {0, 1, 2, 0})
            {
                RackServer entry;
                entry.Type = type;
                entry.Height = 0.4;
                entry.FlowRate = type == 0 ? 0.1 : 0.0;
                entry.HeatLoad = type == 0 ? 400.0 : 0.0;
                layout.Servers.Add(entry);
            }
            layout.ExhaustDuct = true;
            layout.DuctA = layout.DuctB = 0.2;
            layout.RearDoor = true;
            layout.CableCutout = true;
        }
        rack->Regenerate();
        Put("rack", servers ? "servers" : "whole_rack",
            Store([&](CArchive& ar) { ar.WriteObject(rack.Get()); }));
    }
    Array<CFlow> openings;
    openings.Add(CFlow(0, 5, 0.1, 0.2, 0.3, 0.4, 0.5));
    openings.Add(CFlow(1, 3, 0.0, 0.0, 0.6, 0.6));
    // The list goes into the archive by itself with the stream operator, not as an object, so no
    // rack surrounds it. The two openings come from the seven-argument and the six-argument
    // constructor.
    Put("rack", "openings", Store([&](CArchive& ar) { ar << openings; }));
    // Tab-separated text with CR LF line ends, as two sections. The set-up section names R1, the
    // rack of the first section. Some fields are empty on purpose: the server row gives 2, 500,
    // nothing for dT, then 100, and the open row has only its height.
    PutText("rack_clipboard", "racks",
            "Racks\t\r\nName\tH\tW\tD\tFlow\tT\tCut\t\r\n"
            "R1\t78\t24\t42\tfront-rear\t80\t100\t\r\nEnd of Racks\t\r\n"
            "SetupForRack\tR1\t\r\nType\tU\tW\tdT\tCFM\t\r\n"
            "server\t2\t500\t\t100\t\r\nopen\t1\t\t\t\t\r\n"
            "End of SetupForRack\t\r\n");
}

void WriteParametricKindSeeds()
{
    // A radial heat sink with its contact post, a components array of plates and an objects
    // array around a radial heat sink.
    const ObjRefHolder<CRadialHeatSinkObj> radial(new CRadialHeatSinkObj);
    radial->SetDefaults(nullptr);
    Put("parametric_kinds", "radial", Store([&](CArchive& ar) { ar.WriteObject(radial.Get()); }));
    const ObjRefHolder<CCompArrayObj> plates(new CCompArrayObj);
    plates->SetDefaults(nullptr);
    // The array gets its property set and shape code after the defaults and is regenerated once
    // both are in, so that the stored copies are made of the chosen part.
    plates->GetArrayLayout()->Props.Assign(CreateModelProps(3));
    plates->GetArrayLayout()->GeomCode = 0;
    plates->Regenerate();
    Put("parametric_kinds", "plates", Store([&](CArchive& ar) { ar.WriteObject(plates.Get()); }));
    // The array is made around the radial heat sink from above, whose own seed is already written
    // by then, so nothing the array does with it can change that seed.
    const ObjRefHolder<CObjArrayObj> sinks(new CObjArrayObj(radial.Get()));
    sinks->SetDefaults(nullptr);
    Put("parametric_kinds", "copies", Store([&](CArchive& ar) { ar.WriteObject(sinks.Get()); }));
    // The fan kinds: a blower with both inlets, an axial fan with hub and shroud, a crossflow
    // fan of the defaults.
    const ObjRefHolder<CBlowerObj> blower(new CBlowerObj);
    blower->GetBlowerLayout()->InletAtZMin = true;
    blower->SetDefaults(nullptr);
    Put("parametric_kinds", "blower", Store([&](CArchive& ar) { ar.WriteObject(blower.Get()); }));
    const ObjRefHolder<CFanHubShroudObj> axial(new CFanHubShroudObj);
    axial->SetDefaults(nullptr);
    axial->GetFanLayout()->HubDiameter = 0.04;
    axial->GetFanLayout()->ShroudDepth = 0.02;
    axial->Regenerate();
    Put("parametric_kinds", "axial", Store([&](CArchive& ar) { ar.WriteObject(axial.Get()); }));
    const ObjRefHolder<CCrossflowFanObj> crossflow(new CCrossflowFanObj);
    crossflow->SetDefaults(nullptr);
    Put("parametric_kinds", "crossflow",
        Store([&](CArchive& ar) { ar.WriteObject(crossflow.Get()); }));
    // A hollow box with custom walls (one a plate, one missing), an inclined block ending on a
    // partial step, and an LED with a voltage table.
    const ObjRefHolder<CHollowBoxObj> hollow(new CHollowBoxObj);
    hollow->SetDefaults(nullptr);
    hollow->GetHollowBoxLayout()->SameWalls = 0;
    // Six bits, one for each wall. 0x3f has all six set and clearing 0x2 gives 0x3d, which leaves
    // out the second wall. SameWalls has to be 0 for the walls to differ from one another.
    hollow->GetHollowBoxLayout()->Walls = 0x3f & ~0x2;
    hollow->GetHollowBoxLayout()->WallProps[0].Assign(CreateModelProps(3));
    hollow->Regenerate();
    Put("parametric_kinds", "hollow", Store([&](CArchive& ar) { ar.WriteObject(hollow.Get()); }));
    const ObjRefHolder<CInclinedObj> inclined(new CInclinedObj);
    inclined->SetDefaults(nullptr);
    // Comes after the defaults, which would otherwise bring their own size.
    inclined->SetSize({0.1, 0.1, 0.105});
    Put("parametric_kinds", "inclined",
        Store([&](CArchive& ar) { ar.WriteObject(inclined.Get()); }));
    const ObjRefHolder<CLedObj> led(new CLedObj);
    Array<CPieceLinearFunc::TPoint> points;
    points.Add({273.15, 3.0});
    points.Add({373.15, 2.0});
    const ObjRefHolder<CPieceLinearFunc> table(new CPieceLinearFunc(std::move(points)));
    // The holder owns the table for the rest of this function, so it outlives the storing of the
    // LED. As with the tile's flow curve, giving the function and setting the flag are two
    // separate steps.
    led->GetLedLayout()->ForwardVoltage.SetDependenceFunc(table.Get());
    led->GetLedLayout()->ForwardVoltage.SetDependent(true);
    led->Regenerate();
    Put("parametric_kinds", "led", Store([&](CArchive& ar) { ar.WriteObject(led.Get()); }));
}

void WritePcbSeeds()
{
    // A new board, and one with artwork on its top layer and an imported via.
    for (const bool artwork : {false, true})
    {
        const ObjRefHolder<CNewPcbObj> pcb(new CNewPcbObj);
        if (artwork)
        {
            // The polygon added to this layer has two contours of four points, as {4, 4} says: a
            // square from 0.02 to 0.06 and inside it one from 0.03 to 0.05, wound the other way
            // round as a hole. Its last number is the area left: 0.04 x 0.04 - 0.02 x 0.02 =
            // 1.2e-3. Whoever moves a corner must work this out again.
            CNewPcbLayer* top = pcb->GetLayer(3);
            top->m_nArtwork = 1;
            top->m_dCurrent = 1.0;
            (void)top->AddEntity(new CNewPcbLayerEntity_Line(0.01F, 0.01F, 0.1F, 0.02F, 1e-5F, 0));
            (void)top->AddEntity(new CNewPcbLayerEntity_Polygon({{0.02, 0.02},
                                                                 {0.06, 0.02},
                                                                 {0.06, 0.06},
                                                                 {0.02, 0.06},
                                                                 {0.03, 0.05},
                                                                 {0.05, 0.05},
                                                                 {0.05, 0.03},
                                                                 {0.03, 0.03}},
                                                                {4, 4}, 1.2e-3));
            // The imported via belongs to the board group, not to the layer, so it is added
            // through a different object from the artwork above.
            pcb->GetBoardGroup()->GetImportedVias().push_back({0.03, 0.04, 3e-4});
        }
        Put("pcb_board", artwork ? "artwork" : "new",
            Store([&](CArchive& ar) { ar.WriteObject(pcb.Get()); }));
    }
}

void WritePcbLayoutSeeds()
{
    // The start of a layout file in its tidy form: upper-case keywords, blanks before the
    // brackets, a comment line and plain line feeds. The board and component lines that follow add
    // an escaped quote inside a name and a negative number.
    const std::string head = "SORVIK-PCB-LAYOUT (1)\n// board of a controller\n"
                             "UNITS (\"Length\" = \"mm\", \"Power\" = \"W\", "
                             "\"Thermal Conductivity\" = \"W/m*K\")\n";
    PutText("pcb_layout_file", "solid",
            head + "BOARD (\"Main\", SOLID, 100, 80, 1.6, 2, 20, 20, 0.3)\n"
                   "COMPONENT (\"U1\", 10, 30, 10, 25, 2, 0.5, 20, 20, 20, 0)\n"
                   "COMPONENT (\"U\\\"2\", 40, 50, 5, 15, -1.5, 0.25, 1, 2, 3, 4)\n");
    // The same grammar at its loosest: lower-case keywords, no blanks, CR LF line ends, other
    // units, and numbers such as .06 and 1e-3. Together the two texts take the reader through both
    // ways of writing each part.
    PutText("pcb_layout_file", "plate_crlf",
            "sorvik-pcb-layout(2.5)\r\nunits(\"length\"=\"in\",\"power\"=\"kW\","
            "\"thermal conductivity\"=\"BTU/hr*ft*F\")\r\n"
            "board(\"P\",plate,4,3,.06,1e-3,1,1,1)\r\n"
            "component(\"C\",1,2,1,2,0,0,1,1,1,1)\r\n");
}

void WriteOldPcbSeeds()
{
    // The default board, and one with a cut-out, two layers and two placements of one type.
    for (const bool filled : {false, true})
    {
        const ObjRefHolder<CPcbObj> pcb(new CPcbObj);
        pcb->SetDefaults(nullptr);
        if (filled)
        {
            // The layout is changed only after SetDefaults, since it needs the board that the
            // defaults bring with their geometry and properties.
            CPcbLayout& layout = *pcb->GetPcbLayout();
            auto cutout = std::make_unique<CPcbBoardCutout_Rect>();
            cutout->Name = "Hole";
            cutout->MaxX = cutout->MaxY = 0.01;
            layout.Board->Geom->Cutouts.push_back(std::move(cutout));
            for (int i = 0; i < 2; ++i)
            {
                // Each layer is filled in before it is moved into the list, as the pointer is
                // empty afterwards. The first layer gets K 0.3 and the second 390, with the same
                // thickness of 0.001.
                auto layer = std::make_unique<CPcbBoardLayer>();
                layer->Thickness = 0.001;
                layer->K = i ? 390.0 : 0.3;
                layout.Board->Props->Layers.push_back(std::move(layer));
            }
            // Both placements refer to this single type object, so the reader must restore two
            // links to one object and not two types of the same name.
            const ObjRefHolder<CPcbComp_Box> type(new CPcbComp_Box);
            type->Name = "SO-8";
            for (int i = 0; i < 2; ++i)
            {
                auto placement = std::make_unique<CPcbCompInstance>();
                placement->SetCompType(type.Get());
                placement->Name = i ? "U2" : "U1";
                // Takes the loop index, so U1 lies on side 0 and U2 on side 1, and both sides are
                // present in the seed.
                placement->Side = i;
                placement->Gap->Kind = 2;
                layout.Placements.push_back(std::move(placement));
            }
            pcb->Regenerate();
        }
        Put("old_pcb", filled ? "filled" : "default",
            Store([&](CArchive& ar) { ar.WriteObject(pcb.Get()); }));
    }
}

void WritePackageSeeds()
{
    // A two-resistor package, a BGA and a DELPHI network with two resistors.
    for (const int type : {0, 1, 2})
    {
        // Type 1 is no number for the constructor here: that package is made as type 0 and then
        // given the DEL layout. Types 0 and 2 go straight to the constructor. The layout is
        // exchanged before SetDefaults, so that the defaults fill the new one.
        const ObjRefHolder<CChipObj> package(new CChipObj(type == 1 ? 0 : type));
        if (type == 1)
            package->SetLayout(new CChipObjLayout_DEL);
        package->SetDefaults(nullptr);
        // The cast lets the loop body stay common to the three types: only a package with the
        // network layout gets the two resistors and a second build of its parts.
        if (auto* network = dynamic_cast<CChipObjLayout_DEL*>(package->GetLayout()))
        {
            network->Resistors.Add({4, 5, 1.5});
            network->Resistors.Add({4, 1, 3.0});
            package->Regenerate();
        }
        // Indexed by the type number, so 1 is the DELPHI network and 2 the BGA. The names must
        // stay in this order when a type is added.
        static const char* const names[] = {"resistor", "delphi", "bga"};
        Put("package_layout", names[type],
            Store([&](CArchive& ar) { ar.WriteObject(package.Get()); }));
    }
    // The leaded packages: a DIP, a QFP and a TO-220 with few leads.
    for (const int type : {3, 4, 5})
    {
        // The same way round as in the first loop: type 5 starts as type 0 and gets its TO2 layout
        // before the defaults run, while 3 and 4 are made directly.
        const ObjRefHolder<CChipObj> package(new CChipObj(type == 5 ? 0 : type));
        if (type == 5)
            package->SetLayout(new CChipObjLayout_TO2);
        package->SetDefaults(nullptr);
        // The lead counts are lowered after the defaults and before Regenerate, which makes the
        // leads. Few leads keep the seed small, and small seeds give a fuzzer quicker runs.
        if (auto* dip = dynamic_cast<CChipObjLayout_Dip*>(package->GetLayout()))
            dip->LeadCount = 5;
        if (auto* qfp = dynamic_cast<CChipObjLayout_Qfp*>(package->GetLayout()))
            qfp->LeadCount = 8;
        package->Regenerate();
        static const char* const names[] = {"dip", "qfp", "to220"};
        // The loop counts from 3 and the names from 0, so type 3 is "dip", type 4 "qfp" and type 5
        // "to220".
        Put("package_layout", names[type - 3],
            Store([&](CArchive& ar) { ar.WriteObject(package.Get()); }));
    }
    // IC packages library files: an empty one, and one with a folder holding a package and a
    // package of each type beside it.
    CChipsLib empty("User Library 1", -1, 0);
    Put("chips_library", "empty", Store([&](CArchive& ar) { empty.Serialize(ar); }));
    CChipsLib full("User Library 2", -1, 0);
    // This package goes in without SetDefaults, in the state its constructor leaves it, whereas
    // the six below have their defaults. The seed so holds both states.
    full.AddFolder("IC Packages 1")->AddPackage(new CChipObjLayout_Dip);
    CChipObjLayout* layouts[] = {new CChipObjLayout_RES, new CChipObjLayout_DEL,
                                 new CChipObjLayout_Bga, new CChipObjLayout_Dip,
                                 new CChipObjLayout_Qfp, new CChipObjLayout_TO2};
    for (CChipObjLayout* layout : layouts)
    {
        // Defaults are filled in before the layout is handed over to the library, which keeps the
        // pointer's object from here on; nothing deletes it in this function.
        layout->SetDefaults(nullptr);
        full.AddPackage(layout);
    }
    Put("chips_library", "each_type", Store([&](CArchive& ar) { full.Serialize(ar); }));
    // Data-centre library files: an empty one, and one with a folder holding an item of each
    // equipment type and a sub-folder.
    CDCLib emptyDC("User Library 1", -1, 0);
    Put("dc_library", "empty", Store([&](CArchive& ar) { emptyDC.Serialize(ar); }));
    CDCLib fullDC("User Library 2", -1, 0);
    // The rack lies one level deeper than the other three items, so a walk has to go down two
    // folders. A recursive count such as that of the library's fuzz target gives 0 for the library
    // itself, 3 for "Units" and 1 for "Racks", together 4.
    CDCLibDir* units = fullDC.AddFolder("Units");
    units->AddFolder("Racks")->AddEquipment(new CRack);
    units->AddEquipment(new CCRAC);
    units->AddEquipment(new CCoolDevice);
    units->AddEquipment(new CTile);
    Put("dc_library", "each_type", Store([&](CArchive& ar) { fullDC.Serialize(ar); }));
    // One value to a line with CR LF ends. The first line gives the number of boxes, 2, and each
    // box then takes twelve lines: the word SOLID and eleven numbers. A change in the count or in
    // one block must keep the two in step.
    PutText("rnetcalc_input", "two_boxes",
            "2\r\nSOLID\r\n0\r\n0\r\n0\r\n0\r\n0.01\r\n0.01\r\n0.001\r\n0.7\r\n0.7\r\n"
            "0.7\r\n0\r\nSOLID\r\n3\r\n0.002\r\n0.002\r\n0.001\r\n0.004\r\n0.004\r\n"
            "0.0003\r\n148.21\r\n148.21\r\n148.21\r\n1\r\n");
}

void WriteBoundarySeeds()
{
    const ObjRefHolder<CSmBoundaryData> boundary(new CSmBoundaryData);
    for (int axis = 0; axis < 3; ++axis)
    {
        // The value is 0.001 x (i + axis): 0, 0.001 and 0.002 on the first axis, 0.002 to 0.004 on
        // the third. So each axis is in rising order and differs from the others.
        for (int i = 0; i < 3; ++i)
            boundary->GetCoordinates(axis).Add(0.001f * static_cast<float>(i + axis));
    }
    for (std::uint8_t b : {0x53, 0x42, 0x00, 0x7F, 0xFF})
        boundary->GetData().Add(b);
    // Calls Serialize directly, so the seed holds the bare data without the class record that
    // WriteObject puts before an object.
    Put("boundary_data", "small", Store([&](CArchive& ar) { boundary->Serialize(ar); }));
}

void WriteUnitsSeeds()
{
    CUnitsTable table;
    table.SetDefaults();
    // Two stored forms of one table: here the whole object as a blob, and below only what
    // SerializeSelection writes. The table needs its defaults first in both cases.
    Put("units_table", "defaults", WriteObjectToBlob(&table).bytes);
    Put("units_table", "selection", Store([&](CArchive& ar) { table.SerializeSelection(ar); }));
}

void WriteExpressionSeeds()
{
    // With x, y and z bound to 1.5, -2 and 0, as the fuzz target does it, some of these leave the
    // normal range: "-(x+y)^2/z" divides by zero and "y^0.5" takes the root of a negative number.
    // Others try nesting, two-argument functions and exponents.
    const char* const texts[] = {
        "1+2*3",    "-(x+y)^2/z", "2*pi*sin(deg*30)", "sqrt(abs(-4))+exp(1)-log(e)",
        "max(1,2)", "1.5e-3*x",   "((((1))))",        "atan2(y,x)",
        "y^0.5",    "1/0",
    };
    // The number in the file name is the text's place in the list. Add new texts at the end: one
    // put in the middle would shift the names, and so the contents, of all that follow.
    int n = 0;
    for (const char* text : texts)
        PutText("expression", "expr_" + std::to_string(n++), text);
    // Texts as numeric fields meet them: overflow, blanks, hexadecimal, a decimal comma, more
    // than the 63 characters a field reads, not a number.
    const std::string fields[] = {
        "1e999", " \t1.5 \t", "0x1p3", "1,5", "1" + std::string(69, '0'), "-nan",
    };
    // Starts again from 0, which cannot clash with the files above because these carry the prefix
    // "field_".
    n = 0;
    for (const std::string& text : fields)
        PutText("expression", "field_" + std::to_string(n++), text);
}

void WriteProfileSeeds()
{
    const fs::path folder = fs::temp_directory_path() / "sorvik-fuzz-seeds-profile";
    // The folder's name is the same on each run, so what an interrupted run left there is removed
    // before the store could read it and carry it into the seeds.
    fs::remove_all(folder);
    {
        // The store sits in a block of its own, so it is destroyed before the folder under it is
        // deleted.
        CProfileStore store(kUnitsTableProgram, CProfileStore::EAccess::ReadWrite, folder);
        bool ok = store.WriteProfileString("Settings", "Last File", "/home/user/board.hcc");
        // The write stands to the left of "&& ok", so it is made even when an earlier one failed,
        // while one failure is enough to keep the result false and the seed unwritten.
        ok = store.WriteProfileInt("Settings", "Grid", 4) && ok;
        const std::uint8_t bytes[] = {1, 2, 3, 0xFF};
        ok = store.WriteProfileBinary("Settings", "Placement", bytes) && ok;
        if (ok)
        {
            // The file is read back while the store is still open, so this relies on each write
            // having reached the disk by the time it returns.
            std::ifstream in(store.GetFilePath(), std::ios::binary);
            PutText("profile", "settings.json",
                    std::string(std::istreambuf_iterator<char>(in), {}));
        }
        CUnitsTable table;
        table.SetDefaults();
        // The table goes into the store that already has the three settings, so the second seed is
        // the first with the units added, not a file of units alone.
        if (SaveUnitsTable(store, table))
        {
            std::ifstream in(store.GetFilePath(), std::ios::binary);
            PutText("profile", "units.json", std::string(std::istreambuf_iterator<char>(in), {}));
        }
    }
    fs::remove_all(folder);
}

void WriteHeaderSeeds()
{
    Put("file_header", "current",
        Store(
            [](CArchive& ar)
            {
                (void)WriteFileHeader(ar, kLibraryFileType, "21.00.0100");
                // Four bytes after the header, so the fuzz target, which reads one byte once a
                // header is accepted, finds data there. The older form below ends with its header
                // and gives the opposite case.
                ar << std::int32_t(7);
            }));
    // The version text begins with a blank, which brings it to ten characters, as many as
    // "21.00.0100" has. The blank is part of the format and not a slip.
    Put("file_header", "before_versions_text",
        Store([](CArchive& ar) { (void)WriteFileHeader(ar, kLibraryFileType, " 7.00.0035"); }));
}

void WritePowerSeeds()
{
    Array<CPieceLinearFunc::TPoint> points;
    points.Add({20, 0.5});
    points.Add({80, 1.25});
    const ObjRefHolder<CPieceLinearFunc> func(new CPieceLinearFunc(std::move(points)));
    // One list feeds all three files, so they differ in form and not in content. It has a
    // constant, a value given by a function, and a negative constant whose path contains a blank.
    std::vector<TPowerObject> objects(3);
    objects[0].path = "/Block";
    objects[0].power.SetIndependentValue(1.5);
    objects[1].path = "/Boards/Chip";
    objects[1].power.SetDependenceFunc(func.Get());
    objects[2].path = "/Fan Tray";
    objects[2].power.SetIndependentValue(-3.25);
    PutText("power_file", "workbook", MakePowerWorkbook(objects).ToZipBytes());
    // The separator is a parameter because both forms occur as input; the reader has to find out
    // which one it was given.
    PutText("power_file", "text_comma", MakePowerCsv(objects, ","));
    PutText("power_file", "text_semicolon", MakePowerCsv(objects, ";"));
}
} // namespace

/// The study engines with a row of each kind and a case, their rows naming one node.
void WriteStudySeeds()
{
    ObjRefHolder<CGroupObj> node(new CGroupObj);
    node->SetName("Board");
    ObjRefHolder<CCmdParameter> parameter(new CCmdParameter);
    parameter->name = "width";
    // The holder shares the parameter with the row that is given it below, so its values are set
    // here, before the row takes it.
    parameter->values = {0.01, 0.02};

    COptCenter opt;
    // The row belongs to the engine; the pointer is only borrowed to fill it in. The node, in
    // contrast, is held here and named by the row, the function and the constraint alike.
    COptCaseInstance* row = opt.InsertCaseDefinition(-1, nullptr);
    row->SetObject(node.Get());
    row->SetProperty(1);
    row->SetParameter(parameter.Get());
    opt.InsertObjFunc(-1, nullptr)->object = node.Get();
    opt.InsertConstraint(-1, nullptr)->object = node.Get();
    auto item = std::make_unique<COptCenterCase>();
    for (int i = 0; i < 2; ++i)
        item->parts.push_back(std::make_unique<COptCenterCasePart>());
    // One part for the one objective function, and below it one for the one constraint, so the
    // case matches the definitions inserted above.
    item->functions.push_back(std::make_unique<COptCenterFuncPart>());
    item->constraints.push_back(std::make_unique<COptCenterConstraintPart>());
    // Has to be done before the case is moved into the engine, because the pointer is empty after
    // that.
    item->SetDefaultName(0);
    opt.AddCase(std::move(item));
    // The fuzz target reads one object: the node goes inside the first row.
    PutObject("class_COptCenter_rows", &opt);

    CParametrizationCenter param;
    COptCaseInstance* paramRow = param.InsertRow(-1, nullptr);
    paramRow->SetObject(node.Get());
    paramRow->GetParameter()->values = {1.0, 2.0, 3.0};
    // The cases are built from the rows, so the row must have its object and its three values by
    // now. Values set later would not be in the cases that are stored.
    param.BuildCases("seed");
    param.GetColumnWidths() = {1440, 720};
    PutObject("class_CParametrizationCenter_rows", &param);
}

// A support package with a log, a report and two numbered project copies, made by the
// program's own package code; and the system files the report reads.
void WriteSupportSeeds()
{
    // mkdtemp replaces the six X in the string itself, which is why it gets the writable data and
    // why the folder's path is taken from the string only afterwards. If no folder can be made,
    // the function ends here.
    std::string pattern = (fs::temp_directory_path() / "sorvik-seeds-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return;
    const fs::path folder(pattern);
    // The stream is a temporary that closes at the end of its statement, so the file is complete
    // on disk before its path goes to the zip.
    const auto file = [&](const char* name, const std::string& text)
    {
        std::ofstream(folder / name, std::ios::binary) << text;
        return CString((folder / name).c_str());
    };
    CSupportZip zip((folder / "Fan-support.zip").c_str());
    // The order counts: "&&" runs the steps from left to right, so the first Fan.hcc is added
    // before the second text replaces the file under the same name. The byte string is given its
    // length of 4, since it would otherwise end at its zero byte. A failed step stops the rest and
    // leaves no seed.
    const bool made =
        zip.Add(file("Fan.log", "2024-01-02 03:04:05\tThe document '/w//Fan' was opened.\n"),
                false) &&
        zip.Add(file("support.csi", std::string("\x1d\x4b\x00\x7f", 4)), false) &&
        zip.Add(file("Fan.hcc", "Sorvik Project File "), true) &&
        zip.Add(file("Fan.hcc", "Sorvik Project File 2"), true);
    if (made)
    {
        std::ifstream in(folder / "Fan-support.zip", std::ios::binary);
        Put("support_zip", "package.zip", Bytes(std::istreambuf_iterator<char>(in), {}));
    }
    fs::remove_all(folder);

    // Shows the ways a value may be written: in double quotes, in single quotes and bare, with a
    // comment line at the end that is not a setting.
    PutText("system_texts", "os-release",
            "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n"
            "VERSION_ID=\"12\"\nVERSION='12 (bookworm)'\nID=debian\n# comment\n");
    // A blank in a mount path is written as the octal escape \040 in this table, so the second
    // path stands for "/mnt/My Disk". The other lines mix disk, network, optical and virtual file
    // systems.
    PutText("system_texts", "mounts",
            "overlay / overlay rw,relatime 0 0\nproc /proc proc rw 0 0\n"
            "/dev/sda1 /mnt/My\\040Disk ext4 rw 0 0\nserver:/x /net nfs4 rw 0 0\n"
            "/dev/sr0 /media/cd iso9660 ro 0 0\n");
}

void WriteHistorySeeds()
{
    // A project's history with a block's and a fan's last-used sets.
    CDocHistory history;
    // Reset comes first so that the sets are put into a history that has already been started; a
    // reset afterwards could drop them again.
    history.Reset(TPoint3D{0.3, 0.2, 0.1});
    for (const int kind : {PROPS_SBL, PROPS_FAN})
    {
        const ObjRefHolder<CModelProps> props(CreateModelProps(kind));
        history.SetProps(kind, props.Get());
    }
    PutObject("class_CDocHistory", &history);
}

void WriteClipboardSeeds()
{
    // A copied subtree with the empty path a copy writes, and one naming a group to paste into.
    const ObjRefHolder<CGroupObj> tree = MakeTree();
    // Both seeds come from one tree, so they differ only in the path, and a difference in how they
    // are read must come from that.
    Put("node_clipboard", "copy", WriteNodeToClipboard(tree.Get(), CString()));
    Put("node_clipboard", "with_path", WriteNodeToClipboard(tree.Get(), "/Interior/Rack"));
}

/// A zone with lines on two axes and its own settings, inside a group that has a grid of its
/// own, the kind of heat-transfer zones.
ObjRefHolder<CGroupObj> MakeZones()
{
    ObjRefHolder<CGroupObj> outer(new CGroupObj);
    outer->SetName("Zones");
    ObjRefHolder<CGroupObj> zone(new CGroupObj);
    zone->SetName("Fine");
    // The grid is made by the factory that main registers, which is what makes the unchecked cast
    // to CObjectGrid hold. With another factory this cast would have to change. A null result
    // leaves the zone without a grid.
    if (auto* grid = static_cast<CObjectGrid*>(CreateObjectGrid(zone.Get(), GRID_ZONE)))
    {
        grid->SetGridSize({0.01, 0.02, 0.005});
        grid->SetBounds(TBox3D({-0.1, -0.1, 0}, {0.2, 0.3, 0.05}));
        // The lines lie within the bounds set above: 0.025 and 0.05 in -0.1 to 0.2, and 0.01 in 0
        // to 0.05. The middle axis gets none, so the seed also has an axis without added lines.
        grid->GetAxis(0).AddLine(0.025);
        grid->GetAxis(0).AddLine(0.05);
        grid->GetAxis(2).AddLine(0.01);
    }
    ObjRefHolder<CCompObj> block = CreateComponent(PROPS_SBL, GEOM_BOX);
    if (block)
        zone->AddChild(block.Get());
    outer->AddChild(zone.Get());
    // The result is not needed, as the group itself holds the grid made for it. The zone was added
    // before this, so the outer grid is made for a group that already has a child.
    CreateObjectGrid(outer.Get(), GRID_ZONE_HTC);
    return outer;
}

void WriteGridSeeds()
{
    // Like PutObject but for one target and without the JSON twin; a failed store leaves no file
    // here either.
    const auto put = [](const std::string& name, const CObject* object)
    {
        const Bytes bytes = Store([&](CArchive& ar) { ar.WriteObject(object); });
        if (!bytes.empty())
            Put("object_grid", name, bytes);
    };
    put("zones", MakeZones().Get());
    const ObjRefHolder<CGridGenSettings> settings(new CGridGenSettings(true));
    put("gen_settings", settings.Get());
    const ObjRefHolder<CGridInsSettings> insert(new CGridInsSettings);
    put("ins_settings", insert.Get());
    const ObjRefHolder<CGridPersistentData> persistent(new CGridPersistentData);
    put("persistent_data", persistent.Get());
    const ObjRefHolder<CGridUiPersistentData> gridUi(new CGridUiPersistentData);
    gridUi->m_nSelectedAxis = 1;
    gridUi->m_nSelectedIndex = 4;
    gridUi->m_pInsSettings.Assign(new CGridInsSettings(2, 3, 1.2));
    put("grid_ui_record", gridUi.Get());

    // Damaged forms that once left objects behind when they were refused. A group's own grid,
    // stored whole, that names the group inside it as its owner:
    const ObjRefHolder<CGroupObj> outer(new CGroupObj);
    const ObjRefHolder<CGroupObj> inner(new CGroupObj);
    outer->AddChild(inner.Get());
    if (IObjectGrid* grid = CreateObjectGrid(outer.Get(), GRID_ZONE))
    {
        // The wrong owner is set only for the time of storing. It is put back straight after, so
        // that the two groups are taken apart with the links they were made with.
        grid->SetOwner(inner.Get());
        put("refused_grid_of_another_group", outer.Get());
        grid->SetOwner(outer.Get());
    }
    // A zone whose second axis says it is the third (the class of axes has index 6 there).
    const ObjRefHolder<CGroupObj> zone(new CGroupObj);
    if (auto* grid = static_cast<CObjectGrid*>(CreateObjectGrid(zone.Get(), GRID_ZONE)))
        grid->GetAxis(0).AddLine(0.5);
    Bytes bytes = Store([&](CArchive& ar) { ar.WriteObject(zone.Get()); });
    // The search pattern is the class reference of the axes, 0x8006 with the low byte first, then
    // the axis number 1 in four bytes. The index 6 depends on how many classes the archive has met
    // before, so a new class stored earlier changes the pattern.
    const Bytes secondAxis = {0x06, 0x80, 0x01, 0x00, 0x00, 0x00};
    const auto at = std::search(bytes.begin(), bytes.end(), secondAxis.begin(), secondAxis.end());
    // If the stored form has changed and the pattern is not found, the seed is left out instead of
    // being written undamaged under a name that promises a refusal.
    if (at != bytes.end())
    {
        // The third byte is the low byte of the axis number: 1 becomes 2, and nothing else in the
        // file changes.
        at[2] = 0x02;
        Put("object_grid", "refused_axis_in_the_wrong_place", bytes);
    }
}

/// New projects saved by the document: the defaults alone, and with zones and a component in
/// the model and a loose component among the project objects.
void WriteProjectSeeds()
{
    // The process number keeps two runs at the same time from writing to the same file.
    const fs::path path =
        fs::temp_directory_path() / ("sorvik-fuzz-seeds-" + std::to_string(::getpid()) + ".hcc");
    const auto put = [&](const std::string& name, CSorvikDoc& doc)
    {
        if (!doc.WriteToFile(path.c_str()))
        {
            std::fprintf(stderr, "skipped project %s\n", name.c_str());
            return;
        }
        // The document can only save to a path, so the seed takes the way over a temporary file,
        // which is read whole and then removed for the next project to use the name.
        std::ifstream in(path, std::ios::binary);
        Put("project_file", name, Bytes(std::istreambuf_iterator<char>(in), {}));
        fs::remove(path);
    };
    CSorvikDoc empty;
    // Has to run before the document is saved, and in the second project before its roots are
    // asked for, since the zones and the tree are added below the interior that it sets up.
    empty.InitNewDocument();
    put("new", empty);

    CSorvikDoc doc;
    doc.InitNewDocument();
    doc.GetPackageRoot()->GetInterior()->AddChild(MakeZones().Get());
    doc.GetPackageRoot()->GetInterior()->AddChild(MakeTree().Get());
    ObjRefHolder<CCompObj> loose = CreateComponent(PROPS_HS3, GEOM_BOX);
    if (loose)
        doc.GetComponentsRoot()->AddChild(loose.Get());
    put("model", doc);
}

// Plot files of the shared writer: small and rich, of one and three steps, and old versions.
void WritePlotFileSeeds()
{
    PutText("plot_file", "small", CPlotFileWriter::Encode(plotfile_test::SmallModel()));
    PutText("plot_file", "rich_one_step", CPlotFileWriter::Encode(plotfile_test::RichModel(1)));
    PutText("plot_file", "rich_three_steps", CPlotFileWriter::Encode(plotfile_test::RichModel(3)));
    // The older versions get two steps each, a number the two current files above do not have.
    for (const int version : {4, 6, 12})
    {
        const TPlotFileModel model = plotfile_test::RichModelOfVersion(version, 2);
        PutText("plot_file", "version_" + std::to_string(version), CPlotFileWriter::Encode(model));
    }
}

// Configuration files the viewer's document writes: of a result just opened, without views,
// and of a result with every part changed and both views' cameras.
class CSeedCamera : public IPlotViewHistory
{
public:
    // Stands in for a view of the viewer, so that a configuration can be written without a window.
    // The flag selects the kind of view whose state it gives.
    explicit CSeedCamera(bool scene) : m_scene(scene) {}
    std::unique_ptr<CObject> CreateViewSnapshot() const override
    {
        // The caller gets a new state each time and owns it. The zooms differ, 2.5 for the scene
        // and 3.0 for the section, so the two cameras can be told apart in the file.
        if (m_scene)
        {
            auto state = std::make_unique<C3DViewState>();
            state->m_zoom = 2.5;
            return state;
        }
        auto state = std::make_unique<CSectViewState>();
        state->m_zoom = 3.0;
        return state;
    }
    // Nothing is restored or stepped through here: the writer only asks for snapshots, and these
    // three are there because the interface demands them.
    void ApplyViewSnapshot(const CObject*) override {}
    void OnPreviousView() override {}
    void OnNextView() override {}

private:
    bool m_scene;
};

void WriteConfigurationSeeds()
{
    SetCurrentStringTable("quenvale");
    const fs::path folder = fs::temp_directory_path() / ("seeds-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string plot = (folder / "result.plt").string();
    std::string cause;
    CPlot3DDoc doc;
    doc.SetComponentDataFactory([] { return nullptr; });
    // The plot file must exist before the document can open it, and "||" sees to that: opening is
    // tried only after the write succeeded. The printed cause is filled by the write, not by the
    // opening.
    if (!CPlotFileWriter::Write(plot, plotfile_test::RichModel(1), cause) ||
        !doc.OpenDocumentFile(plot.c_str()))
    {
        std::fprintf(stderr, "skipped configurations: %s\n", cause.c_str());
        return;
    }
    // The name serves twice, for the scratch file and for the seed. A configuration that cannot be
    // written is passed over.
    const auto put = [&](const char* name)
    {
        const fs::path path = folder / name;
        if (!doc.GetConfigurationPart().WriteConfigurationFile(path.string().c_str()))
            return;
        std::ifstream in(path, std::ios::binary);
        Put("configuration_file", name, Bytes(std::istreambuf_iterator<char>(in), {}));
    };
    // Has to stay before the changes below, as it is meant to show a document that was opened and
    // not touched.
    put("opened");
    CSeedCamera scene(true);
    CSeedCamera section(false);
    CModelViewSettings settings;
    doc.SetModelViewSettings(&settings);
    // The document gets plain pointers to the two cameras and, above, to the settings, all of them
    // local to this function. They are taken back before the end.
    doc.GetHistoryPart().SetViewHistory(1, &scene);
    doc.GetHistoryPart().SetViewHistory(2, &section);
    (void)doc.GetSectionPart().CreateSection("Cut", true, nullptr, nullptr);
    const TPoint3D seed{0.5, 1.0, 1.0};
    (void)doc.CreateStreamline(nullptr, nullptr, nullptr, false, &seed, false);
    (void)doc.CreateXyPlot(nullptr, nullptr, true);
    (void)doc.AddXyPlotPoint(nullptr, nullptr, -1, false);
    (void)doc.GetSectionPart().CreateProbe({0.25, 1, 1}, nullptr, false);
    (void)doc.AddMarkUpLabel({40, 30}, CObjManLabel::kEllipse);
    (void)doc.AddTable(std::make_unique<CObjManTable>(doc.GetTables()));
    // The range is drawn in by 1 at each end, so a field from 20 to 80 would get 21 to 79 and no
    // longer match its domain. Without a variable of that name the step is left out.
    if (CSVarDescriptor* t = doc.FindScalarVariable("T"))
        doc.GetVariablePart().SetVariablePaletteRange(t, t->m_domainMin + 1, t->m_domainMax - 1);
    (void)doc.ToggleObjectHidden(doc.GetComponentsRoot()->BeginLeaves().GetLeaf());
    put("every_part");
    // The cameras and the settings were declared after the document and so are destroyed before
    // it. Without these three calls it would go into its destructor with pointers to objects that
    // are gone.
    doc.GetHistoryPart().SetViewHistory(1, nullptr);
    doc.GetHistoryPart().SetViewHistory(2, nullptr);
    doc.SetModelViewSettings(nullptr);
    fs::remove_all(folder);
}

// Little-endian words for the pictures built by hand.
void Append(Bytes& bytes, std::uint32_t value, int count)
{
    // The lowest byte goes first: the value 0x1234 with a count of 2 gives 0x34, then 0x12.
    for (int i = 0; i < count; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A bitmap file of `bits` a pixel with a 40-byte header, the given masks or colour table, and
// rows as stored.
Bytes HandBitmap(int width, int height, int bits, std::uint32_t compression,
                 const std::vector<std::uint32_t>& extra, const Bytes& rows)
{
    Bytes file{'B', 'M'};
    // The pixels begin after the 14-byte file header, the 40-byte info header and four bytes for
    // each mask or colour. With three colours that is 66, and with four bytes of rows the file
    // size written next is 70.
    const std::uint32_t offset = 14 + 40 + 4 * static_cast<std::uint32_t>(extra.size());
    Append(file, offset + static_cast<std::uint32_t>(rows.size()), 4);
    Append(file, 0, 4);
    Append(file, offset, 4);
    // The height passes through an unsigned type unchanged in its bits, so -1 is stored as a
    // negative number, which in this format means rows from top to bottom.
    for (const std::uint32_t v :
         {40u, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)})
        Append(file, v, 4);
    Append(file, 1, 2);
    Append(file, static_cast<std::uint32_t>(bits), 2);
    Append(file, compression, 4);
    Append(file, static_cast<std::uint32_t>(rows.size()), 4);
    Append(file, 0, 16);
    for (const std::uint32_t v : extra)
        Append(file, v, 4);
    // The rows are taken as they are. The caller has to pad each one to a multiple of four bytes,
    // as the format asks.
    file.insert(file.end(), rows.begin(), rows.end());
    return file;
}

/// Bitmap files of our own writer: every depth it writes, odd widths, a short colour table.
void WriteDibSeeds()
{
    // The widths are chosen so that most rows need padding: 5 pixels of 24 bits take 15 bytes and
    // are stored as 16. A colour count of 0 leaves the number to Create; the short table asks for
    // 12.
    const struct
    {
        const char* name;
        int width, height, bits, colours;
    } bitmaps[] = {{"dib24_odd_width.bmp", 5, 3, 24, 0},
                   {"dib8.bmp", 7, 2, 8, 0},
                   {"dib8_short_table.bmp", 3, 3, 8, 12},
                   {"dib4.bmp", 5, 2, 4, 0},
                   {"dib1.bmp", 9, 2, 1, 0},
                   {"dib32.bmp", 3, 2, 32, 0},
                   {"dib16.bmp", 3, 1, 16, 0}};
    for (const auto& b : bitmaps)
    {
        TDIBMem dib;
        if (!dib.Create(b.width, b.height, b.bits, b.colours))
            continue;
        const TWinDIBInfo& info = dib.GetInfo();
        for (int i = 0; i < info.colours; ++i)
        {
            // Products above 255 wrap round in the cast, so the colours vary over the whole table:
            // entry 255 gives 255 x 7 = 1785, stored as 249.
            const std::uint8_t quad[4] = {static_cast<std::uint8_t>(i * 7),
                                          static_cast<std::uint8_t>(255 - i),
                                          static_cast<std::uint8_t>(i * 13), 0};
            info.SetColors(i, 1, quad);
        }
        auto* bits = static_cast<std::uint8_t*>(info.bits);
        // Runs over whole strides, so the padding is filled as well and has known contents. With a
        // colour table each byte is kept below the number of colours: with 12 colours byte 3 gets
        // 15 % 12 = 3, so no 8-bit pixel points past the short table.
        for (int k = 0; k < info.stride * info.height; ++k)
            bits[k] = static_cast<std::uint8_t>(info.colours ? (k * 5) % info.colours : k * 29);
        const std::string written = DibFileBytes(dib);
        Put("dib_file", b.name, Bytes(written.begin(), written.end()));
    }
}

void WriteTextureSeeds()
{
    // The first byte tells the image kinds apart: 0 for bitmaps, 1 for TGA and 2 for PNM. The
    // picture file follows unchanged.
    auto withKind = [](std::uint8_t kind, const Bytes& bytes)
    {
        Bytes input{kind};
        input.insert(input.end(), bytes.begin(), bytes.end());
        return input;
    };
    TDibImage picture;
    picture.Allocate(3, 2);
    for (std::size_t i = 0; i < picture.bits.size(); ++i)
        picture.bits[i] = static_cast<std::uint8_t>(i * 37);
    const std::string written = WriteBmp24(picture);
    const Bytes bmp24(written.begin(), written.end());
    Put("image_file", "bmp24", withKind(0, bmp24));
    // Three index bytes and one of padding. The colours are stored low byte first, which is blue,
    // so 0xFF0000 is red, and the indices 2, 0, 1 give blue, red and green.
    Put("image_file", "bmp8",
        withKind(0, HandBitmap(3, -1, 8, 0, {0xFF0000, 0x00FF00, 0x0000FF}, {2, 0, 1, 0})));
    // Two pixels share a byte, the left one in the high half: 0x10 0x10 gives 1, 0, 1 and one
    // unused half, for a width of 3.
    Put("image_file", "bmp4",
        withKind(0, HandBitmap(3, 1, 4, 0, {0, 0xFFFFFF}, {0x10, 0x10, 0, 0})));
    // Nine pixels need a second byte for the last one: 0xA0 0x80 reads as 1 0 1 0 0 0 0 0 and then
    // 1, with the highest bit on the left.
    Put("image_file", "bmp1",
        withKind(0, HandBitmap(9, 1, 1, 0, {0, 0xFFFFFF}, {0xA0, 0x80, 0, 0})));
    // The masks put red in the top byte. The first pixel reads as 0xFF000080, which is full red,
    // and the second as 0x00FF0080, full green; the 0x80 lies outside all three masks and must
    // have no effect.
    Put("image_file", "bmp32_bitfields",
        withKind(0, HandBitmap(2, 1, 32, 3, {0xFF000000, 0x00FF0000, 0x0000FF00},
                               {0x80, 0, 0, 0xFF, 0x80, 0, 0xFF, 0})));
    // Two bytes a pixel, low byte first: 0x07E0 fills the green mask and 0xF800 the red one, so
    // the picture is a green and a red pixel.
    Put("image_file", "bmp16_565",
        withKind(0, HandBitmap(2, 1, 16, 3, {0xF800, 0x07E0, 0x001F}, {0xE0, 0x07, 0x00, 0xF8})));
    // The pixel bytes are given with their length of 6, because a plain string would end at the
    // first zero byte. They are a red and a blue pixel.
    const std::string pnm =
        std::string("P6\n2 1\n255\n") + std::string("\xFF\x00\x00\x00\x00\xFF", 6);
    Put("image_file", "pnm", withKind(2, Bytes(pnm.begin(), pnm.end())));
    // An uncompressed true-colour TGA of 2 x 1.
    Bytes tga{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 24, 0, 255, 0, 0, 0, 0, 255};
    // Eighteen header bytes, then two pixels stored with blue first, so these are a blue and a red
    // one.
    Put("image_file", "tga", withKind(1, tga));

    // A library with a folder and two textures, and the same with 8-bit and 32-bit pictures.
    CTexturesLibsContainer container(nullptr, nullptr);
    const fs::path scratch =
        fs::temp_directory_path() / ("fuzz_seeds_" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    std::unique_ptr<CTexturesLib> library(CTexturesLib::CreateNew(&container, "Seed"));
    CTexturesFolder* const folder = library->NewFolder(library.get(), "Wood");
    const fs::path oak = scratch / "Oak.bmp";
    // The temporary stream closes with this statement, so the bitmap is complete before
    // ImportImage opens it.
    std::ofstream(oak, std::ios::binary) << written;
    library->ImportImage(folder, oak.c_str());
    // The same picture a second time, now directly in the library, so that the seed has a texture
    // in a folder and one beside it. This one also gets a mapping of its own.
    CTexture* const tile = library->ImportImage(library.get(), oak.c_str());
    (void)library->SetTextureMapping(tile, false, 2.5);
    CMemFile file;
    if (library->WriteTo(file))
    {
        const std::uint8_t* first = file.GetBufferPtr();
        Put("textures_library", "two_textures", Bytes(first, first + file.GetLength()));
    }
    fs::remove_all(scratch);
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: fuzz_seeds <corpus folder>\n");
        return 2;
    }
    g_corpus = argv[1];
    // As the program registers it at start-up: groups make and read their grids through it.
    CObjectGridFactory grids;
    // Declared after the factory, so it is withdrawn before the factory is destroyed. It must be
    // in place before the first writer runs, since the model, grid and project seeds all make
    // groups.
    const TScopedRegistration<IObjectGridFactory> registration(grids);
    WriteModelSeeds();
    WriteLibrarySeeds();
    WriteBoundarySeeds();
    WriteHeatSinkSeeds();
    WriteImportedBodySeeds();
    WriteRackSeeds();
    WriteCoolingEquipmentSeeds();
    WriteParametricKindSeeds();
    WritePcbSeeds();
    WriteOldPcbSeeds();
    WritePcbLayoutSeeds();
    WritePackageSeeds();
    WriteUnitsSeeds();
    WriteExpressionSeeds();
    WriteProfileSeeds();
    WriteHeaderSeeds();
    WritePowerSeeds();
    WriteStudySeeds();
    WriteSupportSeeds();
    WriteHistorySeeds();
    WriteClipboardSeeds();
    WriteGridSeeds();
    WriteProjectSeeds();
    WritePlotFileSeeds();
    WriteTextureSeeds();
    WriteDibSeeds();
    WriteBatchQueueSeeds();
    // Stays last: it changes the current string table and does not set it back, so writers placed
    // after it would run with other texts.
    WriteConfigurationSeeds();
    std::printf("%d seeds written\n", g_written);
    return 0;
}
