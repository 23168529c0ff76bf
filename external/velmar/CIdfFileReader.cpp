// CIdfFileReader: the IDF 3.0 board and library reader behind the loader.
#include "external/velmar/CIdfFileReader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace
{
// Factors from the file's units to metres: 100 THOU become 0.00254 m, which is 2.54 mm.
constexpr double kMillimetre = 0.001;
constexpr double kThou = 0.0000254;
/// Files beyond this are refused before they are read into memory.
constexpr std::uintmax_t kLargestFile = 512u * 1024u * 1024u;

/// A section line: ".NAME" (a quoted field may be empty).
bool IsKeyword(const std::string& field)
{
    return !field.empty() && field.front() == '.';
}

std::string Upper(std::string text)
{
    // The characters pass as unsigned char because toupper is undefined for the negative values a
    // plain char can have.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::string ReadWholeFile(const std::string& path)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
        throw CIdfError(path, 0, "the file cannot be opened");
    if (size > kLargestFile)
        throw CIdfError(path, 0, "the file is too large");
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        throw CIdfError(path, 0, "the file cannot be opened");
    // The extra parentheses around the first iterator keep this from being parsed as the
    // declaration of a function.
    std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (stream.bad())
        throw CIdfError(path, 0, "the file cannot be read");
    return text;
}
} // namespace

CIdfFileReader::CIdfFileReader(std::string_view text, std::string fileName,
                               IIdfProgress* progress)
    : m_text(text), m_fileName(std::move(fileName)), m_progress(progress)
{
}

TIdfBoard CIdfFileReader::LoadBoardFile(const std::string& path, IIdfProgress* progress)
{
    // Kept in a variable of its own so that the text outlives the reader working on it. The path
    // also serves as the file name in errors.
    const std::string text = ReadWholeFile(path);
    return CIdfFileReader(text, path, progress).ReadBoard();
}

TIdfLibrary CIdfFileReader::LoadLibraryFile(const std::string& path, IIdfProgress* progress)
{
    const std::string text = ReadWholeFile(path);
    return CIdfFileReader(text, path, progress).ReadLibrary();
}

// Throws in every case, so callers need no return after it. The line named is that of the last
// record read.
void CIdfFileReader::Fail(const std::string& message) const
{
    throw CIdfError(m_fileName, m_line, message);
}

// Names the line after the last one, where the missing end of the section would have to stand.
void CIdfFileReader::FailAtEnd(const std::string& section) const
{
    throw CIdfError(m_fileName, m_line + 1, "the file ends inside the section ." + section);
}

// Splits the next line that holds anything into m_fields. The fields last only until the next
// call, so callers copy what they still need.
bool CIdfFileReader::NextRecord()
{
    while (m_offset < m_text.size())
    {
        size_t end = m_text.find('\n', m_offset);
        if (end == std::string_view::npos)
            end = m_text.size();
        std::string_view line = m_text.substr(m_offset, end - m_offset);
        // After a last line without a line end this lies one past the size of the text, hence the
        // std::min in the percentage below.
        m_offset = end + 1;
        ++m_line;
        if (m_progress)
        {
            const int percent = static_cast<int>(
                100.0 * static_cast<double>(std::min(m_offset, m_text.size())) /
                static_cast<double>(m_text.size()));
            // Reports only when the whole percentage changes, so a file of a million lines causes
            // about a hundred calls and not a million.
            if (percent != m_lastReported)
            {
                m_lastReported = percent;
                m_progress->OnProgress(percent / 100.0);
            }
        }
        m_fields.clear();
        size_t i = 0;
        while (i < line.size())
        {
            const char c = line[i];
            // Taking '\r' as a blank makes files with Windows line ends read the same.
            if (c == ' ' || c == '\t' || c == '\r')
            {
                ++i;
                continue;
            }
            // Only a '#' in front of the first field opens a comment; in "U1 #2" the second field
            // is "#2".
            if (c == '#' && m_fields.empty())
                break; // a comment line
            if (c == '"')
            {
                // Quoted text keeps its blanks and must close on the same line. An empty pair of
                // quotes still makes a field, so the fields after it keep their places.
                const size_t close = line.find('"', i + 1);
                if (close == std::string_view::npos)
                    Fail("a quoted text is not closed");
                m_fields.emplace_back(line.substr(i + 1, close - i - 1));
                i = close + 1;
                continue;
            }
            size_t j = i;
            while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r')
                ++j;
            m_fields.emplace_back(line.substr(i, j - i));
            i = j;
        }
        // Blank and comment lines yield no fields and are passed over. After a true result
        // m_fields[0] therefore exists, which the section readers rely on without asking.
        if (!m_fields.empty())
            return true;
    }
    // The empty list also lets ReadHeader tell the end of the file from a wrong record.
    m_fields.clear();
    return false;
}

// Sets a minimum; further fields are accepted and ignored. Call it before reading any field beyond
// the first, as Number, Integer and UnitFactor do not check the index.
void CIdfFileReader::Expect(size_t fields)
{
    if (m_fields.size() < fields)
        Fail("the record has " + std::to_string(m_fields.size()) + " fields where " +
             std::to_string(fields) + " are needed");
}

double CIdfFileReader::Number(size_t field) const
{
    std::string_view text = m_fields[field];
    // std::from_chars takes no leading '+', so it is removed first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the field, so "1.5mm" fails. The finite test refuses "inf" and "nan",
    // which std::from_chars accepts.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() ||
        !std::isfinite(value))
        Fail("'" + m_fields[field] + "' is not a number");
    return value;
}

// As strict as Number about trailing text, so "3.0" fails, as does a value beyond the range of
// int. A leading '+' is refused here.
int CIdfFileReader::Integer(size_t field) const
{
    const std::string& text = m_fields[field];
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        Fail("'" + text + "' is not a whole number");
    return value;
}

double CIdfFileReader::UnitFactor(size_t field) const
{
    // The unit may be written in either case: "mm" and "MM" give the same factor.
    const std::string unit = Upper(m_fields[field]);
    if (unit == "MM")
        return kMillimetre;
    if (unit == "THOU")
        return kThou;
    Fail("unknown unit '" + m_fields[field] + "'");
}

// Checks the file type and the version and returns the fields of the record after them. The result
// is empty when there is no such record; the caller decides whether it needs one.
std::vector<std::string> CIdfFileReader::ReadHeader(const char* firstKeyword,
                                                    const char* otherKeyword)
{
    if (!NextRecord() || m_fields[0] != ".HEADER")
    {
        // No fields means the file ended; otherwise there is a record, but not the one expected.
        if (m_fields.empty())
            FailAtEnd("HEADER");
        Fail("not an IDF file: .HEADER expected");
    }
    if (!NextRecord())
        FailAtEnd("HEADER");
    Expect(2);
    if (m_fields[0] != firstKeyword && (!otherKeyword || m_fields[0] != otherKeyword))
        Fail("'" + m_fields[0] + "' where " + firstKeyword + " is expected");
    // Compared as text, so "3" or "3.00" is refused too.
    if (m_fields[1] != "3.0")
        Fail("IDF version " + m_fields[1] + " where 3.0 is expected");
    std::vector<std::string> second;
    while (true)
    {
        if (!NextRecord())
            FailAtEnd("HEADER");
        if (m_fields[0] == ".END_HEADER")
            break;
        // At most one record may stand between the version line and the end of the header.
        if (!second.empty() || IsKeyword(m_fields[0]))
            Fail("'" + m_fields[0] + "' where .END_HEADER is expected");
        second = m_fields;
        // Kept because the unit in this record is judged only after the header has been read, and
        // an error should still name this line.
        m_nameLine = m_line;
    }
    return second;
}

std::vector<CIdfFileReader::TPointRecord>
CIdfFileReader::ReadPoints(const std::string& section, double factor,
                           std::vector<std::string>* props)
{
    std::vector<TPointRecord> points;
    const std::string end = ".END_" + section;
    while (true)
    {
        if (!NextRecord())
            FailAtEnd(section);
        // Has to come before the keyword test, which the closing line would fail as well.
        if (m_fields[0] == end)
            return points;
        if (IsKeyword(m_fields[0]))
            Fail("'" + m_fields[0] + "' inside the section ." + section);
        // Properties are taken only when the caller passes a list; otherwise such a record is read
        // as a point and fails.
        if (props && m_fields[0] == "PROP")
        {
            Expect(3);
            (void)Number(2);
            // Name and value go in as neighbours, so the list always has an even length. The value
            // was checked as a number just above.
            props->push_back(m_fields[1]);
            props->push_back(m_fields[2]);
            continue;
        }
        Expect(4);
        TPointRecord record;
        record.label = Integer(0);
        // Coordinates are scaled to metres here, while the angle stays in degrees.
        record.point = {Number(1) * factor, Number(2) * factor};
        record.angle = Number(3);
        // Loops are checked only after the whole section is read, so each point remembers its own
        // line for the message.
        record.line = m_line;
        if (std::abs(record.angle) > 360.0)
            Fail("the angle " + m_fields[3] + " lies outside -360 to 360");
        points.push_back(record);
    }
}

// Neighbouring points with the same label form one loop, in file order. A label that comes back
// after another one starts a new loop. Any points at all give at least one loop.
std::vector<TIdfLoop> CIdfFileReader::MakeLoops(const std::vector<TPointRecord>& points) const
{
    std::vector<TIdfLoop> loops;
    size_t first = 0;
    while (first < points.size())
    {
        size_t last = first;
        while (last + 1 < points.size() && points[last + 1].label == points[first].label)
            ++last;
        // Fail would name the last line read, which by now is the end of the section.
        const auto fail = [&](int line, const std::string& message)
        { throw CIdfError(m_fileName, line, message); };
        if (last == first)
            fail(points[first].line, "the loop " + std::to_string(points[first].label) +
                                         " has a single point");
        TIdfLoop loop;
        const size_t count = last - first + 1;
        // Two points with an angle of 360 or -360 on the second are a circle: the first is the
        // centre, the second lies on the rim. Centre (10, 0) and rim (13, 4) give a radius of 5.
        if (count == 2 && std::abs(points[last].angle) == 360.0)
        {
            TIdfSegment circle;
            circle.kind = EIdfSegmentKind::Circle;
            circle.center = points[first].point;
            circle.radius = std::hypot(points[last].point.x - circle.center.x,
                                       points[last].point.y - circle.center.y);
            // Refuses a rim point that coincides with the centre.
            if (!(circle.radius > 0.0))
                fail(points[last].line, "the circle has no radius");
            loop.segments.push_back(circle);
        }
        else
        {
            // The largest coordinate of the loop, which sets the tolerance for its closing.
            double scale = 0.0;
            for (size_t i = first; i <= last; ++i)
                scale = std::max({scale, std::abs(points[i].point.x), std::abs(points[i].point.y)});
            // Each point's angle bends the segment that ends there, so the angle of the first
            // point is not used. Four points A, B, C, A give three segments.
            for (size_t i = first + 1; i <= last; ++i)
            {
                const double angle = points[i].angle;
                if (std::abs(angle) == 360.0)
                    fail(points[i].line, "a circle must be a loop of its own");
                TIdfSegment segment;
                segment.kind = angle == 0.0 ? EIdfSegmentKind::Line : EIdfSegmentKind::Arc;
                segment.start = points[i - 1].point;
                segment.end = points[i].point;
                segment.angle = angle;
                loop.segments.push_back(segment);
            }
            // Allows for rounding in the file in proportion to the loop's coordinates: with 0.1 m
            // as the largest, the ends may differ by about 0.0000001 m per axis. The small fixed
            // part keeps the limit above zero.
            const double tolerance = 1e-12 + 1e-6 * scale;
            if (std::abs(points[last].point.x - points[first].point.x) > tolerance ||
                std::abs(points[last].point.y - points[first].point.y) > tolerance)
                fail(points[last].line, "the loop " + std::to_string(points[first].label) +
                                            " does not close");
        }
        loops.push_back(std::move(loop));
        first = last + 1;
    }
    return loops;
}

// The records inside are not interpreted, but an unclosed quote, another keyword or the end of the
// file still fails.
void CIdfFileReader::SkipSection(const std::string& section)
{
    const std::string end = ".END_" + section;
    while (true)
    {
        if (!NextRecord())
            FailAtEnd(section);
        if (m_fields[0] == end)
            return;
        if (IsKeyword(m_fields[0]))
            Fail("'" + m_fields[0] + "' inside the section ." + section);
    }
}

void CIdfFileReader::ReadBoardOutline(TIdfBoard& board, double factor)
{
    // Taken from the record that opened the section, before the next read replaces it. This way a
    // board outline and a panel outline each wait for their own end line.
    const std::string section = m_fields[0].substr(1);
    // Board and panel outlines share this list, so a file may hold one or the other, but not both.
    if (!board.outlines.empty())
        Fail("a second board outline");
    if (!NextRecord())
        FailAtEnd(section);
    if (IsKeyword(m_fields[0]))
        Fail("the board outline has no thickness");
    const double thickness = Number(0) * factor;
    if (!(thickness > 0.0))
        Fail("the board thickness must be above 0");
    const std::vector<TPointRecord> points = ReadPoints(section, factor, nullptr);
    // Also guarantees that loops.front() below exists.
    if (points.empty())
        Fail("the board outline has no points");
    std::vector<TIdfLoop> loops = MakeLoops(points);
    TIdfOutline outline;
    outline.topHeight = thickness;
    outline.bottomHeight = 0.0;
    // The first loop is the outer edge and the others are cutouts, so the order of the loops in
    // the file matters.
    outline.loop = std::move(loops.front());
    outline.cutouts.assign(std::make_move_iterator(loops.begin() + 1),
                           std::make_move_iterator(loops.end()));
    board.outlines.push_back(std::move(outline));
}

void CIdfFileReader::ReadHoles(TIdfBoard& board, double factor)
{
    while (true)
    {
        if (!NextRecord())
            FailAtEnd("DRILLED_HOLES");
        if (m_fields[0] == ".END_DRILLED_HOLES")
            return;
        if (IsKeyword(m_fields[0]))
            Fail("'" + m_fields[0] + "' inside the section .DRILLED_HOLES");
        // Six fields are needed because the type is the sixth; the fourth and fifth are not looked
        // at.
        Expect(6);
        TIdfHole hole;
        hole.diameter = Number(0) * factor;
        hole.position = {Number(1) * factor, Number(2) * factor};
        if (!(hole.diameter > 0.0))
            Fail("the hole diameter must be above 0");
        const std::string type = Upper(m_fields[5]);
        // An unknown type is no error: the hole is kept as kIdfHoleOther.
        hole.holeType = type == "PIN"    ? kIdfHolePin
                        : type == "VIA"  ? kIdfHoleVia
                        : type == "MTG"  ? kIdfHoleMounting
                        : type == "TOOL" ? kIdfHoleTool
                                         : kIdfHoleOther;
        board.holes.push_back(hole);
    }
}

// Each component takes two records, first its names and then its position, side and status.
void CIdfFileReader::ReadPlacement(TIdfBoard& board, double factor)
{
    while (true)
    {
        if (!NextRecord())
            FailAtEnd("PLACEMENT");
        if (m_fields[0] == ".END_PLACEMENT")
            return;
        if (IsKeyword(m_fields[0]))
            Fail("'" + m_fields[0] + "' inside the section .PLACEMENT");
        Expect(3);
        // The names are copied now because reading the position line replaces the fields.
        TIdfComponent component;
        component.packageName = m_fields[0];
        component.partNumber = m_fields[1];
        component.refDes = m_fields[2];
        if (!NextRecord())
            FailAtEnd("PLACEMENT");
        if (IsKeyword(m_fields[0]))
            Fail("the placement of " + component.refDes + " has no position line");
        Expect(6);
        component.position = {Number(0) * factor, Number(1) * factor};
        component.mountOffset = Number(2) * factor;
        // An angle, so it takes no unit factor, unlike the three lengths before it.
        component.rotation = Number(3);
        const std::string side = Upper(m_fields[4]);
        if (side == "TOP")
            component.side = kIdfSideTop;
        else if (side == "BOTTOM")
            component.side = kIdfSideBottom;
        else
            Fail("unknown board side '" + m_fields[4] + "'");
        const std::string status = Upper(m_fields[5]);
        if (status != "PLACED" && status != "UNPLACED" && status != "MCAD" && status != "ECAD")
            Fail("unknown placement status '" + m_fields[5] + "'");
        // Only UNPLACED clears the flag; MCAD and ECAD count as placed.
        component.placed = status != "UNPLACED";
        board.components.push_back(std::move(component));
    }
}

void CIdfFileReader::ReadPart(TIdfLibrary& library)
{
    const std::string section = m_fields[0].substr(1);
    if (!NextRecord())
        FailAtEnd(section);
    if (IsKeyword(m_fields[0]))
        Fail("the part has no name line");
    Expect(4);
    TIdfLibraryPart part;
    part.packageName = m_fields[0];
    part.partNumber = m_fields[1];
    // Each part states its own unit, which holds for its height and its outline. Parts in MM and
    // THOU can thus stand in one library.
    const double factor = UnitFactor(2);
    const double height = Number(3) * factor;
    std::vector<std::string> props;
    const std::vector<TPointRecord> points = ReadPoints(section, factor, &props);
    if (points.empty())
        Fail("the part " + part.partNumber + " has no outline");
    std::vector<TIdfLoop> loops = MakeLoops(points);
    TIdfOutline outline;
    outline.topHeight = height;
    outline.bottomHeight = 0.0;
    outline.loop = std::move(loops.front());
    outline.cutouts.assign(std::make_move_iterator(loops.begin() + 1),
                           std::make_move_iterator(loops.end()));
    // Lets POWER_OPR win over POWER_MAX in either order: a maximum read first is overwritten, one
    // read later is ignored.
    bool operatingPower = false;
    for (size_t i = 0; i + 1 < props.size(); i += 2)
    {
        const std::string name = Upper(props[i]);
        // Needs no error check, since ReadPoints let only valid numbers into the list.
        const double value = std::strtod(props[i + 1].c_str(), nullptr);
        if (name == "THERM_COND")
            outline.conductivity = value;
        else if (name == "THETA_JB")
            outline.thetaJB = value;
        else if (name == "THETA_JC")
            outline.thetaJC = value;
        else if (name == "POWER_OPR")
        {
            part.power = value * 1000.0; // milliwatts to microwatts
            operatingPower = true;
        }
        else if (name == "POWER_MAX" && !operatingPower)
            part.power = value * 1000.0;
    }
    part.outlines.push_back(std::move(outline));
    library.parts.push_back(std::move(part));
}

TIdfBoard CIdfFileReader::ReadBoard()
{
    const std::vector<std::string> nameLine = ReadHeader("BOARD_FILE", "PANEL_FILE");
    // Without a name record the error names the end of the header; with one that is too short it
    // names that record.
    if (nameLine.size() < 2)
        throw CIdfError(m_fileName, nameLine.empty() ? m_line : m_nameLine,
                        "the header has no board name and unit");
    TIdfBoard board;
    board.name = nameLine[0];
    // UnitFactor reads m_fields and reports m_line, so both are set to the name record for the
    // call. The line number is put back because NextRecord counts on from it; the fields need not
    // be, as the next read replaces them.
    const double factor = [&]
    {
        const int endLine = m_line;
        m_line = m_nameLine;
        m_fields = nameLine;
        const double value = UnitFactor(1);
        m_line = endLine;
        return value;
    }();
    // An empty section leaves its list empty, so only these flags can tell that it has been there.
    bool holes = false;
    bool placement = false;
    while (NextRecord())
    {
        // Refers into m_fields and is valid only until a section reader fetches the next record.
        // SkipSection therefore gets a copy of the name.
        const std::string& keyword = m_fields[0];
        // A stray end line also begins with a dot and would otherwise be skipped as if it opened a
        // section.
        if (!IsKeyword(keyword) || keyword.rfind(".END_", 0) == 0)
            Fail("'" + keyword + "' outside a section");
        if (keyword == ".BOARD_OUTLINE" || keyword == ".PANEL_OUTLINE")
            ReadBoardOutline(board, factor);
        else if (keyword == ".DRILLED_HOLES" && !holes)
        {
            holes = true;
            ReadHoles(board, factor);
        }
        else if (keyword == ".PLACEMENT" && !placement)
        {
            placement = true;
            ReadPlacement(board, factor);
        }
        else if (keyword == ".DRILLED_HOLES" || keyword == ".PLACEMENT")
            Fail("a second section " + keyword);
        else
            SkipSection(keyword.substr(1));
    }
    // Sections may come in any order, so a missing outline shows only at the end of the file.
    if (board.outlines.empty())
        throw CIdfError(m_fileName, m_line + 1, "the file has no board outline");
    return board;
}

// Drops the header's optional record, as the parts bring their own units. A library without parts
// gives an empty result and no error.
TIdfLibrary CIdfFileReader::ReadLibrary()
{
    (void)ReadHeader("LIBRARY_FILE", nullptr);
    TIdfLibrary library;
    while (NextRecord())
    {
        const std::string& keyword = m_fields[0];
        if (!IsKeyword(keyword) || keyword.rfind(".END_", 0) == 0)
            Fail("'" + keyword + "' outside a section");
        // These sections may repeat, and each one adds a part; parts with equal names are all
        // kept, in file order.
        if (keyword == ".ELECTRICAL" || keyword == ".MECHANICAL")
            ReadPart(library);
        else
            SkipSection(keyword.substr(1));
    }
    return library;
}
