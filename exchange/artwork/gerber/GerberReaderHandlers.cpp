// The Gerber reader's command handlers: G, D and M codes, coordinate data, and the extended
// commands for format, units, apertures, macros, levels, step-and-repeat, block apertures and
// attributes.
#include "exchange/artwork/gerber/GerberReader.h"

#include "exchange/artwork/gerber/ApMacro.h"
#include "exchange/artwork/gerber/GerberText.h"

#include <list>
#include <regex>

namespace Gerber
{
namespace
{
// The groups in match point into text, so text must outlive them; a temporary string must not be
// passed.
bool FullMatch(const std::string& text, std::smatch& match, const std::regex& expression)
{
    return std::regex_match(text, match, expression);
}

// Callers store or switch on the position, so the order of their lists carries meaning. A value
// not in the list gives -1.
int ListPosition(const std::string& value, std::initializer_list<const char*> entries)
{
    int position = 0;
    for (const char* entry : entries)
    {
        if (value == entry)
            return position;
        ++position;
    }
    return -1;
}

/// Coordinate data the linear expression can match: no D, I or J but an optional final D code
/// before the '*'. Tested first, so that the matcher never backtracks over a long failure.
bool LooksLinear(const std::string& command)
{
    if (command.empty() || command.back() != '*')
        return false;
    std::size_t end = command.size() - 1;
    const std::size_t d = command.find('D');
    if (d != std::string::npos)
    {
        const std::string code = command.substr(d, end - d);
        if (!(code == "D1" || code == "D2" || code == "D3" || code == "D01" || code == "D02" ||
              code == "D03"))
            return false;
        end = d;
    }
    return command.find_first_of("DIJ") >= end;
}

} // namespace

// Every expression below begins with literal text: a command that does not begin so is turned
// away before the matcher runs (most commands are coordinate data, offered last).
bool GerberReader::ParseGCode(const std::string& command)
{
    // Takes only commands that are a bare G code or a comment. "G01X100D01*" matches neither
    // expression and goes on to the coordinate handlers.
    if (command.empty() || command[0] != 'G')
        return false;
    static const std::regex code(R"(^G([0]?[0-9]{2})\*$)");
    static const std::regex comment(R"(^G0?4(.*)$)");
    std::smatch match;
    if (FullMatch(command, match, code))
    {
        const int g = DigitsToInt(match[1].str());
        switch (g)
        {
        case 1:
        case 2:
        case 3:
            // The mode lasts until another of these codes, while lastGCode is overwritten by the
            // other recognised codes too; ParseCircular consults lastGCode to decide whether bare
            // data is an arc.
            state.interpolation = g;
            state.lastGCode = g;
            break;
        case 4:
            state.lastGCode = 4;
            break;
        case 36:
            // FinishPath reads regionMode, so a stroke in progress has to be finished before the
            // mode changes. Operation 2 makes first coordinates without a D code a move.
            FinishPath();
            state.regionMode = 1;
            state.lastGCode = 36;
            state.operation = 2;
            break;
        case 37:
            // The outline collected since G36 becomes a region here, while regionMode is still 1.
            FinishPath();
            state.regionMode = 0;
            state.lastGCode = 37;
            break;
        case 70:
        case 71:
            format.units = g == 70 ? 0 : 1;
            state.lastGCode = g;
            break;
        case 74:
        case 75:
            // ParseCircular tells the modes apart by this value: 1 is single-quadrant, 2 is
            // multi-quadrant, and 0 means that neither was given.
            state.quadrantMode = g == 74 ? 1 : 2;
            state.lastGCode = g;
            break;
        case 90:
        case 91:
            format.notation = g == 90 ? 0 : 1;
            state.lastGCode = g;
            break;
        default:
            m_out << "Erroror or deprecated G-code " << command;
            break;
        }
        return true;
    }
    // Tried after the plain codes: "G45*" would also match as G4 with text, and would be swallowed
    // as a comment instead of being reported.
    if (FullMatch(command, match, comment))
    {
        state.lastGCode = 4;
        return true;
    }
    return false;
}

// Handles D codes that stand without coordinates. D1 only sets the operation and adds no point; D2
// and D3 end the path, and D3 also flashes at the current point.
bool GerberReader::ParseDCode(const std::string& command)
{
    if (command.empty() || (command[0] != 'D' && command[0] != 'G'))
        return false;
    static const std::regex operation(R"(^D0?([123])\*$)");
    static const std::regex select(R"(^(?:G54)?D(\d+)\*$)");
    std::smatch match;
    if (FullMatch(command, match, operation))
    {
        const int d = DigitsToInt(match[1].str());
        if (d == 1)
            state.operation = 1;
        else
        {
            FinishPath();
            state.operation = d;
            if (d == 3)
                Flash();
        }
        return true;
    }
    // Plain D1 to D3 were taken as operations above, so what arrives here is an aperture number,
    // as in "D10*" or "G54D10*".
    if (FullMatch(command, match, select))
    {
        // StrokePath looks up state.aperture, so the pending path must be drawn before the number
        // changes.
        FinishPath();
        state.aperture = DigitsToInt(match[1].str());
        state.operation = 2;
        state.lastGCode = 54;
        FinishPath();
        return true;
    }
    return false;
}

bool GerberReader::ParseStepRepeat(const std::string& command)
{
    if (!StartsWith(command, "%SR"))
        return false;
    static const std::regex open(R"(^%SRX(\d+)Y(\d+)I([+-]?\d*\.?\d*)J([+-]?\d*\.?\d*)\*%$)");
    static const std::regex close(R"(^%SR\*%$)");
    std::smatch match;
    if (FullMatch(command, match, open))
    {
        // A new header ends a block that is still open. This has to precede the reset below, since
        // CloseStepRepeat reads the old counts and objects.
        if (contextStack.back().kind == 1)
            CloseStepRepeat();
        stepRepeat = StepRepeat();
        const int countX = DigitsToInt(match[1].str());
        const int countY = DigitsToInt(match[2].str());
        // The product is formed in double because two int counts could overflow: 100000 by 100000
        // is 1e10.
        if (static_cast<double>(countX) * countY > kMaxStepRepeatCopies)
            throw GerberError(FormatString("Step and repeat of %d", countX) +
                              FormatString(" x %d copies refused", countY));
        // One millimetre is 100000 units of 10 nm, so a step of 2.5 mm becomes 250000 and a step
        // of 0.1 inch becomes 254000.
        const double scale = (format.units == 0 ? 25.4 : 1.0) * 100000.0;
        stepRepeat.countX = countX;
        stepRepeat.countY = countY;
        stepRepeat.stepX = LeadingNumber(match[3].str()) * scale;
        stepRepeat.stepY = LeadingNumber(match[4].str()) * scale;
        // A 1 by 1 block opens no context, so its objects go straight to the enclosing destination
        // and the closing command finds nothing to expand.
        if (countX > 1 || countY > 1)
            contextStack.push_back({1, 0});
        return true;
    }
    if (FullMatch(command, match, close))
    {
        if (contextStack.back().kind == 1)
            CloseStepRepeat();
        return true;
    }
    return false;
}

bool GerberReader::ParseBlockAperture(const std::string& command)
{
    if (!StartsWith(command, "%AB"))
        return false;
    static const std::regex open(R"(^%ABD(\d+)\*%$)");
    std::smatch match;
    if (FullMatch(command, match, open))
    {
        const int n = DigitsToInt(match[1].str());
        // The entry holds the aperture's number, not a pointer; AddObject looks the block up by it
        // for objects that arrive until the block is closed.
        contextStack.push_back({2, n});
        auto& entry = apertures[n];
        // A block definition under the number of another kind of aperture replaces it: the
        // objects that follow are meant for the block.
        if (!entry || entry->GetKind() != kBlock)
        {
            entry = std::make_unique<ApBlock>(format.units);
            entry->SetOutput(m_out);
        }
        return true;
    }
    if (command == "%AB*%")
    {
        // The last path is finished while the block is still on top of the stack, otherwise it
        // would land in the enclosing destination.
        FinishPath();
        // The image entry stays: objects always need a destination.
        if (contextStack.size() > 1)
            contextStack.pop_back();
        else
            m_out << "Block aperture end without an open block (" << commandNumber << ")\n";
        return true;
    }
    return false;
}

// Attributes change nothing in the reader's state; the match only consumes the command.
bool GerberReader::ParseAttribute(const std::string& command)
{
    if (!StartsWith(command, "%T"))
        return false;
    static const std::regex attribute(R"(^%T(F|A|O|D)(.*)\*%$)");
    std::smatch match;
    return FullMatch(command, match, attribute);
}

bool GerberReader::ParseImagePolarity(const std::string& command)
{
    if (!StartsWith(command, "%IP"))
        return false;
    static const std::regex polarity(R"(^%IP(POS|NEG)\*%$)");
    std::smatch match;
    if (!FullMatch(command, match, polarity))
        return false;
    // This is the same field that %LPD and %LPC set, so a later level command overrides it.
    state.polarity = match[1].str() == "POS" ? 0 : 1;
    return true;
}

bool GerberReader::ParseMacroDefinition(const std::string& command)
{
    if (!StartsWith(command, "%AM"))
        return false;
    static const std::regex macro(R"(^%AM([^\*]+)\*([^%]+)?(%)?$)");
    std::smatch match;
    // The expression lets the body and the closing '%' be absent, so both are demanded here and an
    // incomplete macro is not stored.
    if (!FullMatch(command, match, macro) || !match[2].matched || !match[3].matched)
        return false;
    // The body is kept as raw text and split into statements only when an aperture uses it,
    // because the values of its variables come with that definition.
    macros[match[1].str()] = match[2].str();
    return true;
}

// Standard apertures are built with sizes in millimetres whatever the file's unit:
// "%ADD10C,0.05*%" in inches gives aperture 10 as a circle of 1.27 mm.
bool GerberReader::ParseApertureDefinition(const std::string& command)
{
    if (!StartsWith(command, "%ADD"))
        return false;
    static const std::regex definition(
        R"(^%ADD(\d+)([a-zA-Z_$.][a-zA-Z0-9_$.-]*)(?:,(.*))?\*%$)");
    std::smatch match;
    if (!FullMatch(command, match, definition))
        return false;
    const int n = DigitsToInt(match[1].str());
    const std::string name = match[2].str();
    std::vector<std::string> texts;
    if (match[3].matched)
        SplitStringToVector(match[3].str(), 'X', texts);
    std::vector<double> p;
    for (const std::string& text : texts)
        p.push_back(LeadingNumber(text));
    const double mm = format.units == 0 ? 25.4 : 1.0;
    const int kind = ListPosition(name, {"C", "R", "O", "P", "M"});
    // A circle needs its diameter, and a rectangle, obround or polygon two values. The check keeps
    // p[0] and p[1] below within range.
    const std::size_t needed = kind == 0 ? 1 : (kind >= 1 && kind <= 3) ? 2 : 0;
    if (p.size() < needed)
    {
        m_out << FormatString("Aperture D%d (%s) has too few parameters, not defined", n, name)
              << '\n';
        // The command counts as handled, and an aperture defined earlier under this number stays
        // in place.
        return true;
    }
    std::unique_ptr<AbstractAperture> aperture;
    switch (kind)
    {
    case 0:
        aperture = std::make_unique<ApCircle>(p[0] * mm, p.size() >= 2 ? p[1] * mm : 0.0,
                                              format.units);
        break;
    case 1:
    case 2:
    {
        const double hole = p.size() >= 3 ? p[2] * mm : 0.0;
        if (kind == 1)
            aperture = std::make_unique<ApRectangle>(p[0] * mm, p[1] * mm, hole, format.units);
        else
            aperture = std::make_unique<ApObround>(p[0] * mm, p[1] * mm, hole, format.units);
        break;
    }
    case 3:
    {
        // The vertex count allocates: a count beyond any drawn polygon is refused.
        if (!(p[1] < 1e4))
        {
            m_out << FormatString("Aperture D%d (%s) has too many vertices, not defined", n,
                                  name)
                  << '\n';
            return true;
        }
        // The third parameter is a rotation angle, so unlike the diameter and the hole it is not
        // scaled by the unit.
        aperture = std::make_unique<ApPolygon>(p[0] * mm, static_cast<int>(p[1]),
                                               p.size() >= 3 ? p[2] : 0.0,
                                               p.size() >= 4 ? p[3] * mm : 0.0, format.units);
        break;
    }
    default:
    {
        // Other names are macros. Parameters become $1, $2 and so on in order, so "1.5X0.8" gives
        // $1=1.5 and $2=0.8. They are not scaled here; the aperture receives the unit along with
        // them.
        MacroVariables variables;
        for (std::size_t i = 0; i < p.size(); ++i)
            variables[FormatString("$%d", static_cast<int>(i + 1))] = p[i];
        std::vector<std::string> statements;
        SplitStringToVector(macros[name], '*', statements);
        aperture = std::make_unique<ApMacro>(name, statements, variables, format.units);
        break;
    }
    }
    aperture->SetOutput(m_out);
    // Objects made earlier hold their own finished shapes, so replacing an aperture does not alter
    // them.
    apertures[n] = std::move(aperture);
    return true;
}

bool GerberReader::ParseLevelCommand(const std::string& command)
{
    if (!StartsWith(command, "%L"))
        return false;
    static const std::regex level(R"(^%L([PMRS])(.+)\*%$)");
    std::smatch match;
    if (!FullMatch(command, match, level))
        return false;
    const std::string value = match[2].str();
    switch (match[1].str()[0])
    {
    case 'P':
        // Polarity decides the direction of a shape's outlines and is stored with the object, so
        // the pending path is finished under the old one.
        FinishPath();
        if (value == "D")
            state.polarity = 0;
        else if (value == "C")
            state.polarity = 1;
        else
            throw GerberError("Polarity error!");
        break;
    case 'M':
        // The stored number is 0 for N, 1 for X, 2 for Y and 3 for XY.
        state.mirror = ListPosition(value, {"N", "X", "Y", "XY"});
        break;
    case 'R':
        state.rotation = LeadingNumber(value);
        break;
    default:
        state.scale = LeadingNumber(value);
        break;
    }
    return true;
}

bool GerberReader::ParseFormat(const std::string& command)
{
    if (!StartsWith(command, "%FS"))
        return false;
    static const std::regex fs(R"(^%FS([LT]?)([AI]?)X(\d)(\d)Y(\d)(\d)\*%$)");
    std::smatch match;
    if (!FullMatch(command, match, fs))
        return false;
    // An omitted letter leaves the earlier setting. "%FSLAX24Y24*%" sets both zeroOmission and
    // notation to 0, with 2 integer and 4 decimal digits for each axis.
    if (match[1].length() > 0)
        format.zeroOmission = match[1].str() == "L" ? 0 : 1;
    if (match[2].length() > 0)
        format.notation = match[2].str() == "A" ? 0 : 1;
    format.xIntegerDigits = match[3].str()[0] - '0';
    format.xDecimalDigits = match[4].str()[0] - '0';
    format.yIntegerDigits = match[5].str()[0] - '0';
    format.yDecimalDigits = match[6].str()[0] - '0';
    // The expression accepts the digits 8 and 9, which are refused here.
    if (format.xIntegerDigits > 7 || format.xDecimalDigits > 7 || format.yIntegerDigits > 7 ||
        format.yDecimalDigits > 7)
        throw GerberError("Modifiers '" + command + "' XY is out of bounds [0:7]");
    return true;
}

bool GerberReader::ParseUnits(const std::string& command)
{
    if (!StartsWith(command, "%MO"))
        return false;
    static const std::regex units(R"(^%MO(IN|MM)\*%$)");
    std::smatch match;
    if (!FullMatch(command, match, units))
        return false;
    // G70 and G71 set the same field. Steps and aperture sizes are converted as they are read, so
    // a change affects only later commands.
    format.units = match[1].str() == "IN" ? 0 : 1;
    return true;
}

bool GerberReader::ParseMCode(const std::string& command)
{
    if (command.empty() || (command[0] != 'M' && command[0] != 'D'))
        return false;
    static const std::regex mcode(R"(^M[0]?[0123]\*)");
    static const std::regex stop(R"(^D0?2M0?[02]\*)");
    // The match is tied to the start but may stop after the '*', so trailing text is tolerated.
    // The second form covers a move joined to the stop, as in "D02M02*".
    const auto flags = std::regex_constants::match_continuous;
    if (!std::regex_search(command, mcode, flags) && !std::regex_search(command, stop, flags))
        return false;
    // A stroke still being collected exists only in pointList; without this call the last one
    // would be missing from the objects.
    FinishPath();
    return true;
}

bool GerberReader::ParseLinear(const std::string& command)
{
    static const std::regex linear(
        R"(^(?:G0?1)?(?:X[+-]?\d+)?(?:Y[+-]?\d+)?[XY]*[^DIJ]*(?:D0?([123]))?\*$)");
    std::smatch match;
    if (!LooksLinear(command) || !FullMatch(command, match, linear))
        return false;
    // The expression only checks the form; the numbers are read here. The current point must be
    // moved before FinishPath, which starts the next path from it.
    ReadCoordinatePair(command);
    // Without a D code the last operation repeats: after "X0Y0D01*", "X100Y0*" draws on.
    const int d = match[1].matched ? DigitsToInt(match[1].str()) : state.operation;
    if (d == 1)
    {
        state.operation = 1;
        // Drawing only collects points, so a run of D1 commands becomes a single object at the
        // next FinishPath.
        pointList.push_back(IntPoint(state.x, state.y));
    }
    else if (d == 2)
    {
        FinishPath();
        state.operation = 2;
    }
    else if (d == 3)
    {
        // Flash clears pointList, so a path in progress has to become an object first.
        FinishPath();
        state.operation = 3;
        Flash();
    }
    return true;
}
} // namespace Gerber
