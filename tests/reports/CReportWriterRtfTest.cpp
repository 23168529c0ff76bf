// Tests of the information page's rich text: exact RTF of properties with unit links, sections,
// tables and the indentation steps, integers under the user's digit grouping, escaping of user
// text, and what an outside RTF reader makes of a component's report.
#include "reports/CReportWriterRtf.h"

#include "reports/CProjReportElementsInfo.h"
#include "platform/RtfText.h"

#include "model/props/CModelProps.h"
#include "model/props/IDependentProp.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CCompObj.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TObjRef.h"
#include "foundation/TQuantityDef.h"
#include "foundation/TUnitDef.h"

#include "platform/CStringTable.h"

#include "tests/platform/CScopedEnvironment.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

namespace
{

constexpr int kPressureQuantity = 15;
// The runs the writer switches between: names in colour 0, values and unit labels in colour 2.
constexpr const char* kName = "\\plain\\f2\\fs20\\cf0";
constexpr const char* kValue = "\\tab\\plain\\f2\\fs20\\cf2 ";

std::string Unit(const std::string& label, const std::string& closing)
{
    return " (\\plain\\f2\\fs20\\cf2 {\\v www.}" + label + kName + closing;
}

class CReportWriterRtfTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetCurrentStringTable("sorvik");
        m_units.SetDefaults();
        m_writer.Begin(&m_info, &m_units);
        m_start = m_writer.GetText().GetLength();
    }
    /// What the writer added after its prologue.
    std::string Body() const { return m_writer.GetText().str().substr(m_start); }
    /// Selects a new unit of the pressure quantity with the given name.
    void SelectPressureUnit(const char* name)
    {
        TQuantityDef* pressure = m_units.GetQuantity(kPressureQuantity);
        auto unit = std::make_unique<TUnitDef>();
        ASSERT_TRUE(unit->Set(name, nullptr, 1.0, 0.0));
        ASSERT_TRUE(pressure->AddUnit(std::move(unit)));
        ASSERT_TRUE(pressure->SetSelectedIndex(pressure->GetUnitCount() - 1));
    }

    CUnitsTable m_units;
    CProjReportElementsInfo m_info;
    CReportWriterRtf m_writer{false};
    int m_start = 0;
};

TEST_F(CReportWriterRtfTest, AnEmptyReportIsThePrologueAndTheClosingBrace)
{
    m_writer.End();
    EXPECT_EQ(m_writer.GetText().str(),
              "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}"
              "{\\f1\\froman\\fcharset2 Symbol;}{\\f2\\froman\\fprq2 Times New Roman;}"
              "{\\f3\\froman Times New Roman;}}\n{\\colortbl;\\red32\\green32\\blue32;"
              "\\red128\\green0\\blue0;\\red128\\green0\\blue0;}\n}");
}

TEST_F(CReportWriterRtfTest, PropertiesWithAndWithoutAUnitLink)
{
    ASSERT_TRUE(m_units.GetQuantity(kPressureQuantity)->SetSelectedIndex(3)); // mm Hg
    m_writer.BeginProperty(165);
    m_writer.WriteDouble(133.32 * 2.5);
    m_writer.BeginProperty(153);
    m_writer.WriteString("Board 1");
    m_writer.BeginProperty(118);
    m_writer.WriteBool(true);
    m_writer.BeginProperty(154);
    m_writer.WriteVector(0.001, 0.5, 2.0, false);
    const std::string row = "\\pard\\sl250\\tx100\\tx3600" + std::string(kName) + "\\tab ";
    EXPECT_EQ(Body(), row + "Reference Pressure" + Unit("mm_Hg", " )") + kValue + "2.5\\par\n" +
                          row + "Object Name" + kValue + "Board 1\\par\n" +   //
                          row + "Enable Emissivity" + kValue + "Yes\\par\n" + //
                          row + "Object Position" + Unit("mm", " )") + kValue +
                          "X:1; Y:500; Z:2000\\par\n");
    // The page finds the quantity by the label with the blank back.
    EXPECT_EQ(CReportWriterRtf::UnitNameFromLink("www.mm_Hg"), "mm Hg");
    EXPECT_EQ(CReportWriterRtf::UnitNameFromLink("www.W/m^2*K"), "W/m^2*K");
    EXPECT_EQ(CReportWriterRtf::UnitNameFromLink("www."), "");
}

TEST_F(CReportWriterRtfTest, ThreeColumnTable)
{
    m_writer.BeginTable(421); // Fan Curve: pressure drop, flow rate, velocity
    for (int row = 1; row <= 2; ++row)
    {
        m_writer.WriteDouble(row);
        m_writer.WriteDouble(0.0);
        m_writer.WriteDouble(row * 0.5);
        m_writer.NextRow();
    }
    m_writer.EndTable();
    const std::string stops = "\\pard\\tx100\\tx500\\tx3000\\tx5500\\tab ";
    EXPECT_EQ(Body(), "\\pard\\sb200\\tx100" + std::string(kName) + "\\tab Fan Curve\\par\n" +
                          stops + "\\tab Pressure Drop" + Unit("Pa", ")") + "\\tab Flow Rate" +
                          Unit("m^3/sec", ")") + "\\tab Velocity" + Unit("m/sec", ")") +
                          "\\par\n" +                                                   //
                          stops + kValue + "1" + kValue + "0" + kValue + "0.5\\par\n" + //
                          stops + kValue + "2" + kValue + "0" + kValue + "1\\par\n" +   //
                          "\\par\n");
}

TEST_F(CReportWriterRtfTest, SectionsIndentTheirContent)
{
    m_writer.BeginFoldingSection(7, true);
    m_writer.BeginSection(15);
    m_writer.Indent();
    m_writer.BeginProperty(153);
    m_writer.WriteString("a");
    m_writer.Unindent();
    m_writer.EndSection();
    m_writer.EndFoldingSection();
    m_writer.BeginProperty(153);
    m_writer.WriteString("b");
    CString folding;
    ASSERT_TRUE(m_info.GetFoldingSectionTitle(7, folding));
    EXPECT_EQ(Body(), "\\pard\\sb300\\sa100\\tx100\\plain\\f2\\fs22\\cf0\\tab {\\b " +
                          folding.str() + "}\\par\n" +
                          "\\pard\\sb300\\sa100\\tx400\\plain\\f2\\fs21\\cf0\\tab {\\b "
                          "Environment Settings}\\par\n"
                          "\\pard\\sl250\\tx900\\tx3600" +
                          kName + "\\tab Object Name" + kValue + "a\\par\n" +
                          "\\pard\\sl250\\tx100\\tx3600" + kName + "\\tab Object Name" + kValue +
                          "b\\par\n");
}

TEST_F(CReportWriterRtfTest, IndentationSteps)
{
    m_writer.BeginFoldingSection(7, true);
    EXPECT_EQ(m_writer.GetIndentation(), 400);
    m_writer.BeginSection(35);
    EXPECT_EQ(m_writer.GetIndentation(), 700);
    m_writer.Indent();
    EXPECT_EQ(m_writer.GetIndentation(), 900);
    m_writer.Unindent();
    m_writer.EndSection();
    m_writer.EndFoldingSection();
    EXPECT_EQ(m_writer.GetIndentation(), 100);
    // Raw marks of the report files never reach the page.
    const int before = m_writer.GetText().GetLength();
    m_writer.WriteRaw("<!--BEGIN SORVIK COMPONENT [x]-->");
    EXPECT_EQ(m_writer.GetText().GetLength(), before);
}

TEST_F(CReportWriterRtfTest, IntegersFollowTheUsersGroupingRealsDoNot)
{
    struct TCase
    {
        const char* locale;
        const char* integer;
    };
    // A locale that cannot be made falls back to the classic one.
    const TCase cases[] = {{"en_US.UTF-8", "12,345"},
                           {"de_DE.UTF-8", "12.345"},
                           {"C", "12345"},
                           {"xx_NOWHERE.UTF-8", "12345"}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.locale);
        const CScopedEnvironment env("LC_ALL", c.locale);
        CReportWriterRtf writer(false);
        writer.Begin(&m_info, &m_units);
        const int start = writer.GetText().GetLength();
        writer.BeginProperty(187);
        writer.WriteInt(12345);
        writer.BeginProperty(187);
        writer.WriteInt64(12345);
        writer.BeginProperty(188); // a length in mm: 12.345 m
        writer.WriteDouble(12.345);
        const std::string body = writer.GetText().str().substr(start);
        const std::string value = kValue;
        EXPECT_NE(body.find(value + c.integer + "\\par\n" + "\\pard"), std::string::npos) << body;
        EXPECT_NE(body.find("Grid Size (cells)" + value + c.integer + "\\par\n\\pard"),
                  std::string::npos);
        EXPECT_NE(body.find(value + "12345\\par\n"), std::string::npos) << body;
        const size_t last = body.rfind(value);
        EXPECT_EQ(body.substr(last), value + "12345\\par\n");
    }
}

TEST_F(CReportWriterRtfTest, UserTextIsEscapedAndWrittenInCodePage1252)
{
    struct TCase
    {
        const char* text;
        const char* rtf;
    };
    const TCase cases[] = {
        {"a\\b{c}", "a\\\\b\\{c\\}"},
        // In the code page: hex escapes of its bytes (e acute, euro sign, degree sign).
        {"caf\xc3\xa9 \xe2\x82\xac 5\xc2\xb0", "caf\\'e9 \\'80 5\\'b0"},
        // Outside it: a signed 16-bit \uN, each followed by "?" for older readers.
        {"\xce\xa9 \xe4\xb8\xad", "\\u937? \\u20013?"},
        {"\xe2\x88\x9a", "\\u8730?"},
        // Beyond 16 bits: the two halves of its surrogate pair.
        {"\xf0\x9f\x98\x80", "\\u-10179?\\u-8704?"},
        // Malformed UTF-8 shows as the replacement character.
        {"x\xff", "x\\u-3?"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        CReportWriterRtf writer(false);
        writer.Begin(&m_info, &m_units);
        const int start = writer.GetText().GetLength();
        writer.BeginSectionText(c.text);
        writer.BeginProperty(153);
        writer.WriteString(c.text);
        writer.EndSection();
        const std::string body = writer.GetText().str().substr(start);
        EXPECT_NE(body.find(std::string("{\\b ") + c.rtf + "}\\par\n"), std::string::npos) << body;
        EXPECT_NE(body.find(kValue + std::string(c.rtf) + "\\par\n"), std::string::npos) << body;
        // Our own reader gives the text back.
        EXPECT_NE(
            RtfToPlainText(writer.GetText()).Find(c.text[0] == 'x' ? "x\xef\xbf\xbd" : c.text), -1);
    }
}

TEST_F(CReportWriterRtfTest, UnitLabelsAreEscapedButTheLinkGroupStays)
{
    ASSERT_NO_FATAL_FAILURE(SelectPressureUnit("{N} per m\xc2\xb2"));
    m_writer.BeginProperty(165);
    m_writer.WriteDouble(1.0);
    EXPECT_NE(Body().find(Unit("\\{N\\}_per_m\\'b2", " )")), std::string::npos) << Body();
}

// unrtf, an outside reader, shows every row of a component's report with its value.
TEST_F(CReportWriterRtfTest, AnOutsideReaderShowsEveryRowOfAComponent)
{
    ObjRefHolder<CCompObj> chip = CreateComponent(PROPS_HS3, 1);
    ASSERT_TRUE(chip.Get());
    chip->SetName("Chip {U1}");
    TObjRef<IDependentProp> power;
    ASSERT_TRUE(chip->GetProps()->GetHeatPowerProp(power));
    power->SetIndependentValue(2.5);
    CTransform placement;
    m_writer.BeginSectionText("Component");
    m_writer.BeginProperty(153);
    m_writer.WriteString(chip->GetName());
    m_writer.BeginProperty(154);
    m_writer.WriteVector(0.001, 0.5, 2.0, false);
    chip->GetProps()->WriteReport(m_writer, &placement, chip.Get(), nullptr);
    m_writer.BeginTable(421);
    for (int row = 1; row <= 2; ++row)
    {
        m_writer.WriteDouble(row * 10.0);
        m_writer.WriteDouble(row * 0.25);
        m_writer.WriteDouble(row * 0.5);
        m_writer.NextRow();
    }
    m_writer.EndTable();
    m_writer.EndSection();
    m_writer.End();

    const TempFolder folder("rtf-report");
    const std::string rtf = folder / "component.rtf";
    const std::string text = folder / "component.txt";
    WriteTextFile(rtf, m_writer.GetText().str());
    ASSERT_EQ(std::system(("unrtf --text " + rtf + " > " + text + " 2>/dev/null").c_str()), 0);
    // The outside reader prints hidden text too: the links' prefix goes before comparing.
    std::string shown = ReadTextFile(text);
    for (size_t at = shown.find("www."); at != std::string::npos; at = shown.find("www.", at))
        shown.erase(at, 4);

    // Every paragraph our own reader finds: its name and value, each in the outside reader's
    // text, and in that order.
    std::istringstream lines(RtfToPlainText(m_writer.GetText()).str());
    size_t from = shown.find("-----------------");
    ASSERT_NE(from, std::string::npos) << shown;
    int rows = 0;
    for (std::string line; std::getline(lines, line);)
    {
        std::istringstream parts(line);
        for (std::string part; std::getline(parts, part, '\t');)
        {
            if (part.empty())
                continue;
            const size_t at = shown.find(part, from);
            ASSERT_NE(at, std::string::npos) << part << "\n" << shown;
            from = at + part.size();
        }
        ++rows;
    }
    EXPECT_GT(rows, 6);
    for (const char* part : {"Chip {U1}", "Power (W)", "X:1; Y:500; Z:2000", "Fan Curve", "0.25"})
        EXPECT_NE(shown.find(part), std::string::npos) << part << "\n" << shown;
}

} // namespace
