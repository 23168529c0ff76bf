// Tests of the rows each kind of model object adds to the project report: the property sets of
// components, the parametric layouts and the data-centre equipment, read back from the HTML
// file by a real HTML parser, from the XML file by an XML parser and from the rich text of
// the same objects.
#include "reports/CProjectReportWriter.h"

#include "platform/RtfText.h"
#include "reports/CProjReportElementsInfo.h"
#include "reports/CReportWriterRtf.h"
#include "reports/ComponentSections.h"

#include "objects/datacenter/CCRAC.h"
#include "objects/datacenter/CCRACLayout.h"
#include "objects/datacenter/CCoolDevice.h"
#include "objects/datacenter/CRack.h"
#include "objects/datacenter/CRackLayout.h"
#include "objects/datacenter/CTile.h"
#include "objects/datacenter/CTileLayout.h"
#include "objects/packages/CChipObj.h"
#include "objects/parametric/CBlowerObj.h"
#include "objects/parametric/CCompArrayObj.h"
#include "objects/parametric/CCrossflowFanObj.h"
#include "objects/parametric/CFanHubShroudObj.h"
#include "objects/parametric/CHeatSinkPinsObj.h"
#include "objects/parametric/CHollowBoxObj.h"
#include "objects/parametric/CLedObj.h"
#include "objects/parametric/CObjArrayObj.h"
#include "objects/parametric/CRadialHeatSinkObj.h"

#include "check/CPreprocModelData.h"
#include "document/CGlobalSettings.h"
#include "document/CProjectSettings.h"
#include "document/CSorvikDoc.h"
#include "grid/CObjectGridFactory.h"
#include "model/props/CProps_FAN.h"
#include "model/props/CProps_MPO.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "foundation/CPieceLinearFunc.h"
#include "foundation/CUnitsTable.h"

#include "platform/CStringTable.h"

#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using Lines = std::vector<std::string>;

/// The rows of a report file as a parser reads them: "#title" for a section or table title,
/// "name=value" for a property row, "|cell|cell" for a table row of the HTML file. Table
/// cells of the XML file are left out, so that both files give the same lines otherwise.
Lines ParsedRows(const TempFolder& scratch, const std::string& file, bool xml)
{
    const std::string script = scratch / "rows.py";
    const std::string out = scratch / "rows.txt";
    WriteTextFile(script,
                  "import re, sys, lxml.etree\n"
                  "xml = sys.argv[3] == 'xml'\n"
                  "if xml:\n"
                  "    tree = lxml.etree.parse(sys.argv[1])\n"
                  "else:\n"
                  "    tree = lxml.etree.parse(sys.argv[1], "
                  "lxml.etree.HTMLParser(recover=False))\n"
                  "out = open(sys.argv[2], 'w')\n"
                  "def text(e):\n"
                  "    return ''.join(e.itertext()).strip()\n"
                  "for e in tree.iter():\n"
                  "    if not isinstance(e.tag, str):\n"
                  "        continue\n"
                  "    if xml and e.tag == 'title':\n"
                  "        out.write('#' + text(e) + '\\n')\n"
                  "    elif xml and e.tag == 'property':\n"
                  "        group = e.getparent()\n"
                  "        if group.tag == 'group' and group.find('title') is None:\n"
                  "            continue\n"
                  "        values = [text(v) for v in e.findall('value')]\n"
                  "        out.write(text(e.find('name')) + '=' + ','.join(values) + '\\n')\n"
                  "    elif not xml and e.tag == 'h3':\n"
                  "        out.write('#' + text(e) + '\\n')\n"
                  "    elif not xml and e.tag == 'p':\n"
                  "        name = (e.text or '').split(' : ')[0]\n"
                  "        if name.endswith(' ('):\n"
                  "            name = name[:-2]\n"
                  "        values = [text(v) for v in e.findall(\"span[@class='value']\")]\n"
                  "        if not values:\n"
                  "            continue\n"
                  "        values = [v[1:-1] if v.startswith('\"') and v.endswith('\"') else v\n"
                  "                  for v in values]\n"
                  "        out.write(name.strip() + '=' + ','.join(values) + '\\n')\n"
                  "    elif not xml and e.tag == 'tr':\n"
                  "        cells = [text(c) for c in e.findall('td')]\n"
                  "        if cells and cells[0] == '#':\n"
                  "            cells = [re.sub(r' \\([^)]*\\)$', '', c) for c in cells]\n"
                  "        out.write('|' + '|'.join(cells[1:]) + '\\n')\n");
    const std::string command =
        "/usr/bin/python3 " + script + " " + file + " " + out + " " + (xml ? "xml" : "html");
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    Lines lines;
    std::istringstream in(ReadTextFile(out));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

/// Whether the line is the title of one of the report's collapsible sections (a table row of
/// the HTML file, a title of the XML file).
bool IsFoldingTitle(const std::string& line)
{
    for (const char* title :
         {"Enclosure Objects", "Global Settings", "Grid", "Interior Objects", "Solver Settings",
          "Summary", "Units Table", "Model Statistics", "3D Screenshot", "Section Screenshot"})
        if (line.size() > 1 && (line[0] == '#' || line[0] == '|') && line.substr(1) == title)
            return true;
    return false;
}

/// The lines of each object, by the object's name (its path below the package), from its
/// "Object Name" row up to the next object's; the placement rows are left out.
std::map<std::string, Lines> RowsByObject(const Lines& lines)
{
    std::map<std::string, Lines> objects;
    Lines* current = nullptr;
    const std::string nameRow = "Object Name=";
    for (const std::string& line : lines)
    {
        if (line.rfind(nameRow, 0) == 0)
        {
            current = &objects[line.substr(nameRow.size())];
            continue;
        }
        if (line == "#Component Object" || line == "#Parametric Object" ||
            line == "#Assembly Object" || IsFoldingTitle(line))
        {
            current = nullptr;
            continue;
        }
        if (!current)
            continue;
        for (const char* placement : {"Object Type=", "Object Position=", "Object Rotations=",
                                      "Bounding Box Min=", "Bounding Box Max=", "Object Size="})
            if (line.rfind(placement, 0) == 0)
                goto next;
        current->push_back(line);
    next:;
    }
    return objects;
}

/// The row names (the part before "=") of `lines`, titles and table rows as they stand.
Lines Names(const Lines& lines)
{
    Lines names;
    for (const std::string& line : lines)
        names.push_back(line.substr(0, line.find('=')));
    return names;
}

class ObjectReportRowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetCurrentStringTable("sorvik");
        m_doc.InitNewDocument();
        CGlobalSettings* settings = m_doc.GetGlobalSettingsObject();
        settings->bEnableHeatTransfer = 1;
        settings->bEnableRadiation = 1;
        settings->nRadiationModel = 1;
        settings->bSolarEnabled = 0;
        m_doc.GetProjectSettings()->GetReportSettings()->m_bIncludeAll = true;
    }

    template <class T> T* Add(const ObjRefHolder<T>& node, const char* name)
    {
        node->SetName(name);
        m_doc.GetPackageRoot()->GetInterior()->AddChild(node.Get());
        return node.Get();
    }
    template <class T> T* AddParametric(const char* name)
    {
        ObjRefHolder<T> object(new T);
        object->SetDefaults(&m_doc);
        return Add(object, name);
    }

    /// The rows of every object of the report in `kind` (0 HTML, 1 XML).
    std::map<std::string, Lines> Report(int kind)
    {
        const std::string path = m_folder / (kind == 0 ? "report.htm" : "report.xml");
        EXPECT_TRUE(m_writer.WriteProjectReport(m_doc, path.c_str(), kind));
        return RowsByObject(ParsedRows(m_folder, path, kind == 1));
    }

    CObjectGridFactory m_gridFactory;
    TScopedRegistration<IObjectGridFactory> m_grids{m_gridFactory};
    CPreprocModelDataFactory m_preprocFactory;
    TScopedRegistration<const IPreprocModelDataFactory> m_preproc{m_preprocFactory};
    CSorvikDoc m_doc;
    CProjectReportWriter m_writer;
    TempFolder m_folder{"object-report-rows"};
};

/// The lines of `lines` from the first that starts with `first`, `count` of them.
Lines Slice(const Lines& lines, const std::string& first, std::size_t count)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(first, 0) == 0)
            return Lines(lines.begin() + static_cast<std::ptrdiff_t>(i),
                         lines.begin() +
                             static_cast<std::ptrdiff_t>(std::min(i + count, lines.size())));
    return {};
}

ObjRefHolder<CPieceLinearFunc> Table(std::initializer_list<CPieceLinearFunc::TPoint> points)
{
    Array<CPieceLinearFunc::TPoint> array;
    for (const auto& point : points)
        array.Add(point);
    return ObjRefHolder<CPieceLinearFunc>(new CPieceLinearFunc(std::move(array)));
}

// Every kind in one model: each object's rows as the report writes them, the HTML file and
// the XML file agreeing row for row outside the tables.
TEST_F(ObjectReportRowsTest, EveryKindWritesItsRows)
{
    AddParametric<CBlowerObj>("Blower");
    AddParametric<CCrossflowFanObj>("Crossflow");
    AddParametric<CFanHubShroudObj>("Axial");
    AddParametric<CCompArrayObj>("Array");
    AddParametric<CHollowBoxObj>("Box");
    AddParametric<CHeatSinkPinsObj>("Pins");
    AddParametric<CRadialHeatSinkObj>("Radial");
    AddParametric<CLedObj>("Led");
    {
        ObjRefHolder<CChipObj> package(new CChipObj(0));
        package->SetDefaults(&m_doc);
        Add(package, "Package");
        ObjRefHolder<CChipObj> bga(new CChipObj(2));
        bga->SetDefaults(&m_doc);
        Add(bga, "Bga");
    }
    AddParametric<CCRAC>("Crac");
    CRack* rack = AddParametric<CRack>("Rack");
    {
        CRackLayout* layout = rack->GetRackLayout();
        layout->Servers.RemoveAll();
        RackServer server;
        server.Type = RackServer::TYPE_SERVER;
        server.Height = 0.5;
        server.FlowRate = 0.25;
        server.HeatLoad = 1000.0;
        layout->Servers.Add(server);
        server.Type = RackServer::TYPE_BLANKING_PANEL;
        server.FlowRate = 0.0;
        server.HeatLoad = 0.0;
        layout->Servers.Add(server);
        server.Type = RackServer::TYPE_SERVER;
        server.FlowRate = 0.5;
        server.HeatLoad = 2500.0;
        layout->Servers.Add(server);
    }
    AddParametric<CCoolDevice>("Cooler");
    CTile* tile = AddParametric<CTile>("Tile");
    tile->GetTileLayout()->Damper = true;
    tile->GetTileLayout()->DamperPercentOpen = 40.0;
    CCompObj* fan = Add(CreateComponent(PROPS_FAN, 1), "Fan");
    fan->GetGeometry()->SetSize({0.1, 0.2, 0.0});
    {
        auto& values = static_cast<CProps_FAN*>(fan->GetProps())->Values();
        values.m_nFlowSpec = CProps_FANx::FLOW_INPUT_RATE;
        values.m_nFlowType = CProps_FANx::FLOW_SPEC_CURVE;
        values.m_flowDp.SetLoaded(true, 0.01, Table({{0.0, 0.02}, {50.0, 0.01}}).Get());
        values.m_flowDirection = {0.0, 0.0, -1.0};
    }
    CCompObj* constantCurve = Add(CreateComponent(PROPS_FAN, 1), "Constant Curve Fan");
    {
        auto& values = static_cast<CProps_FAN*>(constantCurve->GetProps())->Values();
        values.m_nFlowSpec = CProps_FANx::FLOW_INPUT_RATE;
        values.m_nFlowType = CProps_FANx::FLOW_SPEC_CURVE;
        values.m_flowDp.SetLoaded(false, 0.03, nullptr);
    }
    CCompObj* failed = Add(CreateComponent(PROPS_FAN, 1), "Failed Fan");
    static_cast<CProps_FAN*>(failed->GetProps())->Values().m_bFailed = 1;
    CCompObj* probe = Add(CreateComponent(PROPS_MPO, 1), "Probe");
    static_cast<CProps_MPO*>(probe->GetProps())->SetMonitoredVariables(5);
    Add(CreateComponent(PROPS_SBL, 1), "Block");
    Add(CreateComponent(PROPS_PLT, 1), "Plate");

    const std::map<std::string, Lines> html = Report(0);
    const std::map<std::string, Lines> xml = Report(1);

    // The rows of each kind by name, titles and table rows as '#' and '|' lines.
    const std::map<std::string, Lines> expectedNames = {
        {"/Interior/Probe", {"#Properties", "Temperature", "Pressure", "Velocity"}},
        {"/Interior/Failed Fan", {"#Properties", "Fan Failed", "Power"}},
        {"/Interior/Constant Curve Fan",
         {"#Properties", "Flow Rate", "Flow Rate", "Angular Velocity", "Slip Factor (%)",
          "Turbulence Level", "Flow Direction", "Power"}},
        {"/Interior/Fan",
         {"#Properties", "Flow Rate", "#Fan Curve", "|Pressure Drop|Flow Rate|Velocity",
          "|0|0.02|1", "|50|0.01|0.5", "Angular Velocity", "Slip Factor (%)", "Turbulence Level",
          "Flow Direction", "Power"}},
        {"/Interior/Led",
         {"#Properties", "Width", "Length", "Thickness", "Thermal Resistance", "Current", "Voltage",
          "Wall Plug Efficiency"}},
        {"/Interior/Tile",
         {"#Properties", "Tile Type", "Placement", "Percent Open", "Damper",
          "Damper Percent Open"}},
        // A new device has two points of sensible heat and return temperature.
        {"/Interior/Cooler",
         {"#Properties", "State", "Flow Rate", "Thermal Model", "Sensible Heat",
          "Return Temperature", "Sensible Heat", "Return Temperature", "Thermostatic Control"}},
    };
    for (const auto& [name, names] : expectedNames)
    {
        SCOPED_TRACE(name);
        ASSERT_EQ(html.count(name), 1u);
        Lines got = Names(html.at(name));
        // Table rows stand as they are; only their headings and values are compared.
        EXPECT_EQ(got, names);
    }

    // Values the model set, in the units of the report.
    const auto row = [&](const std::string& object, const std::string& line)
    {
        const Lines& lines = html.at(object);
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(row("/Interior/Probe", "Temperature=Yes"));
    EXPECT_TRUE(row("/Interior/Probe", "Pressure=No"));
    EXPECT_TRUE(row("/Interior/Probe", "Velocity=Yes"));
    EXPECT_TRUE(row("/Interior/Fan", "Flow Rate=Pressure Drop Dependent"));
    EXPECT_TRUE(row("/Interior/Fan", "Flow Direction=Backward (-z)"));
    EXPECT_TRUE(row("/Interior/Tile", "Damper=Yes"));
    EXPECT_TRUE(row("/Interior/Tile", "Tile Type=Perforated Tile"));

    // The rack's servers, a row each, and their totals.
    const Lines rackRows = html.at("/Interior/Rack");
    EXPECT_EQ(Slice(rackRows, "#Servers", 5),
              (Lines{"#Servers", "|Server Type|Height|Flow Rate|Heat Load", "|Server|500|0.25|1000",
                     "|Blanking Panel|500|0|0", "|Server|500|0.5|2500"}))
        << ::testing::PrintToString(rackRows);
    EXPECT_EQ(Slice(rackRows, "#Total", 3), (Lines{"#Total", "Flow Rate=0.75", "Heat Load=3500"}));

    // The CRAC lists its openings; the layouts their own sections.
    const Lines crac = Names(html.at("/Interior/Crac"));
    for (const char* heading :
         {"State", "Flow Rate", "Alpha", "Thermal Model", "#Inlets", "#Outlets"})
        EXPECT_NE(std::find(crac.begin(), crac.end(), heading), crac.end()) << heading;
    const struct
    {
        const char* object;
        Lines headings;
    } layouts[] = {
        {"/Interior/Blower", {"#Parameters", "#Properties"}},
        {"/Interior/Crossflow", {"#Parameters", "#Properties"}},
        {"/Interior/Axial", {"#Parameters", "#Properties"}},
        {"/Interior/Array", {"#Parameters", "Component Type", "Component Size", "#Properties"}},
        {"/Interior/Box", {"#Parameters", "Wall Type", "Size", "Wall Thickness", "#Properties"}},
        {"/Interior/Pins", {"Mass", "Volume", "#Base", "#Plate Fins/Pins", "#Options"}},
        {"/Interior/Radial",
         {"#Properties", "Number of Pins/Fins, Widthwise", "Heat Sink Height", "#Properties"}},
    };
    for (const auto& c : layouts)
    {
        SCOPED_TRACE(c.object);
        ASSERT_EQ(html.count(c.object), 1u);
        const Lines names = Names(html.at(c.object));
        auto at = names.begin();
        for (const std::string& heading : c.headings)
        {
            at = std::find(at, names.end(), heading);
            EXPECT_NE(at, names.end()) << heading << " in " << ::testing::PrintToString(names);
        }
    }

    // The XML file has the same rows outside the tables.
    for (const auto& [name, lines] : html)
    {
        SCOPED_TRACE(name);
        Lines outsideTables;
        for (const std::string& line : lines)
            if (line[0] != '|')
                outsideTables.push_back(line);
        ASSERT_EQ(xml.count(name), 1u);
        EXPECT_EQ(xml.at(name), outsideTables);
    }
}

// The switches of the document decide the rows: without heat transfer a solid block's section
// stays empty and a fan reports no power; in a steady run a time table is one row.
TEST_F(ObjectReportRowsTest, DocumentSwitchesDecideTheRows)
{
    CCompObj* fan = Add(CreateComponent(PROPS_FAN, 1), "Fan");
    static_cast<CProps_FAN*>(fan->GetProps())
        ->GetPower()
        .SetLoaded(true, 3.0, Table({{0.0, 1.0}, {10.0, 2.0}}).Get());
    Add(CreateComponent(PROPS_SBL, 1), "Block");
    {
        const std::map<std::string, Lines> html = Report(0);
        const Lines fanRows = html.at("/Interior/Fan");
        EXPECT_EQ(fanRows.back(), "Power=3");
        EXPECT_EQ(Names(html.at("/Interior/Block")).front(), "#Properties");
        EXPECT_GT(html.at("/Interior/Block").size(), 1u);
    }
    m_doc.GetGlobalSettingsObject()->bEnableHeatTransfer = 0;
    const std::map<std::string, Lines> html = Report(0);
    EXPECT_EQ(html.at("/Interior/Block"), Lines{"#Properties"});
    EXPECT_EQ(Names(html.at("/Interior/Fan")).back(), "Flow Direction");
}

// The rich text of the information page has the same rows as the report.
TEST_F(ObjectReportRowsTest, RichTextHasTheRowsOfTheReport)
{
    CCompObj* probe = Add(CreateComponent(PROPS_MPO, 1), "Probe");
    static_cast<CProps_MPO*>(probe->GetProps())->SetMonitoredVariables(5);
    CTile* tile = AddParametric<CTile>("Tile");
    (void)tile;
    CUnitsTable units;
    units.SetDefaults();
    CProjReportElementsInfo info;
    CReportWriterRtf writer(false);
    writer.Begin(&info, &units);
    WriteGroupChildren(&writer, m_doc.GetPackageRoot()->GetInterior(), 0, -1, nullptr, "", &m_doc,
                       false, false);
    writer.End();
    const std::string text = RtfToPlainText(writer.GetText()).str();
    for (const char* line : {"\tTemperature\tYes", "\tPressure\tNo", "\tVelocity\tYes",
                             "\tTile Type\tPerforated Tile", "\tPlacement\tFloor"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

} // namespace
