// Readers of the standard package tables: tab-separated rows, '#' comment lines, numbers in the
// C locale whatever the toolkit's.
#include "objects/packages/StandardPackageRows.h"

#include "objects/packages/CChipObjLayout_Bga.h"
#include "objects/packages/CChipObjLayout_DEL.h"
#include "objects/packages/CChipObjLayout_Dip.h"
#include "objects/packages/CChipObjLayout_Qfp.h"
#include "objects/packages/CChipObjLayout_RES.h"
#include "objects/packages/CChipObjLayout_TO2.h"

#include "platform/CResourceStore.h"
#include "platform/NumberText.h"

#include <functional>
#include <string_view>

namespace
{
/// The node pairs of the DELPHI columns, in column order.
constexpr int kDelphiPairs[15][2] = {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {2, 3}, {2, 4}, {2, 5},
                                     {2, 6}, {3, 4}, {3, 5}, {3, 6}, {4, 5}, {4, 6}, {5, 6}};

/// One row: its fields, read by column.
class TRow
{
public:
    // The table name and the fields are views, not copies: ReadTable's path string and the
    // resource text must outlive the row. Each row is used within one turn of ReadTable's loop, so
    // both hold.
    TRow(std::string_view table, int line, std::vector<std::string_view> fields)
        : m_table(table), m_line(line), m_fields(std::move(fields))
    {
    }
    // A field is a view into the table and has no terminating zero of its own, so it passes
    // through a std::string before CString takes it as a C string.
    CString Name() const { return CString(std::string(m_fields.at(0)).c_str()); }
    // Columns count from 0 in the code and from 1 in the message, so a bad value in column 4 is
    // reported as "column 5".
    double Number(std::size_t column) const
    {
        const std::optional<double> value = ParseDouble(m_fields.at(column));
        if (!value)
            Fail("column " + std::to_string(column + 1) + " is not a number");
        return *value;
    }
    // As Number, for the fields that hold whole numbers, such as ball and lead counts.
    int Count(std::size_t column) const
    {
        const std::optional<int> value = ParseInt(m_fields.at(column));
        if (!value)
            Fail("column " + std::to_string(column + 1) + " is not a count");
        return *value;
    }
    // Being noreturn lets Number and Count read their optional straight after the test: control
    // does not come back here with an empty value.
    [[noreturn]] void Fail(const std::string& what) const
    {
        throw CPackageTableError(std::string(m_table) + ", line " + std::to_string(m_line) + ": " +
                                 what);
    }

private:
    std::string_view m_table;
    int m_line;
    std::vector<std::string_view> m_fields;
};

/// Calls `make` for each row of the table, which must have `columns` fields a row.
void ReadTable(std::string_view name, std::size_t columns,
               const std::function<void(const TRow&)>& make)
{
    // The full path serves both as the resource key and as the table's name in every error
    // message.
    const std::string path = "sorvik/packages/" + std::string(name);
    const std::optional<std::string_view> data = CResourceStore::Find(path);
    if (!data)
        throw CPackageTableError(path + " is missing");
    std::size_t start = 0;
    int line = 0;
    while (start < data->size())
    {
        // A last line without a newline ends at the end of the data. `start` then becomes size +
        // 1, which ends the loop.
        std::size_t end = data->find('\n', start);
        if (end == std::string_view::npos)
            end = data->size();
        std::string_view text = data->substr(start, end - start);
        start = end + 1;
        // Counted before blank and comment lines are skipped, so the number in a message is the
        // line's place in the table as stored.
        ++line;
        // Tables with CR LF line ends would otherwise carry the CR into the last field, or make a
        // blank line look like a row.
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        if (text.empty() || text.front() == '#')
            continue;
        std::vector<std::string_view> fields;
        for (std::size_t from = 0;;)
        {
            const std::size_t tab = text.find('\t', from);
            // With no further tab the count is npos and the field takes the rest of the line.
            // Empty fields are kept: "a", tab, tab, "b" gives three fields, and a trailing tab
            // adds an empty last one, which counts as a column.
            fields.push_back(text.substr(from, tab == std::string_view::npos ? tab : tab - from));
            if (tab == std::string_view::npos)
                break;
            from = tab + 1;
        }
        // The row is made before the column count is tested so that Fail can name the table and
        // line. It takes a copy of `fields`, which is still intact for the test below.
        const TRow row(path, line, fields);
        if (fields.size() != columns)
            row.Fail(std::to_string(fields.size()) + " columns, not " + std::to_string(columns));
        // From here on each column index below `columns` is present, which the callers rely on
        // when they read fields by fixed number.
        make(row);
    }
}

// Turns the pointer to a particular layout class into a holder of the common base, the element
// type of the list.
template <class TLayout> ObjRefHolder<CChipObjLayout> Keep(TLayout* layout)
{
    return ObjRefHolder<CChipObjLayout>(layout);
}
} // namespace

// The callbacks append to one local list, so the order of the ReadTable calls is the order of the
// packages. An exception from any row leaves before the return, and the caller gets no partial
// list.
std::vector<ObjRefHolder<CChipObjLayout>> MakeStandardPackages()
{
    std::vector<ObjRefHolder<CChipObjLayout>> packages;
    ReadTable("resistor.tsv", 9,
              [&](const TRow& r)
              {
                  auto* layout = new CChipObjLayout_RES;
                  // The layout goes into the list before its fields are read: if Number throws,
                  // the list already holds it and releases it as the exception passes. The other
                  // tables keep the same order of steps.
                  packages.push_back(Keep(layout));
                  layout->InitFromRow(r.Name(), r.Number(1), r.Number(2), r.Number(3),
                                      r.Number(4), r.Number(5), r.Number(6), r.Number(7),
                                      r.Number(8));
              });
    ReadTable("bga.tsv", 13,
              [&](const TRow& r)
              {
                  auto* layout = new CChipObjLayout_Bga;
                  // C++ does not fix the order in which the arguments below are evaluated, so a
                  // row with two bad fields reports one of them, not necessarily the leftmost.
                  packages.push_back(Keep(layout));
                  // Table: width, length, mold, balls, across, along, die W, die L, substrate,
                  // layers, pitch, ball diameter.
                  layout->InitFromRow(r.Name(), r.Number(1), r.Number(2), r.Number(3),
                                      r.Number(9), r.Count(10), r.Number(7), r.Number(8),
                                      r.Count(4), r.Count(5), r.Count(6), r.Number(11),
                                      r.Number(12));
              });
    ReadTable("dip.tsv", 7,
              [&](const TRow& r)
              {
                  auto* layout = new CChipObjLayout_Dip;
                  packages.push_back(Keep(layout));
                  layout->InitFromRow(r.Name(), r.Number(1), r.Number(2), r.Number(3),
                                      r.Number(4), r.Count(5), r.Number(6));
              });
    ReadTable("qfp.tsv", 8,
              [&](const TRow& r)
              {
                  auto* layout = new CChipObjLayout_Qfp;
                  packages.push_back(Keep(layout));
                  // Table: leads, body W, body L, mold, pitch, span, lead W.
                  layout->InitFromRow(r.Name(), r.Number(2), r.Number(3), r.Number(4),
                                      r.Count(1), r.Number(7), r.Number(5), r.Number(6));
              });
    ReadTable("to220.tsv", 13,
              [&](const TRow& r)
              {
                  auto* layout = new CChipObjLayout_TO2;
                  packages.push_back(Keep(layout));
                  layout->InitFromRow(r.Name(), r.Number(1), r.Number(2), r.Number(3),
                                      r.Number(4), r.Number(5), r.Number(6), r.Number(7),
                                      r.Number(8), r.Count(9), r.Number(10), r.Number(11),
                                      r.Number(12));
              });
    // Four leading columns (the name and three numbers), then one resistance for each pair of
    // kDelphiPairs.
    ReadTable("delphi.tsv", 4 + 15,
              [&](const TRow& r)
              {
                  Array<TResistorRecord> resistors;
                  for (std::size_t i = 0; i < 15; ++i)
                  {
                      // Column 4 + i belongs to pair i: column 4 is nodes 1-2, column 8 is nodes
                      // 1-6 and column 18, the last, is nodes 5-6.
                      const double resistance = r.Number(4 + i);
                      // A resistance of 0 or below means the two nodes are not joined. The field
                      // must still hold a number, since an empty one that does not parse fails the
                      // row.
                      if (resistance > 0.0)
                          resistors.Add({kDelphiPairs[i][0], kDelphiPairs[i][1], resistance});
                  }
                  auto* layout = new CChipObjLayout_DEL;
                  packages.push_back(Keep(layout));
                  layout->InitFromRow(r.Name(), r.Number(1), r.Number(2), r.Number(3), resistors);
              });
    return packages;
}
