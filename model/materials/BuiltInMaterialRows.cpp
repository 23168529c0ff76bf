// Reader of the built-in material table. Numbers go through the platform's locale-free parser,
// so a toolkit that switches to a decimal-comma locale cannot change a value.
#include "model/materials/BuiltInMaterialRows.h"

#include "platform/CResourceStore.h"
#include "platform/NumberText.h"

#include <iterator>
#include <optional>

namespace
{

// Turns tab-separated text into typed material rows and stops with an exception at the first line
// it cannot use. The loader fetches the compiled-in text, the parser cuts it into lines, and each
// line is split into columns whose first one selects the kind and so the expected layout. A small
// reader object carries the source name and line number, so that every conversion error can say
// where it happened. A category is stored as its position in this array, so reordering the names
// changes the meaning of stored indices, and "Others" has to stay at 8 to match
// kMaterialCategoryOthers.
constexpr const char* kCategoryNames[] = {"Alloys",   "Leadframes",     "Solders",
                                          "Ceramics", "Laminates",      "Metals",
                                          "Resins",   "Semiconductors", "Others"};
constexpr int kCategoryCount = static_cast<int>(std::size(kCategoryNames));

constexpr std::string_view kNotSetToken = "-";
constexpr std::string_view kResourcePath = "sorvik/materials.tsv";

struct TKindInfo
{
    std::string_view token;
    EMaterialKind kind;
    int columns; ///< kind and name included
};

// Column counts: kind + name + the kind's values; the gas adds its monatomic flag, the solid
// its category.
constexpr TKindInfo kKinds[] = {
    {"solid", EMaterialKind::Solid, 2 + 5 + 1}, {"liquid", EMaterialKind::Liquid, 2 + 5},
    {"gas", EMaterialKind::Gas, 2 + 4 + 1},     {"surface", EMaterialKind::Surface, 2 + 2},
    {"pcm", EMaterialKind::PCM, 2 + 6},
};

/// Reports a line of the table.
class TLineReader
{
public:
    // The source name is kept as a view, so its text must outlive the reader.
    TLineReader(std::string_view source, int line) : m_source(source), m_line(line) {}

    // Being noreturn, it lets ReadCategory end without a return value and lets ReadDouble
    // dereference its optional after the check.
    [[noreturn]] void Fail(const std::string& what) const
    {
        throw CMaterialTableException(m_line, std::string(m_source) + ", line " +
                                                  std::to_string(m_line) + ": " + what);
    }

    double ReadDouble(std::string_view field, int column) const
    {
        // The whole field has to be "-" to count as not set; "-5" goes on to the number parser.
        if (field == kNotSetToken)
            return kMaterialValueNotSet;
        const std::optional<double> value = ParseDouble(field);
        if (!value)
            Fail(ColumnText(column) + " \"" + std::string(field) + "\" is not a number");
        return *value;
    }

    int ReadFlag(std::string_view field, int column) const
    {
        if (field == kNotSetToken)
            return kMaterialFlagNotSet;
        if (field != "0" && field != "1")
            Fail(ColumnText(column) + " \"" + std::string(field) + "\" is not 0 or 1");
        return field == "1" ? 1 : 0;
    }

    int ReadCategory(std::string_view field, int column) const
    {
        // Names match byte for byte, so "Solders" gives 2 but "solders" ends in the error below.
        for (int i = 0; i < kCategoryCount; ++i)
        {
            if (field == kCategoryNames[i])
                return i;
        }
        Fail(ColumnText(column) + " \"" + std::string(field) + "\" is not a solid category");
    }

private:
    // Columns are counted from 0 in the code and from 1 in messages: index 4 is reported as
    // "column 5".
    static std::string ColumnText(int column) { return "column " + std::to_string(column + 1); }

    std::string_view m_source;
    int m_line;
};

// Empty fields are kept, so two tabs in a row give an empty column between them, and even an empty
// line gives one column. That is why ReadRow may look at the first column before checking the
// count. The views point into the caller's text.
std::vector<std::string_view> SplitColumns(std::string_view line)
{
    std::vector<std::string_view> columns;
    size_t start = 0;
    for (;;)
    {
        const size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos)
        {
            columns.push_back(line.substr(start));
            return columns;
        }
        columns.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

TBuiltInMaterialRow ReadRow(std::string_view line, const TLineReader& reader)
{
    const std::vector<std::string_view> columns = SplitColumns(line);
    const TKindInfo* info = nullptr;
    for (const TKindInfo& candidate : kKinds)
    {
        if (columns[0] == candidate.token)
            info = &candidate;
    }
    if (!info)
        reader.Fail("unknown material kind \"" + std::string(columns[0]) + "\"");
    // This check has to come before the name and the value loop, which index the columns without a
    // bounds test.
    if (static_cast<int>(columns.size()) != info->columns)
    {
        reader.Fail("a " + std::string(info->token) + " row has " + std::to_string(info->columns) +
                    " tab-separated columns, this one has " + std::to_string(columns.size()));
    }
    if (columns[1].empty())
        reader.Fail("the material name is empty");

    TBuiltInMaterialRow row;
    row.kind = info->kind;
    row.name = CString(columns[1]);
    // The slot advances only for doubles, so it falls behind the column once a flag has been read.
    // For a gas, columns 2 and 3 fill slots 0 and 1, column 4 is the flag, and columns 5 and 6
    // fill slots 2 and 3. A PCM row uses all six slots of the array.
    int slot = 0;
    for (int column = 2; column < info->columns; ++column)
    {
        const std::string_view field = columns[column];
        if (info->kind == EMaterialKind::Gas && column == 4)
            row.monatomic = reader.ReadFlag(field, column);
        else if (info->kind == EMaterialKind::Solid && column == info->columns - 1)
            row.category = reader.ReadCategory(field, column);
        else
            row.values[slot++] = reader.ReadDouble(field, column);
    }
    return row;
}

} // namespace

const char* MaterialCategoryName(int index)
{
    if (index < 0 || index >= kCategoryCount)
        return "Invalid";
    return kCategoryNames[index];
}

int MaterialCategoryCount()
{
    return kCategoryCount;
}

// These counts repeat the ones inside the column sums of kKinds, so a change to a kind's values
// has to be made in both places.
int MaterialValueCount(EMaterialKind kind)
{
    switch (kind)
    {
    case EMaterialKind::Solid:
        return 5;
    case EMaterialKind::Liquid:
        return 5;
    case EMaterialKind::Gas:
        return 4;
    case EMaterialKind::Surface:
        return 2;
    case EMaterialKind::PCM:
        return 6;
    }
    return 0;
}

std::vector<TBuiltInMaterialRow> ParseBuiltInMaterialRows(std::string_view text,
                                                          std::string_view source)
{
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // A byte order mark left in place would stick to the first line and hide its kind or its
    // leading '#'.
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());

    std::vector<TBuiltInMaterialRow> rows;
    int lineNumber = 0;
    while (!text.empty())
    {
        // Skipped lines are counted too, so the reported number is the line's position in the
        // file.
        ++lineNumber;
        const size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        // Without a final newline the rest of the text is consumed, which ends the loop.
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        // Tested after the carriage return is gone, so a line holding nothing else counts as
        // empty. A line of blanks does not, and fails as an unknown kind.
        if (line.empty() || line.front() == '#')
            continue;
        rows.push_back(ReadRow(line, TLineReader(source, lineNumber)));
    }
    return rows;
}

std::vector<TBuiltInMaterialRow> LoadBuiltInMaterialRows()
{
    const auto text = CResourceStore::Find(kResourcePath);
    if (!text)
    {
        throw CMaterialTableException(0, "the material table \"" + std::string(kResourcePath) +
                                             "\" is not compiled into the program");
    }
    return ParseBuiltInMaterialRows(*text, kResourcePath);
}
