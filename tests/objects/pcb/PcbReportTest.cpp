// The older board's RTF summary: its frame and rows against the formats, the sections that
// appear by condition, names that carry RTF's own characters, and the text a real RTF reader
// (unrtf) gets out of it.
#include "objects/pcb/PcbReport.h"

#include "objects/pcb/CPcbLayout.h"

#include "foundation/CUnitsTable.h"

#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace
{
constexpr int kLength = 9;

class PcbReportTest : public ::testing::Test
{
protected:
    // The report is made from the layout and the units alone, so the fixture needs no PCB object
    // and no Regenerate.
    PcbReportTest()
    {
        m_units.SetDefaults();
        m_layout.SetDefaults(nullptr);
    }

    // The text is built anew at each call, so Has sees changes made to the layout or the units
    // just before it.
    std::string Report() const { return BuildPcbReport(m_name, m_layout, m_units).GetString(); }
    bool Has(const std::string& piece) const { return Report().find(piece) != std::string::npos; }

    // The reference stays good when later calls make the vector grow, because the instances sit
    // behind unique_ptr. It ends when the list is cleared.
    CPcbCompInstance& Place(int kind, int gapKind)
    {
        ObjRefHolder<CPcbComp_Box> type(new CPcbComp_Box);
        type->Name = "Relay";
        type->Type = kind;
        type->Power = 0.5;
        auto placement = std::make_unique<CPcbCompInstance>();
        placement->SetCompType(type.Get());
        placement->Name = "K1";
        placement->Gap->Kind = gapKind;
        m_layout.Placements.push_back(std::move(placement));
        return *m_layout.Placements.back();
    }

    CUnitsTable m_units;
    CPcbLayout m_layout;
    CString m_name = "Board-1";
};

TEST_F(PcbReportTest, FrameAndSummaryRows)
{
    // The first component uses its type's 0.5 W and the second its own 0.25 W, so the components
    // give 0.75 and together with the board's 2 the total is 2.75.
    m_layout.Board->Props->Power = 2.0;
    Place(CPcbComp_Box::kSolidBlock, 0).OwnPowerEnabled = 0;
    Place(CPcbComp_Box::kSolidBlock, 0).OwnPowerEnabled = 1;
    m_layout.Placements.back()->OwnPower = 0.25;
    const std::string rtf = Report();
    // Colour 1 is the dark red of the values and colour 2 the dark blue of the units, in the order
    // of the colour table. Numbers with a unit are padded with blanks to five characters, as in
    // "2.75 " and "2    ", so the blanks before \par count.
    const std::string head = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033\r\n"
                             "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\fswiss\\fprq2"
                             "\\fcharset0 Arial;}}\r\n"
                             "{\\colortbl ;\\red128\\green0\\blue0;\\red0\\green0\\blue128;}\r\n"
                             "\\viewkind4\\uc1\r\n"
                             "\\pard\\ul\\b\\f0\\cf0\\fs20\r\nSummary\r\n\\ulnone\\b0\\par\r\n"
                             "\\pard\\li144\\tx3960\r\n"
                             "\\cf0PCB object name:\\tab\\cf1 Board-1\\par\r\n"
                             "\\cf0The number of components:\\tab\\cf1 2\\par\r\n"
                             "\\cf0Total power (\\cf2W\\cf0):\\tab\\cf1 2.75 \\par\r\n"
                             "\\cf0Total components power (\\cf2W\\cf0):\\tab\\cf1 0.75 \\par\r\n"
                             "\\cf0Board power (\\cf2W\\cf0):\\tab\\cf1 2    \\par\r\n"
                             "\\par\r\n";
    EXPECT_EQ(rtf.substr(0, head.size()), head);
    // The brace opened at the very start is closed as the last thing in the document; a reader
    // depends on that balance.
    EXPECT_EQ(rtf.substr(rtf.size() - 3), "}\r\n");
}

TEST_F(PcbReportTest, RowsInTheirFormatsAndUnits)
{
    m_layout.Board->Geom->Outline->MaxX = 0.2;
    m_layout.Board->Props->KThroughPlane = 0.3;
    m_layout.Board->Props->Method = 1;
    auto layer = std::make_unique<CPcbBoardLayer>();
    layer->Method = 1;
    // Stored as a fraction and reported as a percentage: 0.35 appears as 35.
    layer->MetalFraction = 0.35;
    m_layout.Board->Props->Layers.push_back(std::move(layer));
    // Rotation counts quarter turns, so 2 is reported as 180 degrees.
    Place(CPcbComp_Box::kSolidBlock, 0).Rotation = 2;
    struct Case
    {
        const char* name;
        int lengthUnit;
        const char* row;
    };
    const Case cases[] = {
        {"length in mm", 0, "\\cf0Max x (\\cf2mm\\cf0):\\tab\\cf1 200  \\par"},
        // A whole-number format would print 0.2 m as "0".
        {"length in m", 2, "\\cf0Max x (\\cf2m\\cf0):\\tab\\cf1 0.2  \\par"},
        {"conductivity", 0, "\\cf0k, through plane (\\cf2W/m*K\\cf0):\\tab\\cf1 0.3  \\par"},
        {"board emissivity", 0, "\\cf0Emissivity:\\tab\\cf1 0.900\\par"},
        {"choice row has no blank", 0,
         "\\cf0Thermal conductivity calculation method:\\tab\\cf1Using layers\\par"},
        {"metal percentage", 0, "\\cf0% of metal:\\tab\\cf1 35   \\par"},
        {"first layer is number 0", 0, "\\cf0Layer No.:\\tab\\cf1 0\\par"},
        {"first component is number 0", 0, "\\cf0Component No.:\\tab\\cf1 0\\par"},
        {"rotation in degrees", 0, "\\cf0Rotation:\\tab\\cf1 180\\'b0\\par"},
        {"side", 0, "\\cf0Side:\\tab\\cf1Top\\par"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The unit is chosen again for each case, before Has builds the report, so the metres of
        // the second case do not carry over into the later ones.
        ASSERT_TRUE(m_units.GetQuantity(kLength)->SetSelectedIndex(c.lengthUnit));
        EXPECT_TRUE(Has(c.row)) << Report();
    }
}

TEST_F(PcbReportTest, SectionsAppearByCondition)
{
    // Matches a section title with the size code and line breaks around it, so that the same word
    // inside a row does not count.
    const auto heading = [](const char* text)
    { return std::string("\\fs20\r\n") + text + "\r\n"; };
    EXPECT_FALSE(Has(heading("Cutouts")));
    EXPECT_FALSE(Has(heading("Components")));
    // The total is printed even without components, as zero.
    EXPECT_TRUE(Has("\\cf0Total components power (\\cf2W\\cf0):\\tab\\cf1 0    \\par"));

    // Layers only with the method "Using layers" and at least one layer.
    m_layout.Board->Props->Layers.push_back(std::make_unique<CPcbBoardLayer>());
    // One layer alone is not enough, because the default method is another one.
    EXPECT_FALSE(Has(heading("Layers")));
    m_layout.Board->Props->Method = 1;
    EXPECT_TRUE(Has(heading("Layers")));
    m_layout.Board->Props->Layers.clear();
    // The method still asks for layers, but the list is empty, so the section goes away again.
    EXPECT_FALSE(Has(heading("Layers")));

    auto cutout = std::make_unique<CPcbBoardCutout_Rect>();
    m_layout.Board->Geom->Cutouts.push_back(std::move(cutout));
    // Two cut-outs are needed to see the empty line between items; the second one is number 1, as
    // counting starts at 0.
    m_layout.Board->Geom->Cutouts.push_back(std::make_unique<CPcbBoardCutout_Rect>());
    EXPECT_TRUE(Has(heading("Cutouts")));
    // One empty line between two items, none after the last beyond the section's own.
    EXPECT_TRUE(Has("\\par\r\n\\par\r\n\\cf0Cutout No.:\\tab\\cf1 1\\par"));
}

TEST_F(PcbReportTest, ComponentRowsByKindAndGap)
{
    struct Case
    {
        const char* name;
        int kind;
        int gap;
        bool emissivity;
        bool height;
        bool conductivity;
    };
    // A gap of any kind has a height row, while the conductivity row appears only for the solid
    // and the plate gap. An air gap has no value to show there.
    const Case cases[] = {
        {"no gap", 0, 0, true, false, false},
        {"air gap", 0, 1, true, true, false},
        {"solid gap", 3, 2, true, true, true},
        {"plate gap", 1, 3, true, true, true},
        {"heat source shows no emissivity", 2, 0, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_layout.Placements.clear();
        // With the board's emissivity switched off its own row disappears, so an emissivity row
        // found below must belong to the component.
        m_layout.Board->Props->EmissivityEnabled = 0;
        Place(c.kind, c.gap);
        EXPECT_EQ(Has("\\cf0Emissivity:"), c.emissivity);
        EXPECT_EQ(Has("\\cf0Gap Height ("), c.height);
        EXPECT_EQ(Has("\\cf0k, gap ("), c.conductivity);
    }
}

/// The text unrtf reads out of the document.
std::string ReadWithUnrtf(const std::string& rtf, const TempFolder& folder)
{
    const std::string path = (folder.Path() / "report.rtf").string();
    // The unnamed stream is closed at the end of this statement, so the whole document is on disk
    // before the command reads it.
    std::ofstream(path, std::ios::binary) << rtf;
    // Messages of the command are thrown away so that only the converted text reaches the pipe.
    const std::string command = "unrtf --text '" + path + "' 2>/dev/null";
    std::string text;
    // If the command cannot be started or gives no output the text stays empty, which the caller
    // reports as a failure of its own.
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        std::array<char, 4096> buffer;
        // A read of zero bytes ends the loop. The buffer has no terminating zero, so the number of
        // bytes read has to go with it.
        while (const std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
            text.append(buffer.data(), n);
        pclose(pipe);
    }
    return text;
}

TEST_F(PcbReportTest, NamesWithRtfCharactersReadBackByAPeer)
{
    // Braces and backslashes are RTF syntax: written as they are, the "}{" in the cut-out's name
    // would close a group early, and "\1" would be taken for a control sequence.
    m_name = "Main {board} \\ é";
    auto cutout = std::make_unique<CPcbBoardCutout_Rect>();
    cutout->Name = "Slot}{";
    m_layout.Board->Geom->Cutouts.push_back(std::move(cutout));
    Place(CPcbComp_Box::kSolidBlock, 0).Name = "U\\1";
    m_layout.Placements.back()->GetCompType()->Name = "Résistance {x}";
    const std::string rtf = Report();
    // Seven bits: every character beyond ASCII is an escape.
    for (const char c : rtf)
        ASSERT_EQ(static_cast<unsigned char>(c) & 0x80, 0);

    const TempFolder folder("sorvik-pcb-report");
    const std::string text = ReadWithUnrtf(rtf, folder);
    ASSERT_FALSE(text.empty()) << "unrtf did not run";
    // These pieces leave out the accented letters, as in "sistance {x}", so they do not depend on
    // the encoding in which unrtf writes.
    for (const char* expected :
         {"PCB object name:", "Main {board} \\ ", "Slot}{", "U\\1", "sistance {x}",
          "Rotation:", "Board Geometry", "Gap Type:"})
    {
        SCOPED_TRACE(expected);
        EXPECT_NE(text.find(expected), std::string::npos) << text;
    }
    // The accented letters survive (unrtf writes them in its own output encoding).
    EXPECT_TRUE(text.find("Main {board} \\ \xc3\xa9") != std::string::npos ||
                text.find("Main {board} \\ \xe9") != std::string::npos)
        << text;
}
} // namespace
