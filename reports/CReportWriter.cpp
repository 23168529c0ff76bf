// CReportWriter: element bookkeeping and unit conversion shared by every output format.
#include "reports/CReportWriter.h"

#include "reports/IReportElementInfoProvider.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TQuantityDef.h"
#include "foundation/TUnitDef.h"

// Turns Begin, Write and End calls into the Open, Put and Close steps of an output format. Begin
// calls look up the title, value kind and quantity in the provider and push the id on a stack;
// Write calls convert to the selected unit, put the value and finish the property or cell.
// BeginReport must come first, since it sets the provider and units and clears what an earlier
// report left.
void CReportWriter::BeginReport(IReportElementInfoProvider* provider, CUnitsTable* units)
{
    m_pProvider = provider;
    m_pUnits = units;
    m_elements.clear();
    ResetElement();
    m_nColumnCount = 0;
    m_nRow = 0;
    m_nColumn = 0;
    WriteHeader();
}

void CReportWriter::EndReport()
{
    WriteFooter();
}

// Null means the value is written unconverted: a negative quantity, no units table, or a quantity
// the table doesn't know.
const TUnitDef* CReportWriter::SelectedUnit(int quantity) const
{
    if (quantity < 0 || !m_pUnits)
        return nullptr;
    const TQuantityDef* def = m_pUnits->GetQuantity(quantity);
    return def ? def->GetSelectedUnit() : nullptr;
}

int CReportWriter::GetTopElement() const
{
    return m_elements.empty() ? -1 : m_elements.back();
}

void CReportWriter::Push(int id)
{
    m_elements.push_back(id);
}

void CReportWriter::Pop()
{
    // Unbalanced End calls leave the stack empty rather than failing.
    if (!m_elements.empty())
        m_elements.pop_back();
}

void CReportWriter::ResetElement()
{
    m_nValueKind = 0;
    m_pUnit = nullptr;
    m_nEnumKind = -1;
    m_title.Empty();
}

void CReportWriter::BeginFoldingSection(int id, bool expanded)
{
    if (m_pProvider)
        m_pProvider->GetFoldingSectionTitle(id, m_title);
    Push(id);
    m_nValueKind = 0;
    m_pUnit = nullptr;
    OpenFoldingSection(expanded);
}

void CReportWriter::EndFoldingSection()
{
    // Closing comes before Pop, so the closing step still finds this section's id on top of the
    // stack.
    CloseFoldingSection();
    Pop();
    ResetElement();
}

void CReportWriter::BeginSection(int id)
{
    if (m_pProvider)
        m_pProvider->GetSectionTitle(id, m_title);
    Push(id);
    m_nValueKind = 0;
    m_pUnit = nullptr;
    OpenSection();
}

void CReportWriter::BeginSectionText(const CString& title)
{
    m_title = title;
    // Sections with a given title carry the id of the empty section title.
    Push(12);
    m_nValueKind = 0;
    m_pUnit = nullptr;
    OpenSection();
}

void CReportWriter::EndSection()
{
    CloseSection();
    Pop();
    ResetElement();
}

void CReportWriter::BeginProperty(int id)
{
    // Stays -1 when there is no provider, so SelectedUnit then yields no unit.
    int quantity = -1;
    if (m_pProvider)
        m_pProvider->GetPropertyInfo(id, m_title, m_nValueKind, quantity, m_nEnumKind);
    Push(id);
    m_pUnit = SelectedUnit(quantity);
    OpenProperty();
}

void CReportWriter::BeginTable(int id)
{
    if (m_pProvider)
        m_pProvider->GetTableInfo(id, m_title, m_nColumnCount);
    Push(id);
    m_nRow = 0;
    m_nColumn = 0;
    OpenTable();
    // OpenTable runs with row and column at 0; counting from 1 starts with the first data cell.
    m_nRow = 1;
    m_nColumn = 1;
}

void CReportWriter::NextRow()
{
    // The row is closed before the counter moves, so CloseRow still sees the number of the row it
    // ends.
    CloseRow();
    ++m_nRow;
    m_nColumn = 1;
}

void CReportWriter::EndTable()
{
    CloseTable();
    // A column count of zero is what marks being outside a table, so later values count as
    // property values again.
    m_nColumnCount = 0;
    m_nRow = 0;
    m_nColumn = 0;
    Pop();
    ResetElement();
}

// Cells push no id of their own, so the top element is still the table and, with the column
// number, identifies the column.
void CReportWriter::BeginCell()
{
    int quantity = -1;
    if (m_pProvider)
        m_pProvider->GetColumnInfo(GetTopElement(), m_nColumn, m_title, m_nValueKind, quantity,
                                   m_nEnumKind);
    m_pUnit = SelectedUnit(quantity);
}

// Returns whether the value belongs to a table. A property's details were already loaded by
// BeginProperty; a cell's are loaded here.
bool CReportWriter::BeginValue()
{
    if (m_nColumnCount == 0)
        return false;
    BeginCell();
    return true;
}

// In a table this moves to the next column; otherwise it pops the property, so each BeginProperty
// needs exactly one Write call.
void CReportWriter::EndValue(bool inTable)
{
    if (inTable)
        ++m_nColumn;
    else
        Pop();
    ResetElement();
}

void CReportWriter::WriteBool(bool value)
{
    const bool inTable = BeginValue();
    PutBool(inTable, value);
    EndValue(inTable);
}

void CReportWriter::WriteEnum(int value, const char* suffix)
{
    // Must precede the text lookup, because in a table it is what loads the column's enumeration
    // kind.
    const bool inTable = BeginValue();
    CString text;
    if (!m_pProvider || !m_pProvider->GetEnumText(m_nEnumKind, value, text))
        text.Empty();
    // An unknown value has an empty text, but the suffix is still appended.
    if (suffix)
        text += suffix;
    PutText(inTable, text.GetString());
    EndValue(inTable);
}

void CReportWriter::WriteInt(int value)
{
    const bool inTable = BeginValue();
    PutInt(inTable, value);
    EndValue(inTable);
}

void CReportWriter::WriteInt64(std::int64_t value)
{
    const bool inTable = BeginValue();
    PutInt64(inTable, value);
    EndValue(inTable);
}

void CReportWriter::WriteDouble(double value)
{
    const bool inTable = BeginValue();
    if (m_pUnit)
    {
        // In a table only the first column (the argument) is ever a difference.
        const bool isDifference = inTable ? (m_bDifference && m_nColumn == 1) : m_bDifference;
        // A difference has to be flagged because units with an offset treat it differently: a rise
        // of 10 degrees Celsius is 18 degrees Fahrenheit, while a temperature of 10 is 50.
        value = m_pUnit->ToDisplay(value, isDifference);
    }
    PutDouble(inTable, value);
    EndValue(inTable);
}

void CReportWriter::WriteVector(double x, double y, double z, bool lowercase)
{
    const bool inTable = BeginValue();
    double xyz[3] = {x, y, z};
    // Components are converted one by one as absolute values; m_bDifference plays no part here.
    if (m_pUnit)
        for (double& v : xyz)
            v = m_pUnit->ToDisplay(v, false);
    PutVector(inTable, xyz, lowercase);
    EndValue(inTable);
}

void CReportWriter::WriteString(const char* text)
{
    const bool inTable = BeginValue();
    PutString(inTable, text ? text : "");
    EndValue(inTable);
}
