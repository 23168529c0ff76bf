// Power files: layout of the workbook and the text table, their readers, and matching rows
// with objects.
#include "document/PowerFile.h"

#include "document/IUserNumberFormat.h"

#include "model/tree/CNodeObj.h"

#include "foundation/xlsx/CXlsxException.h"
#include "foundation/xlsx/CXlsxWorkbook.h"
#include "foundation/xlsx/CXlsxWorksheet.h"
#include "foundation/xlsx/TCellRef.h"

#include "platform/CFileReplacement.h"
#include "platform/NumberText.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>

namespace
{
// Carries power values between the objects of a project and a table of names and values, held
// either as a workbook or as separated text, with the .csv extension deciding which. For writing,
// the object list is turned into bytes in memory, and these then replace the target file. For
// reading, rows become entries that know only a name and a value; MatchPowerEntries looks up a
// node for each, and ApplyPowerEntries sets the values on those nodes, so the calls have to come
// in this order. Both workbook directions share one layout: names in column A, constants or
// references to a table in column B, and the tables to the right.
constexpr const char* kSheetName = "Sheet1";

// Changes only the ASCII letters, whatever the locale. Other bytes, such as those of UTF-8
// letters, stay as they are, so names that differ in the case of an accented letter remain
// different.
std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The cell a table formula names: "D1", "=D1", "$D$1" or "Sheet1!D1"; A1 when the formula is
// no plain reference.
TCellRef FormulaReference(std::string_view formula)
{
    formula = Trim(formula);
    if (!formula.empty() && formula.front() == '=')
        formula.remove_prefix(1);
    // The sheet name before the last '!' is dropped without being compared, so the cell is looked
    // up in the sheet being read.
    const std::size_t bang = formula.rfind('!');
    if (bang != std::string_view::npos)
        formula.remove_prefix(bang + 1);
    // With A1 as the result, ReadPowerTable looks for points from A2 and B2 on. An object name in
    // A2 is text, so no points are found and the reading of rows ends there.
    return TCellRef::Parse(Trim(formula)).value_or(TCellRef{1, 1});
}

CString CellText(const TXlsxCell* cell)
{
    if (!cell)
        return CString();
    if (cell->IsNumber())
        return FormatString("%g", cell->number);
    return CString(cell->text);
}

// Reads the text of one value of a text table: a C-locale number, or with a decimal comma
// where the values are not separated by commas (the user's spreadsheet wrote it so).
std::optional<double> ParseCsvNumber(std::string_view text, const CString& separator)
{
    text = Trim(text);
    if (const std::optional<double> value = ParseDouble(text))
        return value;
    // With ";" as separator "3,5" goes on to be read as 3.5. With "," as separator a comma cannot
    // be a decimal sign, so the text is refused.
    if (separator == "," || text.find(',') == std::string_view::npos)
        return std::nullopt;
    std::string dotted(text);
    for (char& c : dotted)
        if (c == ',')
            c = '.';
    return ParseDouble(dotted);
}
} // namespace

bool IsCsvPowerPath(const CString& path)
{
    const int length = path.GetLength();
    // The length is tested first so that Mid never gets a negative start.
    return length >= 4 && path.Mid(length - 4).CompareNoCase(".csv") == 0;
}

CXlsxWorkbook MakePowerWorkbook(const std::vector<TPowerObject>& objects)
{
    CXlsxWorkbook book;
    CXlsxWorksheet& sheet = book.AddWorksheet(kSheetName);
    std::uint32_t tables = 0;
    std::uint32_t row = 0;
    for (const TPowerObject& object : objects)
    {
        // Rows start at 1 without a heading, which is also where ReadPowerWorksheet starts.
        ++row;
        sheet.SetText({row, 1}, object.path.str());
        const CPieceLinearFunc* const table = object.power.GetTableInForce();
        if (!table)
        {
            sheet.SetNumber({row, 2}, object.power.GetIndependentValue());
            continue;
        }
        ++tables;
        // Each table takes two columns and leaves one free: the first has its title in D1 and its
        // points in columns D and E, the second starts at G1.
        const TCellRef title{1, 3 * tables + 1};
        if (title.column + 1 > TCellRef::kMaxColumn)
        {
            // No room for another table: the constant stands in for it.
            sheet.SetNumber({row, 2}, object.power.GetIndependentValue());
            continue;
        }
        const std::string titleText = FormatString("Table %u", tables).str();
        // On reading, the formula leads back to the table; the text beside it is only what the
        // cell shows.
        sheet.SetFormula({row, 2}, title.ToString(), titleText);
        sheet.SetText(title, titleText);
        std::uint32_t pointRow = 1;
        for (const CPieceLinearFunc::TPoint& point : table->GetPoints())
        {
            // The row is advanced before use, so the first point lands in row 2, right below the
            // title. Points that would fall beyond the last row are left out.
            if (++pointRow > TCellRef::kMaxRow)
                break;
            sheet.SetNumber({pointRow, title.column}, point.argument);
            sheet.SetNumber({pointRow, title.column + 1}, point.value);
        }
    }
    return book;
}

std::string MakePowerCsv(const std::vector<TPowerObject>& objects, const CString& separator)
{
    std::string text;
    // A text row has room for one number only, so an object with a table in force is written with
    // its independent value too. "%e" keeps six decimals: 1234.5678 becomes 1.234568e+03.
    for (const TPowerObject& object : objects)
        text += FormatString("%s%s%e\n", object.path.GetString(), separator.GetString(),
                             object.power.GetIndependentValue())
                    .str();
    return text;
}

bool WritePowerFile(const CString& path, const std::vector<TPowerObject>& objects, CString& message)
{
    std::string bytes;
    std::string cause;
    try
    {
        // All bytes exist before the file is touched, so a CXlsxException here leaves an existing
        // file as it was.
        bytes = IsCsvPowerPath(path) ? MakePowerCsv(objects, GetUserListSeparator())
                                     : MakePowerWorkbook(objects).ToZipBytes();
    }
    catch (const CXlsxException& e)
    {
        cause = e.what();
    }
    if (cause.empty() && WriteFileReplacing(path.str(), bytes, cause))
        return true;
    message =
        FormatString("The file '%s' could not be written (%s).", path.GetString(), cause.c_str());
    return false;
}

double RoundImportedPower(double value)
{
    // Whole numbers in the 32-bit range skip the rounding because single precision cannot hold
    // them all: 16777217 would turn into 16777216. A fraction such as 0.1 does take the nearest
    // single-precision value.
    if (std::nearbyint(value) == value && value >= std::numeric_limits<std::int32_t>::min() &&
        value <= std::numeric_limits<std::int32_t>::max())
        return value;
    // Beyond the range of single precision a value is kept rather than made infinite.
    if (!std::isfinite(value) || std::fabs(value) > FLT_MAX)
        return value;
    return static_cast<double>(static_cast<float>(value));
}

std::vector<std::pair<double, double>> ReadPowerTable(const CXlsxWorksheet& sheet,
                                                      const TCellRef& reference)
{
    std::vector<std::pair<double, double>> points;
    if (reference.column + 1 > TCellRef::kMaxColumn)
        return points;
    for (std::uint32_t row = reference.row + 1;
         row <= TCellRef::kMaxRow && points.size() < static_cast<std::size_t>(kMaxPowerRows); ++row)
    {
        const TXlsxCell* x = sheet.Find({row, reference.column});
        const TXlsxCell* y = sheet.Find({row, reference.column + 1});
        // The first row lacking a number in either column ends the table; the points above it are
        // kept.
        if (!x || !y || !x->IsNumber() || !y->IsNumber())
            break;
        points.emplace_back(RoundImportedPower(x->number), RoundImportedPower(y->number));
    }
    return points;
}

void ReadPowerWorksheet(const CXlsxWorksheet& sheet, std::vector<TPowerEntry>& entries)
{
    for (std::uint32_t row = 1; row <= static_cast<std::uint32_t>(kMaxPowerRows); ++row)
    {
        const TXlsxCell* name = sheet.Find({row, 1});
        // The list ends at the first row without a text name, so rows below a gap are not read,
        // while entries already added stay.
        if (!name || !name->IsText() || name->text.empty())
            return;
        const TXlsxCell* power = sheet.Find({row, 2});
        TPowerEntry entry;
        entry.name = CString(name->text);
        // The formula is tested first, so a cell that has both a formula and a number is taken as
        // a table.
        if (power && power->HasFormula())
        {
            const TCellRef reference = FormulaReference(power->formula);
            const std::vector<std::pair<double, double>> points = ReadPowerTable(sheet, reference);
            if (points.empty())
                return;
            Array<CPieceLinearFunc::TPoint> table;
            for (const auto& [x, y] : points)
                table.Add(CPieceLinearFunc::TPoint{x, y});
            ObjRefHolder<CPieceLinearFunc> func(new CPieceLinearFunc(std::move(table)));
            entry.value.SetDependenceFunc(func.Get());
            entry.value.SetDependent(true);
            // The text of a table entry is that of its title cell, for example "Table 1".
            entry.text = CellText(sheet.Find(reference));
        }
        else if (power && power->IsNumber())
        {
            entry.value = CDependentPropImpl(RoundImportedPower(power->number));
            entry.text = FormatString("%g", entry.value.GetIndependentValue());
        }
        else
            return;
        entries.push_back(std::move(entry));
    }
}

// Appends to entries and returns the number of skipped lines. firstSkipped may be null and is
// written only when a line is skipped, so the caller has to give it a starting value.
int ReadPowerCsv(std::istream& in, const CString& separator, std::vector<TPowerEntry>& entries,
                 int* firstSkipped)
{
    int skipped = 0;
    auto skip = [&](int line)
    {
        if (skipped++ == 0 && firstSkipped)
            *firstSkipped = line;
    };
    int lines = 0;
    std::string line;
    bool tooLong = false;
    bool first = true;
    std::streambuf* const buffer = in.rdbuf();
    auto takeLine = [&]()
    {
        ++lines;
        // Left in place, the mark would become part of the first name and keep it from matching.
        if (first)
        {
            // A byte-order mark that spreadsheet programs put before UTF-8 text.
            if (line.rfind("\xEF\xBB\xBF", 0) == 0)
                line.erase(0, 3);
            first = false;
        }
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The stored part of such a line may end in the middle of a number, so nothing of it is
        // used.
        if (tooLong)
        {
            skip(lines);
            return;
        }
        // An empty separator is not searched for, since find would report it at position 0 and
        // every name would come out empty.
        std::size_t at = separator.IsEmpty() ? std::string::npos : line.find(separator.str());
        std::size_t width = separator.str().size();
        if (at == std::string::npos)
        {
            // Lets a comma-separated file be read where the user's separator is another: with ";"
            // the line "Pump,3.5" still gives Pump and 3.5.
            at = line.find(',');
            width = 1;
        }
        if (at == std::string::npos)
        {
            // Lines without a separator (blank lines, titles) are no rows of the table.
            if (!Trim(line).empty())
                skip(lines);
            return;
        }
        const std::string_view valueText = std::string_view(line).substr(at + width);
        const std::optional<double> value = ParseCsvNumber(valueText, separator);
        if (!value)
        {
            skip(lines);
            return;
        }
        TPowerEntry entry;
        entry.name = CString(line.substr(0, at));
        entry.value = CDependentPropImpl(*value);
        entry.text = CString(valueText);
        entries.push_back(std::move(entry));
    };
    // sbumpc returns bytes as non-negative values, so a byte 0xFF is not mistaken for EOF.
    for (int c = buffer ? buffer->sbumpc() : EOF; c != EOF; c = buffer->sbumpc())
    {
        if (c == '\n')
        {
            takeLine();
            line.clear();
            tooLong = false;
            // The limit counts lines, not entries, so blank and skipped lines use it up as well.
            if (lines >= kMaxPowerRows)
                return skipped;
            continue;
        }
        // Characters past the limit are dropped, which bounds the memory even for a file without
        // line ends.
        if (line.size() < kMaxPowerLineLength)
            line += static_cast<char>(c);
        else
            tooLong = true;
    }
    // Handles a last line that has no line end; after a final '\n' there is nothing left to take.
    if (!line.empty() || tooLong)
        takeLine();
    return skipped;
}

TPowerReadResult ReadPowerFile(const CString& path, std::vector<TPowerEntry>& entries)
{
    TPowerReadResult result;
    if (IsCsvPowerPath(path))
    {
        std::error_code ignored;
        std::ifstream in;
        // On some systems a directory can be opened as a stream, hence the test beforehand. The
        // error code keeps the test from throwing.
        if (!std::filesystem::is_directory(path.str(), ignored))
            in.open(path.str(), std::ios::binary);
        if (!in.is_open())
        {
            result.ok = false;
            result.message = FormatString("Error loading CSV file '%s'.", path.GetString());
            result.cause = "the file cannot be opened";
            return result;
        }
        result.skippedLines =
            ReadPowerCsv(in, GetUserListSeparator(), entries, &result.firstSkippedLine);
        if (in.bad())
        {
            result.ok = false;
            result.message = FormatString("Error loading CSV file '%s'.", path.GetString());
            result.cause = "the file cannot be read to its end";
        }
        return result;
    }
    try
    {
        const CXlsxWorkbook book = CXlsxWorkbook::LoadFile(path.str());
        // Rows added before an exception stay in entries, so the caller has to look at ok before
        // using the list.
        ReadPowerWorksheet(book.GetWorksheet(0), entries);
    }
    catch (const std::exception& e)
    {
        result.ok = false;
        result.message = FormatString("Error loading XLSX file '%s'.", path.GetString());
        result.cause = e.what();
    }
    return result;
}

void MatchPowerEntries(CNodeObj* root, std::vector<TPowerEntry>& entries)
{
    const std::vector<TPowerObject> objects = CollectPowerObjects(root, false);
    std::vector<std::string> names;
    std::vector<std::string> paths;
    names.reserve(objects.size());
    paths.reserve(objects.size());
    for (const TPowerObject& object : objects)
    {
        names.push_back(Lower(object.node->GetName().str()));
        paths.push_back(Lower(object.path.str()));
    }
    for (TPowerEntry& entry : entries)
    {
        // Earlier results are cleared, so the same entries can be matched again with another tree.
        entry.object = nullptr;
        entry.ambiguous = false;
        const std::string name = Lower(Trim(entry.name.str()));
        if (name.empty())
            continue;
        // A slash selects matching by the end of the path. "pump/motor" becomes "/pump/motor",
        // which fits "/plant/pump/motor" but not "/plant/bigpump/motor".
        const bool byPath = name.find('/') != std::string::npos;
        // A path given without its leading slash still starts at a level.
        const std::string tail = byPath && name.front() != '/' ? "/" + name : name;
        int found = 0;
        for (std::size_t i = 0; i < objects.size(); ++i)
        {
            // The size test must come first: with a shorter path the subtraction would wrap around
            // and compare would throw.
            const bool match =
                byPath ? paths[i].size() >= tail.size() &&
                             paths[i].compare(paths[i].size() - tail.size(), tail.size(), tail) == 0
                       : names[i] == name;
            if (!match)
                continue;
            // The search goes on after the first hit, because only a full pass shows whether the
            // name is unique.
            if (++found == 1)
                entry.object = objects[i].node;
        }
        if (found > 1)
        {
            entry.object = nullptr;
            entry.ambiguous = true;
        }
    }
}

int ApplyPowerEntries(const std::vector<TPowerEntry>& entries)
{
    int applied = 0;
    // Unknown and ambiguous names have no object and are passed over. Entries are applied in list
    // order, so of two for the same object the later one is set last.
    for (const TPowerEntry& entry : entries)
        if (entry.object && SetObjectPower(*entry.object, entry.value))
            ++applied;
    return applied;
}
