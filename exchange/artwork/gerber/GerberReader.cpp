// The Gerber reader's command stream: reading lines, splitting them into commands, the command
// loop with its dispatch order, coordinate numbers and the reporting of errors.
#include "exchange/artwork/gerber/GerberReader.h"

#include "exchange/artwork/gerber/GerberText.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <list>
#include <regex>

namespace Gerber
{
namespace
{
// Turns the lines of a Gerber file into single commands and runs them against the reader's state.
// The lines are first searched for a format statement, without which nothing is reset or run. One
// splitter then carries unfinished blocks from line to line, and each resulting command is offered
// to the handlers in a fixed order until one accepts it. Coordinates are converted to integer
// units of 1/100000 millimetre and kept in the graphics state, where an axis left out keeps its
// value. Errors caught during the run are written to the output and give an empty result.
const char* const kBlanks = "\t\n\v\f\r ";

bool EndsWith(const std::string& text, const char* suffix)
{
    const std::size_t n = std::strlen(suffix);
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

/// Lines become commands: word commands end with '*'; extended commands are enclosed in '%'
/// and may hold several statements or span several lines.
class CommandSplitter
{
public:
    explicit CommandSplitter(std::vector<std::string>& commands) : m_commands(commands) {}

    /// A line with a '%' inside it (several extended commands and word commands on one line,
    /// up to a whole file) is cut after each block's closing '%' and before each opening one,
    /// and the pieces are taken as lines of their own.
    void Line(std::string line)
    {
        Trim(line);
        std::size_t start = 0;
        while (true)
        {
            // The search starts one past the piece's first character, so a '%' that opens the
            // piece is not taken for its end.
            const std::size_t inner = line.find('%', start + 1);
            if (inner == std::string::npos || inner + 1 >= line.size())
                break;
            std::size_t cut = inner + 1; // after a closing '%'
            // Outside a block, a '%' after other text opens one and belongs to the next piece:
            // X0Y0D02*%LPD*% is cut before the first '%'. In any other case it closes a block and
            // stays with this piece. SimpleLine updates m_state, so each piece must be handled
            // before the next cut is chosen.
            if (m_state == 2 && line[start] != '%')
                cut = inner; // before an opening '%'
            SimpleLine(line.substr(start, cut - start));
            start = cut;
        }
        SimpleLine(line.substr(start));
    }

private:
    static void Trim(std::string& line)
    {
        // The end is trimmed first. On a blank line the search gives npos, and npos + 1 wraps to
        // 0, so the whole line is erased.
        line.erase(line.find_last_not_of(kBlanks) + 1);
        line.erase(0, line.find_first_not_of(kBlanks));
    }

    // Sorts one trimmed piece: a complete block, the start of a block, word commands, or more text
    // for a pending block. Outside a block, text that does not end with '*' is dropped.
    void SimpleLine(std::string line)
    {
        Trim(line);
        if (line.empty() || line == "*")
            return;
        if (line.size() > 1 && line.front() == '%' && line.back() == '%')
        {
            // A new block ends one still pending, so the text collected so far is turned into
            // commands before the new ones and order is kept.
            FlushBlock(m_state, m_pending);
            std::string whole = line;
            FlushBlock(StartsWith(line, "%AM") ? 1 : 0, whole);
            m_state = 2;
        }
        else if (StartsWith(line, "%AM") || line.front() == '%')
        {
            FlushBlock(m_state, m_pending);
            m_state = StartsWith(line, "%AM") ? 1 : 0;
            m_pending = line;
        }
        else if (line.size() > 1 && line.back() == '*')
        {
            if (m_state != 2)
                AppendBlockLine(line);
            else
            {
                // Several word commands may share a line: G01*X0Y0D02* becomes G01* and X0Y0D02*.
                // The split removes the '*', so it is put back.
                std::list<std::string> pieces;
                SplitString(line, '*', pieces);
                if (pieces.size() < 2)
                    m_commands.push_back(line);
                else
                    for (const std::string& piece : pieces)
                        if (!piece.empty())
                            m_commands.push_back(piece + "*");
            }
        }
        else if (m_state != 2)
            AppendBlockLine(line);
    }

    void FlushBlock(int state, std::string& text)
    {
        if (state == 0)
            SplitExtended(text);
        else if (state == 1)
        {
            // A macro stays one command and must end with "*%". A missing '%' is appended first,
            // then a missing '*' is inserted before it: "0,0" becomes "0,0%" and then "0,0*%".
            if (text.empty() || text.back() != '%')
                text += '%';
            if (!EndsWith(text, "*%"))
                text.insert(text.size() - 1, "*");
            m_commands.push_back(text);
        }
        text.clear();
    }

    void SplitExtended(const std::string& text)
    {
        // Every '%' is removed and each statement gets its own pair, so %FSLAX24Y24*MOIN*% becomes
        // %FSLAX24Y24*% and %MOIN*%.
        std::string bare;
        for (const char c : text)
            if (c != '%')
                bare += c;
        std::list<std::string> pieces;
        SplitString(bare, '*', pieces);
        for (const std::string& piece : pieces)
            if (!piece.empty())
                m_commands.push_back("%" + piece + "*%");
    }

    void AppendBlockLine(const std::string& line)
    {
        // Lines are joined with nothing between them, so a statement broken across lines comes out
        // whole. A '%' at the end closes the block and returns the splitter to word commands.
        m_pending += line;
        if (m_pending.back() != '%')
            return;
        if (m_state == 0)
            SplitExtended(m_pending);
        else
            m_commands.push_back(m_pending);
        m_pending.clear();
        m_state = 2;
    }

    std::vector<std::string>& m_commands;
    // 0 while an extended block is pending, 1 while a macro is pending, 2 between blocks.
    int m_state = 2;
    std::string m_pending;
};

/// Whether a line holds a format statement. A line too long for the matcher (a whole file on
/// one line) is searched statement by statement.
bool HasFormatStatement(const std::string& line)
{
    static const std::regex format(R"(FS([L|T]?)([A|I]?)X(\d)(\d)Y(\d)(\d)\*)");
    if (line.size() <= GerberReader::kMaxCommandLength)
        return std::regex_search(line, format);
    std::list<std::string> pieces;
    SplitString(line, '*', pieces);
    // The piece must be shorter than the limit because the '*' the pattern needs is added back.
    // The plain search for FS spares most pieces the costlier matcher.
    for (const std::string& piece : pieces)
        if (piece.size() < GerberReader::kMaxCommandLength && piece.find("FS") != std::string::npos &&
            std::regex_search(piece + "*", format))
            return true;
    return false;
}
} // namespace

GerberReader::GerberReader(std::ostream& out) : m_out(out)
{
    // The state points at this reader's own format member, so the pointer must be set again
    // whenever the state is replaced, as Reset does.
    state.format = &format;
}

GerberReader::~GerberReader() = default;

std::vector<Paths> GerberReader::ReadFile(const std::string& path)
{
    std::ifstream in(path);
    // A file that cannot be opened gives an empty result without a message.
    if (!in)
        return {};
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return ReadLines(lines);
}

void GerberReader::Reset()
{
    currentCommand.clear();
    macros.clear();
    pointList.clear();
    objects.clear();
    state = GraphicsState();
    state.format = &format;
    contextStack.clear();
    contextStack.push_back({0, 0});
    stepRepeat = StepRepeat();
}

std::vector<Paths> GerberReader::ReadLines(const std::vector<std::string>& lines)
{
    bool found = false;
    for (const std::string& line : lines)
        if (HasFormatStatement(line))
        {
            found = true;
            break;
        }
    if (!found)
    {
        m_out << "Incorrect file format!\n";
        return {};
    }
    // Earlier data is dropped only after the format check, so refused input leaves the previous
    // objects and state in place.
    Reset();
    commands = SplitCommands(lines);
    if (commands.empty())
        return {};
    std::vector<Paths> result;
    // The clipper's exception derives from std::exception, so its handler has to stand before the
    // general one to keep its own message.
    try
    {
        RunCommands();
        if (!objects.empty())
            result = AssemblePolygons();
    }
    catch (const GerberError& error)
    {
        m_out << "exeption Q:" << error.what();
        result.clear();
    }
    catch (const ClipperLib::clipperException& error)
    {
        // The coordinate refusal says what it refused.
        m_out << "exeption Q:" << error.what();
        result.clear();
    }
    catch (const std::exception&)
    {
        // The error number is copied first because writing to the stream could change it.
        const int code = errno;
        m_out << "exeption S: " << std::strerror(code) << code << '\n';
        result.clear();
    }
    // Working data of the run is released; the objects and the state stay until the next Reset.
    currentCommand.clear();
    macros.clear();
    pointList.clear();
    return result;
}

void GerberReader::RunCommands()
{
    using Handler = bool (GerberReader::*)(const std::string&);
    // The first handler that returns true takes the command and the rest never see it, so the
    // order decides wherever two of them could match.
    static const Handler handlers[] = {
        &GerberReader::ParseGCode,          &GerberReader::ParseDCode,
        &GerberReader::ParseStepRepeat,     &GerberReader::ParseBlockAperture,
        &GerberReader::ParseAttribute,      &GerberReader::ParseImagePolarity,
        &GerberReader::ParseMacroDefinition, &GerberReader::ParseApertureDefinition,
        &GerberReader::ParseLevelCommand,   &GerberReader::ParseFormat,
        &GerberReader::ParseUnits,          &GerberReader::ParseMCode,
        &GerberReader::ParseLinear,         &GerberReader::ParseCircular,
    };
    commandNumber = 0;
    for (const std::string& command : commands)
    {
        currentCommand = command;
        ++commandNumber;
        bool taken = false;
        // The matchers recurse once per character: an overlong command is not offered.
        if (command.size() <= kMaxCommandLength)
            for (const Handler handler : handlers)
                if ((this->*handler)(currentCommand))
                {
                    taken = true;
                    break;
                }
        // An unknown or overlong command is reported with its number and the run goes on. The text
        // shown is cut at 200 characters.
        if (!taken)
        {
            const std::string shown =
                command.size() <= 200 ? command : command.substr(0, 200) + "...";
            m_out << '"' << FormatString("Line ignored (%d): '%s'", commandNumber, shown) << "\"\n";
        }
    }
}

std::vector<std::string> GerberReader::SplitCommands(const std::vector<std::string>& lines)
{
    std::vector<std::string> result;
    // One splitter serves all lines, because a block may begin on one and end on another.
    CommandSplitter splitter(result);
    for (const std::string& line : lines)
        splitter.Line(line);
    return result;
}

bool GerberReader::ParseCoordinate(std::string text, int integerDigits, int decimalDigits,
                                   int& out) const
{
    if (text.empty())
        return false;
    // A digit count of 0 falls back to that of the X axis.
    if (decimalDigits == 0)
        decimalDigits = format.xDecimalDigits;
    if (integerDigits == 0)
        integerDigits = format.xIntegerDigits;
    if (text[0] == '+')
        text.erase(0, 1);
    // The sign is taken off before padding, so that filled-in zeros land next to the digits and
    // not before the minus.
    bool negative = false;
    if (!text.empty() && text[0] == '-')
    {
        negative = true;
        text.erase(0, 1);
    }
    const double scale = (format.units == 0 ? 25.4 : 1.0) * 100000.0;
    if (text.find('.') != std::string::npos)
    {
        // A number with a decimal point is read as written, in the file's unit.
        const double value = LeadingNumber(text) * scale;
        out = ToUnits(negative ? -value : value);
        return true;
    }
    const std::size_t digits = static_cast<std::size_t>(integerDigits + decimalDigits);
    // Omitted zeros are restored to reach the full digit count. With 2 integer and 4 decimal
    // digits, 15000 without its leading zero and 015 without its trailing ones both become 015000.
    // In inches that is 1.5, or 38.1 millimetres, stored as 3810000.
    if (text.size() < digits)
    {
        if (format.zeroOmission == 0)
            text.insert(0, digits - text.size(), '0');
        else
            text.append(digits - text.size(), '0');
    }
    double value = LeadingNumber(text);
    if (format.units == 0)
        value *= 25.4;
    value *= 100000.0;
    value *= std::pow(10.0, -decimalDigits);
    if (negative)
        value = -value;
    out = ToUnits(value);
    return true;
}

void GerberReader::ReadCoordinatePair(const std::string& command)
{
    // Every part of the pattern is optional, so the search succeeds at the start of the command,
    // possibly with nothing matched. An axis that is missing there leaves its coordinate
    // unchanged, as Y is in X100D01*.
    static const std::regex pair(R"((?:G[01]{1,2})?(?:X([+-]?\d*\.?\d+))?(?:Y([+-]?\d*\.?\d+))?)");
    std::smatch match;
    if (!std::regex_search(command, match, pair))
        return;
    int value = 0;
    // Notation 0 replaces the position; otherwise the value is a step from it, so 500 followed by
    // -200 gives 300. The sum is formed in double so that it cannot overflow an int before
    // conversion.
    if (match[1].matched &&
        ParseCoordinate(match[1].str(), format.xIntegerDigits, format.xDecimalDigits, value))
        state.x = format.notation == 0 ? value : ToUnits(static_cast<double>(state.x) + value);
    if (match[2].matched &&
        ParseCoordinate(match[2].str(), format.yIntegerDigits, format.yDecimalDigits, value))
        state.y = format.notation == 0 ? value : ToUnits(static_cast<double>(state.y) + value);
}
} // namespace Gerber
