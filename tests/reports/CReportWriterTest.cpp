// Tests of the report writer core: element lookups, unit conversion and table bookkeeping,
// seen through a format that records every Put call.
#include "reports/CReportWriter.h"

#include "reports/CProjReportElementsInfo.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TQuantityDef.h"
#include "foundation/TUnitDef.h"

#include "platform/CStringTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Index of the temperature quantity in the units table. SetUp switches this quantity to Celsius,
// and each "[C]" in the expected lines depends on it.
constexpr int kTemperatureQuantity = 19;

// Each Put becomes "title [unit] r,c: value"; Open and Close calls become their names.
class CRecordingWriter : public CReportWriter
{
public:
    std::vector<std::string> m_lines;
    void WriteRaw(const char*) override {}

protected:
    void OpenFoldingSection(bool) override { Add("folding " + m_title.str()); }
    void CloseFoldingSection() override { Add("/folding"); }
    void OpenSection() override { Add("section " + m_title.str()); }
    void CloseSection() override { Add("/section"); }
    void OpenTable() override { Add("table " + m_title.str()); }
    void CloseRow() override { Add("row"); }
    void CloseTable() override { Add("/table"); }
    // A property leaves no line when it opens. It shows up once its value is put, with title and
    // unit on that same line.
    void OpenProperty() override {}
    void PutString(bool t, const char* v) override { Put(t, v); }
    void PutBool(bool t, bool v) override { Put(t, v ? "yes" : "no"); }
    void PutText(bool t, const char* v) override { Put(t, v); }
    void PutInt64(bool t, std::int64_t v) override { Put(t, std::to_string(v)); }
    void PutInt(bool t, int v) override { Put(t, std::to_string(v)); }
    // %g keeps six significant digits, so rounding noise from 300 - 273.15 does not show and 26.85
    // can be compared as text.
    void PutDouble(bool t, double v) override { Put(t, FormatString("%g", v).str()); }
    void PutVector(bool t, const double xyz[3], bool) override
    {
        Put(t, FormatString("%g %g %g", xyz[0], xyz[1], xyz[2]).str());
    }

private:
    // Reads the title, unit, row and column that the base class holds at the moment of the call,
    // so a recorded line also shows whether that state was right when the value went out. A null
    // unit leaves out the brackets, and the position is added for table cells only.
    void Put(bool inTable, const std::string& value)
    {
        std::string line = m_title.str();
        if (m_pUnit)
            line += " [" + m_pUnit->GetName().str() + "]";
        if (inTable)
            line += " " + std::to_string(m_nRow) + "," + std::to_string(m_nColumn);
        Add(line + ": " + value);
    }
    void Add(const std::string& line) { m_lines.push_back(line); }
};

class CReportWriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetCurrentStringTable("sorvik");
        m_units.SetDefaults();
        // Temperatures in C.
        TQuantityDef* temperature = m_units.GetQuantity(kTemperatureQuantity);
        ASSERT_TRUE(temperature);
        ASSERT_TRUE(temperature->SetSelectedIndex(1));
        m_writer.BeginReport(&m_info, &m_units);
    }

    CUnitsTable m_units;
    CProjReportElementsInfo m_info;
    // Declared last and so destroyed first: BeginReport is given the addresses of m_info and
    // m_units, which have to outlive the writer's use of them.
    CRecordingWriter m_writer;
};

// The same 300 K gives 300 - 273.15 = 26.85 C as a temperature but stays 300 as a difference,
// because a kelvin and a Celsius degree have the same size.
TEST_F(CReportWriterTest, TemperaturesConvertWithOrWithoutOffset)
{
    m_writer.BeginProperty(172); // Temperature
    m_writer.WriteDouble(300.0);
    m_writer.SetDifference(true);
    m_writer.BeginProperty(172);
    m_writer.WriteDouble(300.0);
    // In a table only the first column is a difference.
    m_writer.BeginTable(436); // T1 - T2 against power
    // The difference flag is still on here, so 10 stays 10; with the offset applied it would
    // become -263.15.
    m_writer.WriteDouble(10.0);
    m_writer.WriteDouble(5.0);
    m_writer.NextRow();
    m_writer.EndTable();
    m_writer.SetDifference(false);
    m_writer.BeginTable(437); // a temperature argument that is not a difference
    m_writer.WriteDouble(300.0);
    m_writer.WriteDouble(2.0);
    m_writer.NextRow();
    m_writer.EndTable();
    const std::vector<std::string> expected = {
        "Temperature [C]: 26.85",
        "Temperature [C]: 300",
        "table Temperature Dependent Power",
        "T1 - T2 [C] 1,1: 10",
        "Power [W] 1,2: 5",
        "row",
        "/table",
        "table Temperature Dependent Electrical Resistivity",
        "Temperature [C] 1,1: 26.85",
        "Electrical Resistivity [Ohm*m] 1,2: 2",
        "row",
        "/table",
    };
    EXPECT_EQ(m_writer.m_lines, expected);
}

// NextRow closes the row, which records "row", then moves to the next row number and back to
// column 1, so the second value of the third row lands at 3,2. EndTable straight after NextRow
// adds no extra row.
TEST_F(CReportWriterTest, TableCellsWalkColumnsAndRows)
{
    m_writer.BeginSection(36);
    m_writer.BeginTable(443); // Time Step: 2 columns
    for (int row = 0; row < 3; ++row)
    {
        m_writer.WriteDouble(row);
        m_writer.WriteDouble(row * 10);
        m_writer.NextRow();
    }
    m_writer.EndTable();
    // Outside the table again: a property is a property.
    m_writer.BeginProperty(153);
    m_writer.WriteString("a");
    m_writer.EndSection();
    const std::vector<std::string> expected = {
        "section Properties",
        "table Time Step",
        "Time [sec] 1,1: 0",
        "Time Step [sec] 1,2: 0",
        "row",
        "Time [sec] 2,1: 1",
        "Time Step [sec] 2,2: 10",
        "row",
        "Time [sec] 3,1: 2",
        "Time Step [sec] 3,2: 20",
        "row",
        "/table",
        "Object Name: a",
        "/section",
    };
    EXPECT_EQ(m_writer.m_lines, expected);
}

TEST_F(CReportWriterTest, PropertiesWithoutUnitOrEnumerationText)
{
    m_writer.BeginProperty(187); // Grid Size (cells): no unit
    // Too large for 32 bits, so a narrowing anywhere on the way to PutInt64 would change the
    // digits.
    m_writer.WriteInt64(1234567890123);
    m_writer.BeginProperty(126); // Flow Mode
    m_writer.WriteEnum(1, ", more");
    m_writer.BeginProperty(126);
    // This property has no text for 9, so the suffix stands alone. Its own leading blank follows
    // the one after the colon, which is why two blanks are expected.
    m_writer.WriteEnum(9, " (none)");
    m_writer.BeginProperty(154); // a vector of lengths, in mm
    // Each component is converted by itself: 1, 2 and 3 m become 1000, 2000 and 3000 mm.
    m_writer.WriteVector(1.0, 2.0, 3.0, false);
    // An unknown id keeps the emptied title and has no unit.
    m_writer.BeginProperty(363);
    m_writer.WriteDouble(1.5);
    const std::vector<std::string> expected = {
        "Grid Size (cells): 1234567890123",
        "Flow Mode: Turbulent, more",
        "Flow Mode:  (none)",
        "Object Position [mm]: 1000 2000 3000",
        ": 1.5",
    };
    EXPECT_EQ(m_writer.m_lines, expected);
}

// An end without a matching beginning still reaches the format, so the stray calls are recorded as
// well. The section and property between them must come out as usual, with 273.15 K shown as 0 C.
TEST_F(CReportWriterTest, UnbalancedEndsLeaveTheWriterUsable)
{
    m_writer.EndSection();
    m_writer.EndFoldingSection();
    m_writer.BeginSection(15);
    m_writer.BeginProperty(166);
    m_writer.WriteDouble(273.15);
    m_writer.EndSection();
    m_writer.EndSection();
    const std::vector<std::string> expected = {
        "/section", "/folding", "section Environment Settings", "Reference Temperature [C]: 0",
        "/section", "/section"};
    EXPECT_EQ(m_writer.m_lines, expected);
}

} // namespace
