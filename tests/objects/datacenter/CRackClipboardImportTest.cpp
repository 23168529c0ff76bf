// Racks from clipboard text: sections, header rows, keywords in any case, empty cells and unit
// conversions, the lines that are refused, the row of racks built from the text, and the
// command that inserts it into a project.
#include "objects/datacenter/CRackClipboardImport.h"

#include "objects/datacenter/CRack.h"
#include "objects/datacenter/CRackLayout.h"

#include "tests/document/DocCommandTestSupport.h"

#include "document/CSorvikDoc.h"

#include "model/tree/CContainerObj.h"
#include "model/tree/CGroupObj.h"

#include "foundation/CommandIds.h"

#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// One inch in metres. The text gives lengths in inches and the racks hold metres, so a height of
// 78 is expected as 1.9812.
constexpr double kIn = 0.0254;

/// A line of cells, each ended with a tab, then CR LF.
std::string Row(std::initializer_list<const char*> cells)
{
    // The last cell gets its tab too: Row({"A", "B"}) is "A\tB\t" plus CR LF, two ended cells. A
    // row without that final tab is one cell short, which the refusal test relies on.
    std::string line;
    for (const char* cell : cells)
        line += std::string(cell) + "\t";
    return line + "\r\n";
}

std::string Racks(std::initializer_list<std::string> rows)
{
    std::string text = Row({"Racks"}) + Row({"Name", "H", "W", "D", "Flow", "T", "Cut"});
    for (const std::string& row : rows)
        text += row;
    return text + Row({"End of Racks"});
}

// Frames setup rows in the same way for the rack named in the second cell: two lines come before
// the first row and one after the last. With no rows it is still a complete section.
std::string SetupSection(const char* rack, std::initializer_list<std::string> rows)
{
    std::string text = Row({"SetupForRack", rack}) + Row({"Type", "U", "W", "dT", "CFM"});
    for (const std::string& row : rows)
        text += row;
    return text + Row({"End of SetupForRack"});
}

// Parses text that must be accepted. The place starts with a marker so that the check for "" shows
// Parse clears it, rather than leaving whatever the caller had there.
std::vector<TImportedRack> ParseOk(const std::string& text)
{
    std::vector<TImportedRack> racks;
    std::string place = "untouched";
    EXPECT_TRUE(CRackClipboardImport::Parse(text, racks, place));
    EXPECT_EQ(place, "");
    return racks;
}
} // namespace

// The row with an empty name is skipped even though its width cell holds a word instead of a
// number. The closing text has enough cells for a rack but no line end, so it must not become a
// third one.
TEST(CRackClipboardImportTest, RackRowsWithUnitsAndEmptyCells)
{
    const auto racks = ParseOk(
        Row({"Some title"}) +
        Racks({Row({"R1", "78", "24", "42", "front-rear", "80", "100"}),
               Row({"", "skipped", "", "", "", "", ""}),
               Row({"R2", "80", "23", "40", "Rear-Front", "", ""})}) +
        "text after the last line end is no line\tR3\t1\t1\t1\tx\t\t\t");
    ASSERT_EQ(racks.size(), 2u);
    EXPECT_EQ(racks[0].name, "R1");
    EXPECT_DOUBLE_EQ(racks[0].height, 78 * kIn);
    EXPECT_DOUBLE_EQ(racks[0].width, 24 * kIn);
    EXPECT_DOUBLE_EQ(racks[0].depth, 42 * kIn);
    EXPECT_EQ(racks[0].flowConfig, 0x21);
    // A temperature loses the 32 degree offset before it is scaled: 80 °F is 26.67 °C, or about
    // 299.82 K.
    EXPECT_DOUBLE_EQ(racks[0].maxInletTemp, (80.0 - 32.0) * 5.0 / 9.0 + 273.15);
    EXPECT_DOUBLE_EQ(racks[0].cutoutArea, 100 * kIn * kIn);
    EXPECT_EQ(racks[1].flowConfig, 0x12);
    // Empty temperature and cutout cells leave defaults, so these are compared exactly and not as
    // converted values.
    EXPECT_EQ(racks[1].maxInletTemp, 297.0388888);
    EXPECT_EQ(racks[1].cutoutArea, 0.0);
    EXPECT_TRUE(racks[1].servers.empty());
}

TEST(CRackClipboardImportTest, FlowConfigurations)
{
    struct Case
    {
        const char* text;
        std::int32_t flags;
    };
    // Each side of the dash adds its own bits, in any case: "bottom" gives 0x08 and "top" as the
    // target 0x40, together 0x48. One unknown side adds nothing, so "rear-up" keeps 0x02 alone.
    // Text with no dash, or with neither side known, falls back to front to rear, 0x21. Front to
    // front sets only the inflow bit.
    for (const Case& test : {Case{"front-rear", 0x21}, Case{"rear-front", 0x12},
                             Case{"front-front", 0x01}, Case{"FRONT-TOP", 0x41},
                             Case{"bottom-top", 0x48}, Case{"top-bottom", 0x84},
                             Case{"front", 0x21}, Case{"sideways-up", 0x21},
                             Case{"rear-up", 0x02}, Case{"-top", 0x40}, Case{"", 0x21}})
    {
        SCOPED_TRACE(test.text);
        EXPECT_EQ(CRackClipboardImport::ParseFlowConfig(test.text), test.flags);
    }
}

// Keywords match in any case, but rack names must match exactly: the section for "b" must leave
// both "A" and "B" alone. The six rows for "B" then cover each way of giving or omitting air flow
// and temperature rise.
TEST(CRackClipboardImportTest, SetupRowsMakeTheServerList)
{
    const auto racks = ParseOk(
        Racks({Row({"A", "78", "24", "42", "front-rear", "", ""}),
               Row({"B", "78", "24", "42", "front-rear", "", ""})}) +
        SetupSection("b", {}) + // no rack of that exact name: ignored, and its header is no setup
        SetupSection("B", {Row({"Server", "2", "500", "", "100"}), Row({"server", "1", "300", "", ""}),
                    Row({"SERVER", "1", "300", "18", ""}), Row({"Open", "3", "9", "9", "9"}),
                    Row({"blanking PANEL", "1", "", "", ""}),
                    Row({"Whole Rack", "40", "1000", "0", ""})}));
    ASSERT_EQ(racks.size(), 2u);
    EXPECT_TRUE(racks[0].servers.empty());
    const std::vector<RackServer>& list = racks[1].servers;
    ASSERT_EQ(list.size(), 6u);
    // Air flow given: the rise follows from it.
    EXPECT_EQ(list[0].Type, RackServer::TYPE_SERVER);
    EXPECT_EQ(list[0].FlowGiven, 1);
    // One rack unit is 0.04445 m, so the 2 in the row becomes 0.0889 m.
    EXPECT_DOUBLE_EQ(list[0].Height, 2 * 0.04445);
    EXPECT_DOUBLE_EQ(list[0].FlowRate, 100 * 0.00471947);
    EXPECT_DOUBLE_EQ(list[0].TempRise, 500 / (100 * 0.00471947 * 1208.4));
    EXPECT_EQ(list[0].HeatLoad, 500.0);
    // Neither flow nor rise: the default rise and its flow.
    EXPECT_EQ(list[1].FlowGiven, 0);
    EXPECT_EQ(list[1].TempRise, 11.11111111111111);
    // The divisor is the default rise times 1208.4, the heat one cubic metre of air takes up per
    // kelvin: 11.111 × 1208.4 = 13426.67. For 300 W this gives about 0.0223 m³/s.
    EXPECT_DOUBLE_EQ(list[1].FlowRate, 300 / 13426.666666666664);
    // Rise in Fahrenheit degrees given: the flow follows from it.
    EXPECT_DOUBLE_EQ(list[2].TempRise, 10.0);
    // A rise is a difference, so it is only scaled by 5/9, with no 32 degree offset: 18 becomes 10
    // K and the flow about 0.0248 m³/s.
    EXPECT_DOUBLE_EQ(list[2].FlowRate, 300 / (10.0 * 1208.4));
    // Open and blanking entries take only their type and height.
    EXPECT_EQ(list[3].Type, RackServer::TYPE_OPEN);
    EXPECT_EQ(list[3].HeatLoad, 0.0);
    EXPECT_EQ(list[3].FlowRate, 0.0);
    EXPECT_EQ(list[3].TempRise, RackServer::kDefaultTempRise);
    EXPECT_EQ(list[4].Type, RackServer::TYPE_BLANKING_PANEL);
    EXPECT_DOUBLE_EQ(list[4].Height, 0.04445);
    // A rise of 0 gives no flow.
    EXPECT_EQ(list[5].Type, RackServer::TYPE_WHOLE_RACK);
    EXPECT_EQ(list[5].TempRise, 0.0);
    // The flow is otherwise the heat over the rise, so a rise of 0 has to be caught before the
    // division; 1000 W here must not end in an infinite flow.
    EXPECT_EQ(list[5].FlowRate, 0.0);
}

TEST(CRackClipboardImportTest, RefusesInvalidLines)
{
    struct Case
    {
        const char* title;
        std::string text;
        // Expected location suffix, in spreadsheet terms with lines counted from 1. It is empty
        // for the lines refused for their cell count.
        std::string place;
    };
    const std::string rack = Row({"A", "78", "24", "42", "front-rear", "", ""});
    const std::vector<Case> cases = {
        {"rack row copied without the trailing empty column",
         Racks({"A\t78\t24\t42\tfront-rear\t\t\r\n"}), ""},
        {"setup row of four cells", Racks({rack}) + SetupSection("A", {Row({"server", "1", "2", "3"})}),
         ""},
        {"unknown row type", Racks({rack}) + SetupSection("A", {Row({"server", "1", "", "", ""}),
                                                         Row({"shelf", "1", "", "", ""})}),
         " at cell A8"},
        {"a new setup before the end of the last one",
         Racks({rack}) + Row({"SetupForRack", "A"}) + Row({"header", "", "", "", ""}) +
             Row({"SetupForRack", "A", "", "", ""}),
         " at cell A7"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.title);
        std::vector<TImportedRack> racks;
        std::string place = "untouched";
        EXPECT_FALSE(CRackClipboardImport::Parse(test.text, racks, place));
        EXPECT_EQ(place, test.place);
    }
}

TEST(CRackClipboardImportTest, BuildsARowOfRacks)
{
    CGroupObj root;
    // A group already holds the default name under the root, so the imported one has to become
    // "Imported Racks-1".
    TDocWithObjects::Add(&root, new CGroupObj, CRackClipboardImport::kGroupName);
    // Two racks share the name "R" while only one setup section names it. The section goes to the
    // first of them, and the second is renamed when the objects are built.
    const std::string text =
        Racks({Row({"R", "78", "24", "42", "front-rear", "", "100"}),
               Row({"R", "78", "24", "42", "rear-front", "80", ""}),
               Row({"S", "70", "24", "40", "front-top", "", ""})}) +
        SetupSection("R", {Row({"server", "10", "500", "", "100"}), Row({"open", "2", "", "", ""})});
    CRackClipboardImport import;
    CString place;
    const ObjRefHolder<CGroupObj> group = import.ImportRacks(text.c_str(), &root, nullptr, place);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->GetName(), "Imported Racks-1");
    ASSERT_EQ(group->GetChildCount(), 3);
    const char* names[] = {"R", "R-1", "S"};
    // The first two racks are both 24 inches wide, so with the gap each step is 25 inches: x is 0,
    // 0.635 and 1.27 m. The third rack's narrower height does not matter to this.
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const auto* rack = dynamic_cast<const CRack*>(group->GetChild(i));
        ASSERT_NE(rack, nullptr);
        EXPECT_EQ(rack->GetName(), names[i]);
        // One inch apart along x.
        EXPECT_NEAR(rack->GetTransform().GetTranslation().x, i * 25 * kIn, 1e-12);
        EXPECT_EQ(rack->GetTransform().GetTranslation().y, 0.0);
        // The import has already built the parts; nothing in this test asks for a rebuild.
        EXPECT_GT(rack->GetGeneratedCount(), 0);
    }
    const CRackLayout& first = *static_cast<const CRack*>(group->GetChild(0))->GetRackLayout();
    // A cutout area above zero is what turns the cutout on; the second rack's empty cell leaves it
    // off.
    EXPECT_TRUE(first.CableCutout);
    EXPECT_DOUBLE_EQ(first.CutoutArea, 100 * kIn * kIn);
    ASSERT_EQ(first.Servers.GetCount(), 2);
    EXPECT_EQ(first.Servers[1].Type, RackServer::TYPE_OPEN);
    EXPECT_DOUBLE_EQ(first.Height, 78 * kIn);
    const CRackLayout& second = *static_cast<const CRack*>(group->GetChild(1))->GetRackLayout();
    EXPECT_FALSE(second.CableCutout);
    EXPECT_EQ(second.FlowConfig, 0x12);
    // A rack without setup rows has an empty list.
    EXPECT_EQ(second.Servers.GetCount(), 0);
    EXPECT_DOUBLE_EQ(second.MaxInletTemp, (80.0 - 32.0) * 5.0 / 9.0 + 273.15);

    // The same import object can be used again. A well-formed section without racks yields no
    // group, and with no offending line the place is empty.
    EXPECT_FALSE(import.ImportRacks(Racks({}).c_str(), &root, nullptr, place));
    EXPECT_EQ(place, "");
}

namespace
{
// Runs the command through a document with a headless window host, so that the clipboard and the
// message boxes can be set and read by the test.
class RackImportCommandTest : public CDocWithObjectsTestBase
{
protected:
    void SetUp() override { windows.Install(); }
    void TearDown() override { windows.Uninstall(); }

    CHeadlessHost windows;
    CRackClipboardImport import;
    // Declared after the import, so it is destroyed first, while the object it was made from still
    // exists.
    TScopedRegistration<IRackImport> registration{import};
};
} // namespace

TEST_F(RackImportCommandTest, InsertsTheRacksOrRefusesTheText)
{
    CContainerObj* objects = doc.GetComponentsRoot();
    // Taken once for all cases, and also used as the index of the inserted group. This holds
    // because the refused cases insert nothing and the inserting case comes last.
    const int before = objects->GetChildCount();
    struct Case
    {
        const char* title;
        bool clipboard;
        std::string text;
        bool inserted;
        // Read only for refused texts, so the inserting case may leave it null; adding a null
        // pointer to a string would be undefined.
        const char* place;
    };
    const std::string valid = Racks({Row({"R", "78", "24", "42", "front-rear", "", ""})});
    const std::vector<Case> cases = {
        {"no text on the clipboard", false, "", false, ""},
        {"empty text", true, "", false, ""},
        {"no rack", true, Racks({}), false, ""},
        {"unknown type", true, valid + SetupSection("R", {Row({"shelf", "1", "", "", ""})}), false,
         " at cell A7"},
        {"one rack", true, valid, true, nullptr},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.title);
        windows.ClearMessageBoxes();
        // The first case sets nothing and so needs a clipboard no earlier case has filled; it has
        // to stay first.
        if (test.clipboard)
        {
            ASSERT_TRUE(windows.SetClipboardText(test.text.c_str()));
        }
        // Cleared for each case, so that the modified flag checked below speaks of this command
        // alone.
        doc.SetModifiedFlag(FALSE);
        doc.OnCmdMsg(33044 /* Rack Import */, CN_COMMAND, nullptr, nullptr);
        if (!test.inserted)
        {
            EXPECT_EQ(objects->GetChildCount(), before);
            ASSERT_EQ(windows.GetMessageBoxes().size(), 1u);
            const std::string message = windows.GetMessageBoxes()[0].text.str();
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. Whatever the message says after the full stop is left open.
            EXPECT_EQ(message.rfind(std::string("Invalid file format") + test.place + ".", 0),
                      0u)
                << message;
            EXPECT_FALSE(doc.IsModified());
            continue;
        }
        EXPECT_TRUE(windows.GetMessageBoxes().empty());
        ASSERT_EQ(objects->GetChildCount(), before + 1);
        const CNodeObj* group = objects->GetChild(before);
        EXPECT_EQ(group->GetName(), "Imported Racks");
        // The new group also becomes the current object, and the document counts as modified.
        EXPECT_EQ(doc.GetCurrentObject(), group);
        EXPECT_TRUE(doc.IsModified());
        ASSERT_EQ(group->AsGroupObj()->GetChildCount(), 1);
        EXPECT_NE(dynamic_cast<const CRack*>(group->AsGroupObj()->GetChild(0)), nullptr);
    }
}

TEST_F(RackImportCommandTest, RackInsertCommandMakesARack)
{
    doc.OnCmdMsg(ID_INSERT_RACK, CN_COMMAND, nullptr, nullptr);
    const auto* rack = dynamic_cast<const CRack*>(doc.GetCurrentObject());
    ASSERT_NE(rack, nullptr);
    EXPECT_EQ(rack->GetLabel(), "Rack");
    // Finding the body shows that the command builds the rack's parts as well as creating the
    // object.
    EXPECT_NE(rack->FindChildByName("Body"), nullptr);
}
