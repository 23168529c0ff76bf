// CXlsxWorkbook: reading and writing the zip archive and its XML parts.
#include "foundation/xlsx/CXlsxWorkbook.h"

#include "foundation/xlsx/CXlsxException.h"
#include "foundation/xlsx/ZipLibrary.h"

#include "platform/NumberText.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

namespace
{
// Turns a workbook into the bytes of an .xlsx archive and back, with libzip for the container and
// pugixml for the parts. Loading goes from the package relationships to the workbook part, then to
// its relationships and the shared strings, and last to the worksheets, whose text cells look up
// those strings by index. Saving collects the shared strings while the worksheets are written, so
// the shared string part has to be made after them. Part names and relationship ids are built
// separately in several writers and must agree. Failures found here are thrown as CXlsxException.
constexpr const char* kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* kRelNs =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kPkgRelNs = "http://schemas.openxmlformats.org/package/2006/relationships";

// ---- Text escaping of the format: XML 1.0 cannot carry most control characters, so the
// format writes them (and an underscore that would look like such an escape) as "_xHHHH_".

bool IsHex(char c)
{
    return HexDigitValue(c) >= 0;
}

// Tests for the seven characters of "_xHHHH_" starting at i. The length test comes first and keeps
// the later indexes inside the view: in "_x0041_" only i = 0 passes, because 0 + 7 <= 7.
bool LooksLikeEscape(std::string_view text, std::size_t i)
{
    return i + 7 <= text.size() && text[i] == '_' && text[i + 1] == 'x' && IsHex(text[i + 2]) &&
           IsHex(text[i + 3]) && IsHex(text[i + 4]) && IsHex(text[i + 5]) && text[i + 6] == '_';
}

// Works byte by byte; UTF-8 bytes from 0x80 up pass through unchanged. Tab, line feed and carriage
// return stay as they are. An underscore that starts an escape lookalike is itself escaped, so
// "_x0041_" becomes "_x005F_x0041_" and UnescapeText gives back the original text instead of "A".
std::string EscapeText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F ||
            LooksLikeEscape(text, i))
        {
            // Exactly enough for the seven characters and the terminating null, since c is a
            // single byte and %04X gives four digits.
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "_x%04X_", c);
            out += buffer;
        }
        else
            out += static_cast<char>(c);
    }
    return out;
}

// Reverses EscapeText in one pass and doesn't look again at what it has decoded: "_x005F_x0041_"
// gives "_" and then the plain "x0041_".
std::string UnescapeText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (LooksLikeEscape(text, i))
        {
            unsigned code = 0;
            for (std::size_t k = 2; k < 6; ++k)
                code = code * 16 + static_cast<unsigned>(HexDigitValue(text[i + k]));
            // Only codes below 0x80 are a single byte in UTF-8. A higher one, such as "_x00E9_",
            // stays in the text as written.
            if (code < 0x80)
            {
                out += static_cast<char>(code);
                // Six here and one from the loop step over the seven characters of the escape,
                // closing underscore included, so that underscore cannot begin another escape.
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// ---- Zip reading

/// libzip's functions: no workbook is read or written without them.
const TZipApi& Zip()
{
    std::string error;
    if (const TZipApi* const api = FindZipApi(error))
        return *api;
    throw CXlsxException("the zip library cannot be loaded (" + error + ")");
}

// Discarding closes the archive without writing anything, which is all that a reader needs.
struct ZipCloser
{
    void operator()(zip_t* archive) const { Zip().discard(archive); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

// Opens an archive over bytes held by the caller and hands out whole parts by name. The bytes are
// neither copied nor freed, so they must outlive the reader.
class ZipReader
{
public:
    explicit ZipReader(std::string_view bytes)
    {
        zip_error_t error;
        Zip().error_init(&error);
        // The 0 tells libzip not to free the buffer, which stays the caller's.
        zip_source_t* source = Zip().source_buffer_create(bytes.data(), bytes.size(), 0, &error);
        if (!source)
            Fail("the file cannot be read", &error);
        // ZIP_CHECKCONS asks for extra consistency checks on the archive, and a failed check makes
        // the opening fail.
        zip_t* archive = Zip().open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
        if (!archive)
        {
            // A failed open leaves the source with the caller; after a successful one the archive
            // owns it and must be the one to release it.
            Zip().source_free(source);
            Fail("the file is not a zip archive or is damaged", &error);
        }
        Zip().error_fini(&error);
        m_archive.reset(archive);
    }

    /// The part's bytes; nothing when the archive has no such part.
    std::optional<std::string> Read(const std::string& name) const
    {
        // The exact name wins; only when it is not found is the search repeated without regard to
        // case, for archives whose entry names differ in case from the relationships.
        zip_int64_t index = Zip().name_locate(m_archive.get(), name.c_str(), 0);
        if (index < 0)
            index = Zip().name_locate(m_archive.get(), name.c_str(), ZIP_FL_NOCASE);
        if (index < 0)
            return std::nullopt;
        zip_stat_t stat;
        Zip().stat_init(&stat);
        // The size is used below only if libzip marks that field as valid.
        if (Zip().stat_index(m_archive.get(), static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
            !(stat.valid & ZIP_STAT_SIZE))
            throw CXlsxException("the part '" + name + "' cannot be read");
        // Checked before the buffer is allocated, so that the size stated in the archive cannot
        // demand more memory than the limit.
        if (stat.size > CXlsxWorkbook::kMaxPartBytes)
            throw CXlsxException("the part '" + name + "' is too large");
        zip_file_t* file = Zip().fopen_index(m_archive.get(), static_cast<zip_uint64_t>(index), 0);
        if (!file)
            throw CXlsxException("the part '" + name +
                                 "' cannot be read: " + Zip().strerror(m_archive.get()));
        std::string data(static_cast<std::size_t>(stat.size), '\0');
        const zip_int64_t got = Zip().fread(file, data.data(), data.size());
        // One byte more must give the end: a part longer than its directory says is damaged.
        char extra = 0;
        // The second read is made only after a full first one. It must return 0: a 1 means surplus
        // data, and a negative result means a read error, so both fail the test below. A short
        // first read fails by its own count.
        const zip_int64_t more =
            got == static_cast<zip_int64_t>(data.size()) ? Zip().fread(file, &extra, 1) : 0;
        const bool good = got == static_cast<zip_int64_t>(data.size()) && more == 0;
        // Closed before the throw below, because no guard object owns the file handle.
        Zip().fclose(file);
        if (!good)
            throw CXlsxException("the part '" + name + "' is damaged");
        return data;
    }

private:
    // Releases the error as well as throwing, so callers must not finish it themselves. The
    // message is copied into text first, since libzip's string belongs to the error.
    [[noreturn]] static void Fail(const char* what, zip_error_t* error)
    {
        std::string text = what;
        text += " (";
        text += Zip().error_strerror(error);
        text += ")";
        Zip().error_fini(error);
        throw CXlsxException(text);
    }

    ZipPtr m_archive;
};

// The bytes are taken as UTF-8 whatever the XML declaration says. load_buffer makes its own copy,
// so data may go away while the document is in use.
pugi::xml_document ParseXml(const std::string& name, const std::string& data)
{
    pugi::xml_document document;
    const pugi::xml_parse_result result =
        document.load_buffer(data.data(), data.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result)
        throw CXlsxException("the part '" + name + "' is not well-formed XML (" +
                             result.description() + ")");
    return document;
}

// Element names may carry any namespace prefix ("x:sheetData"); compare the local name.
std::string_view LocalName(const pugi::xml_node& node)
{
    const std::string_view name = node.name();
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Looks at direct children only and returns the first match. Without one it returns a null node,
// on which pugixml's calls do nothing or give empty results, so nested Child calls need no test at
// each level.
pugi::xml_node Child(const pugi::xml_node& node, std::string_view local)
{
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_element && LocalName(child) == local)
            return child;
    return {};
}

// Calls f for the matching direct children in document order. An exception from f leaves the loop
// and passes to the caller, which is how the readers below stop at damage.
template <class F> void ForChildren(const pugi::xml_node& node, std::string_view local, F f)
{
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_element && LocalName(child) == local)
            f(child);
}

// An attribute by local name (the relationship id is "r:id" under any prefix).
pugi::xml_attribute Attribute(const pugi::xml_node& node, std::string_view local)
{
    for (pugi::xml_attribute attribute : node.attributes())
    {
        std::string_view name = attribute.name();
        const std::size_t colon = name.find(':');
        if (colon != std::string_view::npos)
        {
            // Namespace declarations are skipped, or "xmlns:r" would be taken for the attribute
            // "r" that holds the place of a row or cell.
            if (name.substr(0, colon) == "xmlns")
                continue;
            name = name.substr(colon + 1);
        }
        if (name == local)
            return attribute;
    }
    return {};
}

// The text of a string item: a plain <t>, or the runs <r><t> of rich text; phonetic hints
// (<rPh>) are not part of the text.
std::string ItemText(const pugi::xml_node& item)
{
    std::string text;
    if (const pugi::xml_node t = Child(item, "t"))
        text += t.text().get();
    ForChildren(item, "r",
                [&](const pugi::xml_node& run) { text += Child(run, "t").text().get(); });
    // Unescaped once, after the runs have been joined.
    return UnescapeText(text);
}

// Resolves a relationship target against the folder of the part that names it.
std::string ResolveTarget(std::string_view folder, std::string_view target)
{
    // An absolute target starts at the package root; zip entry names have no leading slash, so it
    // is dropped.
    if (!target.empty() && target.front() == '/')
        return std::string(target.substr(1));
    // The pieces act as a stack. Folder "xl" with target "worksheets/sheet1.xml" gives
    // "xl/worksheets/sheet1.xml"; with "../custom/a.xml" the "xl" is popped and "custom/a.xml"
    // remains.
    std::vector<std::string> parts;
    auto push = [&](std::string_view path)
    {
        std::size_t start = 0;
        while (start <= path.size())
        {
            // Without a further slash, find gives npos, which min turns into the end of the path;
            // start then becomes size + 1 and ends the loop.
            const std::size_t slash = std::min(path.find('/', start), path.size());
            const std::string_view piece = path.substr(start, slash - start);
            if (piece == "..")
            {
                // A ".." at the root has nothing to remove and is ignored.
                if (!parts.empty())
                    parts.pop_back();
            }
            else if (!piece.empty() && piece != ".")
                parts.emplace_back(piece);
            start = slash + 1;
        }
    };
    push(folder);
    push(target);
    std::string path;
    for (const std::string& piece : parts)
        path += (path.empty() ? "" : "/") + piece;
    return path;
}

// Maps relationship ids to full part names. A missing part gives an empty map and leaves
// *sharedStrings alone, so the caller's default name holds. If an id occurs twice, the later
// target replaces the earlier one.
std::map<std::string, std::string> ReadRelationships(const ZipReader& zip, const std::string& name,
                                                     std::string_view folder,
                                                     std::string* sharedStrings)
{
    std::map<std::string, std::string> targets;
    const std::optional<std::string> data = zip.Read(name);
    if (!data)
        return targets;
    const pugi::xml_document document = ParseXml(name, *data);
    ForChildren(Child(document, "Relationships"), "Relationship",
                [&](const pugi::xml_node& relation)
                {
                    const std::string target =
                        ResolveTarget(folder, relation.attribute("Target").value());
                    targets[relation.attribute("Id").value()] = target;
                    const std::string_view type = relation.attribute("Type").value();
                    // Only the last 14 characters, the length of "/sharedStrings", are compared,
                    // so the type matches under whatever base address the file uses.
                    if (sharedStrings && type.size() >= 14 &&
                        type.substr(type.size() - 14) == "/sharedStrings")
                        *sharedStrings = target;
                });
    return targets;
}

// A string's place in the result is the index that cells use, so an empty <si> is kept as an empty
// string too. A missing part gives an empty list, which is fine for a workbook whose cells refer
// to no shared string.
std::vector<std::string> ReadSharedStrings(const ZipReader& zip, const std::string& name)
{
    std::vector<std::string> strings;
    const std::optional<std::string> data = zip.Read(name);
    if (!data)
        return strings;
    const pugi::xml_document document = ParseXml(name, *data);
    ForChildren(Child(document, "sst"), "si",
                [&](const pugi::xml_node& item) { strings.push_back(ItemText(item)); });
    return strings;
}

// The type attribute decides how <v> is read, while the formula is taken whatever the type. The
// place in where serves only the error messages.
TXlsxCell ReadCell(const pugi::xml_node& c, const std::vector<std::string>& strings,
                   const std::string& where)
{
    TXlsxCell cell;
    if (const pugi::xml_node f = Child(c, "f"))
    {
        cell.formula = f.text().get();
        // A leading "=" is dropped so that the stored formula has one form, whether or not the
        // file wrote the sign.
        if (!cell.formula.empty() && cell.formula.front() == '=')
            cell.formula.erase(0, 1);
    }
    const std::string_view type = Attribute(c, "t").value();
    const pugi::xml_node v = Child(c, "v");
    // The view points into the XML document's memory, so it is usable only while the caller's
    // document lives.
    const std::string_view value = v.text().get();
    if (type == "s")
    {
        const std::optional<unsigned> index = ParseUnsigned(value);
        // The index comes from the file and must lie inside the list: with three strings, 0 to 2
        // are accepted and 3 throws.
        if (!index || *index >= strings.size())
            throw CXlsxException("the cell " + where +
                                 " refers to a shared string that is missing");
        cell.kind = TXlsxCell::EKind::Text;
        cell.text = strings[*index];
    }
    else if (type == "inlineStr")
    {
        cell.kind = TXlsxCell::EKind::Text;
        // Inline text has the same structure as a shared string item, with <is> in the place of
        // <si>.
        cell.text = ItemText(Child(c, "is"));
    }
    else if (type == "str")
    {
        cell.kind = TXlsxCell::EKind::Text;
        cell.text = UnescapeText(value);
    }
    else if (type == "b")
    {
        cell.kind = TXlsxCell::EKind::Boolean;
        cell.number = value == "1" ? 1.0 : 0.0;
    }
    else if (type == "e")
    {
        cell.kind = TXlsxCell::EKind::Error;
        cell.text = value;
    }
    else if (v && !(value.empty() && !cell.formula.empty()))
    {
        // A number ("n", or no type). A value that is not a number is damage, not zero; a
        // formula that was never calculated (as spreadsheet libraries write them) has an
        // empty value and keeps only its formula.
        const std::optional<double> number = ParseDouble(value);
        if (!number)
            throw CXlsxException("the cell " + where + " holds no number");
        cell.kind = TXlsxCell::EKind::Number;
        cell.number = *number;
    }
    return cell;
}

// Fills the sheet from its part. A missing part is an error here, unlike missing shared strings,
// but a part without sheetData gives a sheet with no cells. cellCount runs on from sheet to sheet,
// so the limit holds for the whole workbook.
void ReadWorksheet(const ZipReader& zip, const std::string& name,
                   const std::vector<std::string>& strings, CXlsxWorksheet& sheet,
                   std::size_t& cellCount)
{
    const std::optional<std::string> data = zip.Read(name);
    if (!data)
        throw CXlsxException("the worksheet part '" + name + "' is missing");
    const pugi::xml_document document = ParseXml(name, *data);
    const pugi::xml_node sheetData = Child(Child(document, "worksheet"), "sheetData");
    // Row and cell places may be left out; they then follow the one before.
    std::uint32_t row = 0;
    ForChildren(sheetData, "row",
                [&](const pugi::xml_node& rowNode)
                {
                    if (const pugi::xml_attribute r = Attribute(rowNode, "r"))
                    {
                        const std::optional<unsigned> number = ParseUnsigned(r.value());
                        // Row numbers start at 1, so 0 is refused. A stated number also resets the
                        // count: after r="5", a row without a number is row 6.
                        if (!number || *number == 0 || *number > TCellRef::kMaxRow)
                            throw CXlsxException("a row of '" + name + "' has a bad number");
                        row = *number;
                    }
                    else if (++row > TCellRef::kMaxRow)
                        throw CXlsxException("'" + name + "' has too many rows");
                    // Starts again for each row; the first cell without a place gets column 1.
                    std::uint32_t column = 0;
                    ForChildren(
                        rowNode, "c",
                        [&](const pugi::xml_node& c)
                        {
                            TCellRef place{row, column + 1};
                            if (const pugi::xml_attribute r = Attribute(c, "r"))
                            {
                                const std::optional<TCellRef> parsed = TCellRef::Parse(r.value());
                                if (!parsed)
                                    throw CXlsxException("a cell of '" + name +
                                                         "' has a bad place '" + r.value() + "'");
                                // A stated place replaces both the row and the column, so the
                                // cell's own reference wins over the number of the row element
                                // around it.
                                place = *parsed;
                            }
                            if (place.column > TCellRef::kMaxColumn)
                                throw CXlsxException("a row of '" + name + "' has too many cells");
                            // The next cell without a place follows this one: after "C2", column
                            // 3, comes column 4.
                            column = place.column;
                            // Counted before the cell is read and stored, so the cell that passes
                            // the limit is never added.
                            if (++cellCount > CXlsxWorkbook::kMaxCells)
                                throw CXlsxException("the workbook has too many cells");
                            sheet.SetCell(place, ReadCell(c, strings, place.ToString()));
                        });
                });
}

// ---- Writing

std::string ToXmlText(const pugi::xml_document& document)
{
    std::ostringstream out;
    // Raw format adds no indentation or line breaks. pugixml writes a declaration of its own only
    // when the document has none, so the one from NewXml is not doubled.
    document.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
}

pugi::xml_document NewXml()
{
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    declaration.append_attribute("standalone") = "yes";
    return document;
}

// The blanks are tested on the text before escaping. Since EscapeText turns a null character into
// "_x0000_", c_str() does not cut the text short there.
void SetText(pugi::xml_node t, const std::string& text)
{
    // Blanks at either end survive only when the element says so.
    if (!text.empty() && (text.front() == ' ' || text.back() == ' ' || text.front() == '\t' ||
                          text.back() == '\t' || text.front() == '\n' || text.back() == '\n'))
        t.append_attribute("xml:space") = "preserve";
    t.text() = EscapeText(text).c_str();
}

// Writes the cells in the order of GetCells and adds new texts to strings. strings and stringIndex
// must be the same two objects for all sheets of a book, because the indexes written here point
// into the one shared string part.
std::string WorksheetXml(const CXlsxWorksheet& sheet, std::vector<std::string>& strings,
                         std::map<std::string, std::size_t>& stringIndex)
{
    pugi::xml_document document = NewXml();
    pugi::xml_node root = document.append_child("worksheet");
    root.append_attribute("xmlns") = kMainNs;
    root.append_attribute("xmlns:r") = kRelNs;
    pugi::xml_node data = root.append_child("sheetData");
    pugi::xml_node row;
    std::uint32_t rowNumber = 0;
    for (const auto& [place, cell] : sheet.GetCells())
    {
        // A new row element opens at the first cell and whenever the row number changes, so the
        // cells of one row must follow each other in GetCells.
        if (!row || place.row != rowNumber)
        {
            rowNumber = place.row;
            row = data.append_child("row");
            row.append_attribute("r") = rowNumber;
        }
        pugi::xml_node c = row.append_child("c");
        c.append_attribute("r") = place.ToString().c_str();
        // The formula goes in before the value, since the format wants <f> ahead of <v>. An empty
        // cell with a formula gets no <v>, and ReadCell then keeps just the formula.
        if (cell.HasFormula())
            c.append_child("f").text() = cell.formula.c_str();
        switch (cell.kind)
        {
        case TXlsxCell::EKind::Empty:
            break;
        case TXlsxCell::EKind::Number:
            if (std::isfinite(cell.number))
                c.append_child("v").text() = FormatDouble(cell.number).GetString();
            else
            {
                // The format has no infinities or NaN: such a value is an error cell.
                c.append_attribute("t") = "e";
                // Such a value comes back from ReadCell as an error cell with this text, not as a
                // number.
                c.append_child("v").text() = "#NUM!";
            }
            break;
        case TXlsxCell::EKind::Boolean:
            c.append_attribute("t") = "b";
            c.append_child("v").text() = cell.number != 0.0 ? "1" : "0";
            break;
        case TXlsxCell::EKind::Error:
            c.append_attribute("t") = "e";
            c.append_child("v").text() = cell.text.c_str();
            break;
        case TXlsxCell::EKind::Text:
            if (cell.HasFormula())
            {
                // A formula's text result is kept in the cell itself, not shared.
                c.append_attribute("t") = "str";
                SetText(c.append_child("v"), cell.text);
            }
            else
            {
                // The current size of strings is the index of a new text. The texts "a", "b", "a"
                // get 0, 1 and 0, and only the first two are stored, so the map and the list must
                // grow together.
                const auto [found, added] = stringIndex.try_emplace(cell.text, strings.size());
                if (added)
                    strings.push_back(cell.text);
                c.append_attribute("t") = "s";
                c.append_child("v").text() = static_cast<unsigned long long>(found->second);
            }
            break;
        }
    }
    return ToXmlText(document);
}

// count is the number of cells that refer to the list and uniqueCount the number of different
// texts: for the cells "a", "b", "a" they are 3 and 2.
std::string SharedStringsXml(const std::vector<std::string>& strings, std::size_t uses)
{
    pugi::xml_document document = NewXml();
    pugi::xml_node root = document.append_child("sst");
    root.append_attribute("xmlns") = kMainNs;
    root.append_attribute("count") = static_cast<unsigned long long>(uses);
    root.append_attribute("uniqueCount") = static_cast<unsigned long long>(strings.size());
    for (const std::string& text : strings)
        SetText(root.append_child("si").append_child("t"), text);
    return ToXmlText(document);
}

std::size_t CountTextCells(const CXlsxWorkbook& book)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < book.GetWorksheetCount(); ++i)
        for (const auto& entry : book.GetWorksheet(i).GetCells())
            if (entry.second.IsText() && !entry.second.HasFormula())
                ++count;
    return count;
}

// Lists the sheets in book order. The id "rId" with i + 1 is the link to the file, so
// WorkbookRelsXml must number its worksheet relationships in the same way.
std::string WorkbookXml(const CXlsxWorkbook& book)
{
    pugi::xml_document document = NewXml();
    pugi::xml_node root = document.append_child("workbook");
    root.append_attribute("xmlns") = kMainNs;
    root.append_attribute("xmlns:r") = kRelNs;
    pugi::xml_node sheets = root.append_child("sheets");
    for (std::size_t i = 0; i < book.GetWorksheetCount(); ++i)
    {
        pugi::xml_node sheet = sheets.append_child("sheet");
        sheet.append_attribute("name") = book.GetWorksheet(i).GetName().c_str();
        sheet.append_attribute("sheetId") = static_cast<unsigned long long>(i + 1);
        sheet.append_attribute("r:id") = ("rId" + std::to_string(i + 1)).c_str();
    }
    return ToXmlText(document);
}

pugi::xml_node AddRelation(pugi::xml_node root, const std::string& id, const char* type,
                           const std::string& target)
{
    pugi::xml_node relation = root.append_child("Relationship");
    relation.append_attribute("Id") = id.c_str();
    relation.append_attribute("Type") = type;
    relation.append_attribute("Target") = target.c_str();
    return relation;
}

constexpr const char* kOfficeRelTypes =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// Worksheets take the first ids, and the two other parts follow. With two sheets, rId1 and rId2
// are worksheets, rId3 the shared strings and rId4 the styles. Targets are relative to the "xl"
// folder, where the workbook part lies.
std::string WorkbookRelsXml(std::size_t sheetCount)
{
    pugi::xml_document document = NewXml();
    pugi::xml_node root = document.append_child("Relationships");
    root.append_attribute("xmlns") = kPkgRelNs;
    const std::string base = kOfficeRelTypes;
    for (std::size_t i = 0; i < sheetCount; ++i)
        AddRelation(root, "rId" + std::to_string(i + 1), (base + "worksheet").c_str(),
                    "worksheets/sheet" + std::to_string(i + 1) + ".xml");
    AddRelation(root, "rId" + std::to_string(sheetCount + 1), (base + "sharedStrings").c_str(),
                "sharedStrings.xml");
    AddRelation(root, "rId" + std::to_string(sheetCount + 2), (base + "styles").c_str(),
                "styles.xml");
    return ToXmlText(document);
}

// The entry point of the package: FromZipBytes looks for this relationship type to find the
// workbook part. The target is relative to the package root.
std::string PackageRelsXml()
{
    pugi::xml_document document = NewXml();
    pugi::xml_node root = document.append_child("Relationships");
    root.append_attribute("xmlns") = kPkgRelNs;
    AddRelation(root, "rId1", (std::string(kOfficeRelTypes) + "officeDocument").c_str(),
                "xl/workbook.xml");
    return ToXmlText(document);
}

// Names the content type of each part: the .rels parts by their extension, the others by an
// override. Part names start with a slash here, although the zip entries in ToZipBytes do not. A
// part added there needs its entry here.
std::string ContentTypesXml(std::size_t sheetCount)
{
    pugi::xml_document document = NewXml();
    pugi::xml_node root = document.append_child("Types");
    root.append_attribute("xmlns") = "http://schemas.openxmlformats.org/package/2006/content-types";
    auto addDefault = [&](const char* extension, const char* type)
    {
        pugi::xml_node node = root.append_child("Default");
        node.append_attribute("Extension") = extension;
        node.append_attribute("ContentType") = type;
    };
    auto addOverride = [&](const std::string& part, const char* type)
    {
        pugi::xml_node node = root.append_child("Override");
        node.append_attribute("PartName") = part.c_str();
        node.append_attribute("ContentType") = type;
    };
    addDefault("rels", "application/vnd.openxmlformats-package.relationships+xml");
    addDefault("xml", "application/xml");
    addOverride("/xl/workbook.xml",
                "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml");
    for (std::size_t i = 0; i < sheetCount; ++i)
        addOverride("/xl/worksheets/sheet" + std::to_string(i + 1) + ".xml",
                    "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml");
    addOverride("/xl/sharedStrings.xml",
                "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml");
    addOverride("/xl/styles.xml",
                "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml");
    return ToXmlText(document);
}

// The least style sheet spreadsheet programs accept: one font, the two required fills, one
// border and the normal cell format.
constexpr const char* kStylesXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
    "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
    "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
    "</cellStyleXfs>"
    "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "</cellXfs>"
    "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
    "</styleSheet>";

// Builds an archive in memory: Add for each part, then Finish once to get the bytes. It keeps the
// added data itself until the archive is closed, and a writer dropped before Finish discards the
// archive.
class ZipWriter
{
public:
    ZipWriter()
    {
        zip_error_t error;
        Zip().error_init(&error);
        m_source = Zip().source_buffer_create(nullptr, 0, 0, &error);
        if (m_source)
        {
            // ZIP_TRUNCATE starts from an empty archive and ignores what the source holds.
            m_archive = Zip().open_from_source(m_source, ZIP_TRUNCATE, &error);
            if (!m_archive)
            {
                // The destructor does not run when a constructor throws, so a source that no
                // archive has taken over is freed here.
                Zip().source_free(m_source);
                m_source = nullptr;
            }
        }
        if (!m_archive)
        {
            // Copied before error_fini, which releases the string.
            const std::string text = Zip().error_strerror(&error);
            Zip().error_fini(&error);
            throw CXlsxException("the workbook archive cannot be made (" + text + ")");
        }
        Zip().error_fini(&error);
        // Kept past zip_close, which writes the archive into it.
        Zip().source_keep(m_source);
    }
    ~ZipWriter()
    {
        // Still set only when Finish did not close the archive. Discarding releases the archive's
        // own hold on the source; the one from source_keep is released below. The part data in
        // m_parts is destroyed only after this body has run.
        if (m_archive)
            Zip().discard(m_archive);
        if (m_source)
            Zip().source_free(m_source);
    }
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    void Add(const std::string& name, std::string data)
    {
        // The archive reads the part's bytes only when it is closed.
        m_parts.push_back(std::move(data));
        const std::string& kept = m_parts.back();
        // The 0 keeps libzip from freeing the bytes, which belong to m_parts.
        zip_source_t* part = Zip().source_buffer(m_archive, kept.data(), kept.size(), 0);
        if (!part)
            Fail("a part cannot be added");
        if (Zip().file_add(m_archive, name.c_str(), part, ZIP_FL_ENC_UTF_8) < 0)
        {
            // file_add takes over the source only on success, so after a failure it must be freed
            // here.
            Zip().source_free(part);
            Fail("a part cannot be added");
        }
    }

    std::string Finish()
    {
        // A failed close leaves the archive open, so Fail can still read its error and the
        // destructor discards it.
        if (Zip().close(m_archive) != 0)
            Fail("the workbook archive cannot be written");
        // A successful close has freed the archive; without this the destructor would discard it a
        // second time.
        m_archive = nullptr;
        std::string bytes;
        if (Zip().source_open(m_source) != 0)
            throw CXlsxException("the workbook archive cannot be read back");
        // The size is found by seeking to the end, and the position must go back to the start
        // before reading. Each step depends on the one before, and a failed step leaves good
        // false.
        bool good = Zip().source_seek(m_source, 0, SEEK_END) == 0;
        const zip_int64_t size = good ? Zip().source_tell(m_source) : -1;
        good = size >= 0 && Zip().source_seek(m_source, 0, SEEK_SET) == 0;
        if (good)
        {
            bytes.resize(static_cast<std::size_t>(size));
            // A count other than the full size, including a negative error result, counts as
            // failure.
            good = Zip().source_read(m_source, bytes.data(), bytes.size()) == size;
        }
        // Closed in both cases before the throw below, as it was opened above.
        Zip().source_close(m_source);
        if (!good)
            throw CXlsxException("the workbook archive cannot be read back");
        return bytes;
    }

private:
    [[noreturn]] void Fail(const char* what)
    {
        throw CXlsxException(std::string(what) + " (" + Zip().strerror(m_archive) + ")");
    }

    zip_source_t* m_source = nullptr;
    zip_t* m_archive = nullptr;
    // A deque, because adding at its end does not move the strings already stored. In a vector,
    // growth could move short strings, whose bytes lie inside the string object, and leave libzip
    // with stale pointers.
    std::deque<std::string> m_parts;
};
} // namespace

// The reference points into m_sheets; whether it outlasts the next call depends on that container,
// so FromZipBytes finishes each sheet before it adds another.
CXlsxWorksheet& CXlsxWorkbook::AddWorksheet(std::string name)
{
    return m_sheets.emplace_back(std::move(name));
}

// The sheet file names must match those in ContentTypesXml and WorkbookRelsXml, all numbered from
// 1. The shared strings are written after the loop, because only then is the list complete.
std::string CXlsxWorkbook::ToZipBytes() const
{
    std::vector<std::string> strings;
    std::map<std::string, std::size_t> stringIndex;
    ZipWriter zip;
    zip.Add("[Content_Types].xml", ContentTypesXml(m_sheets.size()));
    zip.Add("_rels/.rels", PackageRelsXml());
    zip.Add("xl/workbook.xml", WorkbookXml(*this));
    zip.Add("xl/_rels/workbook.xml.rels", WorkbookRelsXml(m_sheets.size()));
    for (std::size_t i = 0; i < m_sheets.size(); ++i)
        zip.Add("xl/worksheets/sheet" + std::to_string(i + 1) + ".xml",
                WorksheetXml(m_sheets[i], strings, stringIndex));
    zip.Add("xl/sharedStrings.xml", SharedStringsXml(strings, CountTextCells(*this)));
    zip.Add("xl/styles.xml", kStylesXml);
    return zip.Finish();
}

// Builds the book completely before returning it, so any damage gives an exception and no partly
// filled workbook. bytes must stay valid during the call, because the reader works directly on
// them.
CXlsxWorkbook CXlsxWorkbook::FromZipBytes(std::string_view bytes)
{
    if (bytes.size() > kMaxFileBytes)
        throw CXlsxException("the file is too large");
    // libzip takes no bytes at all for an empty archive.
    if (bytes.empty())
        throw CXlsxException("the file is empty, not a zip archive");
    const ZipReader zip(bytes);

    // The workbook part is named by the package relationships; the usual name otherwise.
    std::string workbookName = "xl/workbook.xml";
    if (const std::optional<std::string> rels = zip.Read("_rels/.rels"))
    {
        const pugi::xml_document document = ParseXml("_rels/.rels", *rels);
        ForChildren(Child(document, "Relationships"), "Relationship",
                    [&](const pugi::xml_node& relation)
                    {
                        const std::string_view type = relation.attribute("Type").value();
                        // Compares the last 15 characters, the length of "/officeDocument", and
                        // again leaves the base address open. If several relationships match, the
                        // last one decides.
                        if (type.size() >= 15 && type.substr(type.size() - 15) == "/officeDocument")
                            workbookName = ResolveTarget("", relation.attribute("Target").value());
                    });
    }
    const std::optional<std::string> workbookData = zip.Read(workbookName);
    if (!workbookData)
        throw CXlsxException("the file has no workbook part");
    const pugi::xml_document workbookXml = ParseXml(workbookName, *workbookData);

    // The relationships of a part lie in "_rels" beside it: "xl/workbook.xml" gives folder "xl"
    // and "xl/_rels/workbook.xml.rels", while a plain "workbook.xml" gives an empty folder and
    // "_rels/workbook.xml.rels".
    const std::size_t slash = workbookName.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : workbookName.substr(0, slash);
    const std::string relsName = (folder.empty() ? "" : folder + "/") + "_rels/" +
                                 workbookName.substr(slash == std::string::npos ? 0 : slash + 1) +
                                 ".rels";
    // The usual name, which ReadRelationships replaces when the file names another one.
    std::string sharedName = (folder.empty() ? "" : folder + "/") + "sharedStrings.xml";
    const std::map<std::string, std::string> targets =
        ReadRelationships(zip, relsName, folder, &sharedName);
    const std::vector<std::string> strings = ReadSharedStrings(zip, sharedName);

    CXlsxWorkbook book;
    std::size_t cellCount = 0;
    ForChildren(Child(Child(workbookXml, "workbook"), "sheets"), "sheet",
                [&](const pugi::xml_node& sheet)
                {
                    if (book.m_sheets.size() >= kMaxWorksheets)
                        throw CXlsxException("the workbook has too many worksheets");
                    const std::string id = Attribute(sheet, "id").value();
                    const auto target = targets.find(id);
                    // An id without a relationship falls back to the usual name by position: the
                    // third sheet under "xl" is sought as "xl/worksheets/sheet3.xml". The position
                    // comes from the sheets already in the book, so this must stay ahead of
                    // AddWorksheet.
                    const std::string part =
                        target != targets.end()
                            ? target->second
                            : (folder.empty() ? "" : folder + "/") + "worksheets/sheet" +
                                  std::to_string(book.m_sheets.size() + 1) + ".xml";
                    CXlsxWorksheet& added = book.AddWorksheet(sheet.attribute("name").value());
                    ReadWorksheet(zip, part, strings, added, cellCount);
                });
    if (book.m_sheets.empty())
        throw CXlsxException("the workbook has no worksheet");
    return book;
}

// Reads the whole file into memory and passes it on. Binary mode keeps Windows from changing line
// ends and so damaging the archive.
CXlsxWorkbook CXlsxWorkbook::LoadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw CXlsxException("the file cannot be opened");
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg gives -1 on failure; this must be tested before the cast below, which would turn it
    // into a huge size.
    if (size < 0)
        throw CXlsxException("the file cannot be read");
    // FromZipBytes checks the same limit, but here it also prevents the buffer from being
    // allocated.
    if (static_cast<std::uint64_t>(size) > kMaxFileBytes)
        throw CXlsxException("the file is too large");
    in.seekg(0, std::ios::beg);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // Fewer bytes than the measured size set the fail state, so a file that became shorter
    // meanwhile is refused. An empty file passes and is refused by FromZipBytes.
    if (!in.read(bytes.data(), size))
        throw CXlsxException("the file cannot be read");
    return FromZipBytes(bytes);
}
