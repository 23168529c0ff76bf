// Reader of the Standard Library's equipment tables: tab-separated rows, '#' comment lines,
// numbers in the C locale whatever the toolkit's.
#include "objects/datacenter/StandardEquipmentRows.h"

#include "objects/datacenter/CCRAC.h"
#include "objects/datacenter/CCoolDevice.h"
#include "objects/datacenter/CCoolMdlLayout.h"
#include "objects/datacenter/CRack.h"
#include "objects/datacenter/CTile.h"

#include "foundation/ObjRefHolder.h"

#include "platform/CResourceStore.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace
{
// Turns a compiled-in table into a sequence of callbacks in two passes. ReadRows first splits the
// whole text into rows and checks their column counts, their second column and the folder nesting.
// ReadStandardEquipment then walks those rows, reports folders, and has MakeEquipment build an
// object from each remaining row. The second column decides what a row is, so an equipment row
// cannot hold -1 or -2 there. Any unreadable content ends in a CEquipmentTableError naming the
// table.
constexpr double kOpenFolder = -1.0;
constexpr double kCloseFolder = -2.0;

struct TTableKind
{
    const char* file;
    std::size_t columns; ///< of an equipment row, the name included
};

// Indexed by the equipment type code, so the order must follow CCoolMdlLayout::EQUIPMENT_*. The
// column counts must cover the highest index MakeEquipment reads: for the first table that is 13 +
// 3 = 16, hence 17 columns.
constexpr TTableKind kTables[] = {
    {"crac.tsv", 17}, {"cooling_device.tsv", 3}, {"rack.tsv", 12}, {"tile.tsv", 5}};

/// One row of a table: its fields, read by column, and where it stands for messages.
class TEquipmentRow
{
public:
    TEquipmentRow(const std::string& table, int line, std::vector<std::string_view> fields)
        : m_table(table), m_line(line), m_fields(std::move(fields))
    {
    }
    std::size_t Size() const { return m_fields.size(); }
    CString Name() const { return CString(std::string(m_fields[0]).c_str()); }
    // Columns count from 0 in the code but from 1 in the message. A column beyond the end of the
    // row fails just like text that is not a number.
    double Number(std::size_t column) const
    {
        const std::optional<double> value =
            column < m_fields.size() ? ParseDouble(m_fields[column]) : std::nullopt;
        if (!value)
            Fail("column " + std::to_string(column + 1) + " is not a number");
        return *value;
    }
    int Count(std::size_t column) const
    {
        const std::optional<int> value =
            column < m_fields.size() ? ParseInt(m_fields[column]) : std::nullopt;
        if (!value)
            Fail("column " + std::to_string(column + 1) + " is not a whole number");
        return *value;
    }
    [[noreturn]] void Fail(const std::string& what) const
    {
        throw CEquipmentTableError(m_table + ", line " + std::to_string(m_line) + ": " + what);
    }

private:
    std::string m_table;
    int m_line;
    // Views into the resource's text, not copies, so that text must outlive the row.
    std::vector<std::string_view> m_fields;
};

/// The rows of the table, comments and blank lines left out; every row checked for its form
/// and the folders for their balance.
std::vector<TEquipmentRow> ReadRows(const TTableKind& kind)
{
    const std::string path = std::string("sorvik/datacentre/") + kind.file;
    const std::optional<std::string_view> data = CResourceStore::Find(path);
    if (!data)
        throw CEquipmentTableError(path + " is missing");
    std::vector<TEquipmentRow> rows;
    int depth = 0;
    int line = 0;
    for (std::size_t start = 0; start < data->size();)
    {
        // A last line without a newline makes find return npos, which min cuts to the data size;
        // start then passes the end and the loop stops.
        std::size_t end = std::min(data->find('\n', start), data->size());
        std::string_view text = data->substr(start, end - start);
        start = end + 1;
        ++line;
        // Accepts tables with CRLF line ends; otherwise the '\r' would stick to the last field and
        // a blank line would not look empty.
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        if (text.empty() || text.front() == '#')
            continue;
        std::vector<std::string_view> fields;
        for (std::size_t from = 0;;)
        {
            const std::size_t tab = text.find('\t', from);
            // The last field takes the rest of the line. A trailing tab therefore adds an empty
            // field, which counts towards the column total.
            fields.push_back(text.substr(from, tab == std::string_view::npos ? tab : tab - from));
            if (tab == std::string_view::npos)
                break;
            from = tab + 1;
        }
        const TEquipmentRow& row = rows.emplace_back(path, line, std::move(fields));
        const double first = row.Number(1);
        if (first == kOpenFolder || first == kCloseFolder)
        {
            // Open, open, close, close gives depths 1, 2, 1, 0. Testing for a negative depth at
            // every row catches a close that comes before its open, which the final sum alone
            // would miss.
            depth += first == kOpenFolder ? 1 : -1;
            if (depth < 0)
                row.Fail("closes a folder that was not opened");
            if (row.Size() != 2)
                row.Fail("a folder row has two columns");
        }
        else if (row.Size() != kind.columns)
        {
            row.Fail(std::to_string(row.Size()) + " columns, not " + std::to_string(kind.columns));
        }
    }
    if (depth != 0)
        throw CEquipmentTableError(path + ": a folder is not closed");
    return rows;
}

/// The object of an equipment row of the table of `type`.
ObjRefHolder<CCoolMdl> MakeEquipment(int type, const TEquipmentRow& r)
{
    // Table lengths are in millimetres, the objects take metres.
    constexpr double mm = 0.001;
    switch (type)
    {
    case CCoolMdlLayout::EQUIPMENT_CRAC:
    {
        ObjRefHolder<CCRAC> crac(new CCRAC);
        const double depth = r.Number(4) * mm;
        const double a = r.Number(11) * mm;
        const int count = r.Count(9);
        double d[4] = {};
        // The clamp keeps the index inside d and the columns within 13 to 16; unread entries stay
        // 0.
        for (int i = 0; i < std::clamp(count, 0, 4); ++i)
            d[i] = r.Number(static_cast<std::size_t>(13 + i)) * mm;
        // Hourly flow becomes per second, percent a fraction, and Celsius kelvin. The last length
        // is what remains of the depth between two margins: depth 900, column 11 = 100 and column
        // 12 = 50 give 0.75.
        crac->SetFromLibraryRow(r.Name(), r.Number(1) / 3600.0, r.Number(2) * 0.01,
                                r.Number(3) * mm, depth, r.Number(5) * mm, r.Number(6) + 273.15,
                                r.Number(7) + 273.15, r.Number(8), count, r.Number(10) * mm, a,
                                depth - a - r.Number(12) * mm, d);
        return ObjRefHolder<CCoolMdl>(crac);
    }
    case CCoolMdlLayout::EQUIPMENT_COOLING_DEVICE:
    {
        ObjRefHolder<CCoolDevice> device(new CCoolDevice);
        device->SetFromLibraryRow(r.Name(), r.Count(2));
        return ObjRefHolder<CCoolMdl>(device);
    }
    case CCoolMdlLayout::EQUIPMENT_RACK:
    {
        ObjRefHolder<CRack> rack(new CRack);
        const double width = r.Number(1) * mm;
        const double depth = r.Number(2) * mm;
        const double b = r.Number(10) * mm;
        const double a = r.Number(11) * mm;
        // Both remaining lengths are found by taking two margins off: width 600 with columns 10
        // and 8 at 50 each leaves 0.5.
        rack->SetFromLibraryRow(r.Name(), width, depth, r.Number(3) * mm, r.Count(4),
                                r.Number(7) / 3600.0, r.Number(6) * 1000.0, r.Number(5), a, b,
                                depth - a - r.Number(9) * mm, width - b - r.Number(8) * mm);
        return ObjRefHolder<CCoolMdl>(rack);
    }
    // The caller has already limited the type to the tables, so what is left here is the tile
    // table. The factor 0.0001 turns square centimetres into square metres: 2500 gives 0.25.
    default:
    {
        ObjRefHolder<CTile> tile(new CTile);
        tile->SetFromLibraryRow(r.Name(), r.Number(2) * 0.0001, r.Number(1), r.Number(4) * 0.01,
                                r.Number(3));
        return ObjRefHolder<CCoolMdl>(tile);
    }
    }
}
} // namespace

void ReadStandardEquipment(int type, const std::function<void(const CString&)>& openFolder,
                           const std::function<void()>& closeFolder,
                           const std::function<void(CCoolMdl*)>& addItem)
{
    // An unknown type is not an error: no callback runs.
    if (type < 0 || type >= static_cast<int>(std::size(kTables)))
        return;
    for (const TEquipmentRow& row : ReadRows(kTables[type]))
    {
        const double first = row.Number(1);
        // The holder around a new object is a temporary that ends with the addItem statement, so
        // the callee must take its own hold during the call.
        if (first == kOpenFolder)
            openFolder(row.Name());
        else if (first == kCloseFolder)
            closeFolder();
        else
            addItem(MakeEquipment(type, row).Get());
    }
}
