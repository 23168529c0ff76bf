// The compact models' records: resistor blocks, DELPHI networks and linked flow sources.
#include "external/solver/input/CompactModelRecords.h"
#include "external/solver/input/CSolverInputError.h"
#include "external/solver/input/CSolverTextReader.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace solver
{
namespace
{

[[noreturn]] void Refuse(const std::string& file, const TElementRecord& record,
                         const std::string& what)
{
    throw CSolverInputError(file, record.line,
                            record.kind + " record" +
                                (record.path.empty() ? "" : " \"" + record.path + "\"") + ": " +
                                what);
}

/// A resistance: finite and not below 0.
double Resistance(const std::string& file, const TElementRecord& record, double value,
                  const std::string& what)
{
    if (!std::isfinite(value) || value < 0.0)
        Refuse(file, record, "the resistance " + what + " is below 0 or not a number");
    return value;
}

EFace Face(int axis, bool high) { return static_cast<EFace>(axis * 2 + (high ? 1 : 0)); }

/// The top and bottom faces along a signed axis (1 to 3, negative: top low; 0: +z) and the
/// four sides.
struct TOrientation
{
    EFace top = EFace::ZHigh, bottom = EFace::ZLow;
    std::vector<TZoneFace> sides;
};
TOrientation Orientation(const std::string& file, const TElementRecord& record, const char* key)
{
    long long axis = record.Find(key) ? RecordInteger(file, record, key) : 3;
    if (axis == 0)
        axis = 3;
    if (axis < -3 || axis > 3)
        Refuse(file, record, "the axis " + std::to_string(axis) + " is not +-1, 2 or 3");
    TOrientation orientation;
    const int a = static_cast<int>(std::llabs(axis) - 1);
    orientation.top = Face(a, axis > 0);
    orientation.bottom = Face(a, axis < 0);
    for (int other = 0; other < 3; ++other)
        if (other != a)
            for (bool high : {false, true})
                orientation.sides.push_back({Face(other, high), EFacePart::Whole});
    return orientation;
}

/// A line of the record that the count of a list took in: a keyed value, a heading or the
/// block's end.
bool IsRecordLine(const std::string& text)
{
    if (!text.empty() && text[0] == '#')
        return true;
    if (text == "ENDGB")
        return true;
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos)
        return false;
    const std::size_t end = text.find(' ', start);
    if (end == std::string::npos)
        return false;
    double value = 0.0;
    const std::size_t key = text.find_first_not_of(' ', end);
    return CSolverTextReader::ParseReal(std::string_view(text).substr(start, end - start), value) &&
           key != std::string::npos;
}

} // namespace

bool ReadResistorNetwork(const std::string& file, const TElementRecord& record,
                         const TCellBox& box, TThermalNetwork& network)
{
    if (!record.Find("type_RESISTOR"))
        return false;
    const long long type = RecordInteger(file, record, "type_RESISTOR");
    if (type != 3 && type != 4 && type != 5)
        return false;
    const double jb = Resistance(file, record, RecordReal(file, record, "rjb_RESISTOR"), "Rjb");
    const double jc = Resistance(file, record, RecordReal(file, record, "rjc_RESISTOR"), "Rjc");
    const double js = Resistance(file, record, RecordReal(file, record, "rjs_RESISTOR"), "Rjs");
    const TOrientation o = Orientation(file, record, "orient_RESISTOR");
    TThermalNetwork built;
    built.cells = box;
    built.linkId = record.id;
    // Nodes: 0 junction, 1 board, 2 case, 3 sides.
    built.zones.push_back({{o.bottom, EFacePart::Whole}});
    built.zones.push_back({{o.top, EFacePart::Whole}});
    built.resistors.push_back({0, 1, jb});
    built.resistors.push_back({0, 2, jc});
    if (type == 5)
        built.zones[1].insert(built.zones[1].end(), o.sides.begin(), o.sides.end());
    else
    {
        built.zones.push_back(o.sides);
        built.resistors.push_back({0, 3, js});
    }
    network = std::move(built);
    return true;
}

TThermalNetwork ReadDelphiNetwork(const std::string& file, const TElementRecord& record,
                                  const TCellBox& box)
{
    const TOrientation o = Orientation(file, record, "Dir");
    TThermalNetwork network;
    network.cells = box;
    network.linkId = record.id;
    // Our nodes: 0 junction, then the zones bottom outer, bottom inner, sides, top outer and
    // top inner; the record's nodes 1 to 6 map onto them.
    network.zones = {{{o.bottom, EFacePart::Outer}},
                     {{o.bottom, EFacePart::Inner}},
                     o.sides,
                     {{o.top, EFacePart::Outer}},
                     {{o.top, EFacePart::Inner}}};
    static constexpr int kNode[7] = {-1, 1, 2, 3, 0, 4, 5};
    const TSolverTable* power = record.Table("DELPHI.power.numPoints");
    network.power = power && !power->empty() ? power->front().second : 0.0;
    if (!std::isfinite(network.power))
        Refuse(file, record, "the power is not a number");
    const long long count = RecordInteger(file, record, "Number of Resistors");
    if (count < 0 || static_cast<std::size_t>(count) != record.texts.size())
        Refuse(file, record, "the resistor count " + std::to_string(count) +
                                 " does not match its lines");
    for (const std::string& line : record.texts)
    {
        long long a = 0, b = 0;
        char rest[64] = {};
        if (std::sscanf(line.c_str(), "%lld%lld%63s", &a, &b, rest) != 3)
            Refuse(file, record, "the resistor line \"" + line + "\" is not two nodes and a "
                                 "resistance");
        if (a < 0 || a > 6 || b < 0 || b > 6)
            Refuse(file, record, "the resistor line \"" + line + "\" names a node outside 0-6");
        char* end = nullptr;
        const double r = std::strtod(rest, &end);
        if (end == rest || *end != '\0')
            Refuse(file, record, "the resistor line \"" + line + "\" has no resistance");
        Resistance(file, record, r, "\"" + std::string(rest) + "\"");
        // Node 0 is no node: such a resistor joins nothing.
        if (a == 0 || b == 0)
            continue;
        network.resistors.push_back({kNode[a], kNode[b], r});
    }
    return network;
}

std::vector<std::string> ReadInletPaths(const std::string& file, const TElementRecord& record)
{
    if (!record.Find("MSRC.NumberInlet"))
        return {};
    const long long count = RecordInteger(file, record, "MSRC.NumberInlet");
    std::vector<std::string> paths;
    for (const std::string& text : record.texts)
    {
        if (IsRecordLine(text))
            Refuse(file, record, "the inlet count " + std::to_string(count) +
                                     " is larger than its path lines");
        paths.push_back(text);
    }
    return paths;
}

TLinkedSource ReadSupplyControl(const std::string& file, const TElementRecord& record)
{
    TLinkedSource linked;
    linked.supply = RecordReal(file, record, "MSRC.SupplyAirTemperature");
    linked.returnReference = RecordReal(file, record, "MSRC.ReturnAirTemperature");
    linked.slope = RecordReal(file, record, "MSRC.Slope");
    linked.thermostat = RecordReal(file, record, "MSRC.ThermControlT");
    linked.linkId = record.id;
    return linked;
}

} // namespace solver
