// The compact models' records: resistor blocks, DELPHI networks and linked flow sources.
#include "external/solver/input/CompactModelRecords.h"
#include "external/solver/input/CSolverInputError.h"
#include "external/solver/input/CSolverTextReader.h"

#include "external/solver/TCompactModels.h"

#include <algorithm>
#include <array>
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
/// four sides. `negated`: the record gives the axis with its sign turned (the package's local z
/// pointing up the global z is -3).
struct TOrientation
{
    EFace top = EFace::ZHigh, bottom = EFace::ZLow;
    std::vector<TZoneFace> sides;
};
TOrientation Orientation(const std::string& file, const TElementRecord& record, const char* key,
                         bool negated)
{
    long long axis = record.Find(key) ? RecordInteger(file, record, key) : 3;
    if (axis < -3 || axis > 3)
        Refuse(file, record, "the axis " + std::to_string(axis) + " is not +-1, 2 or 3");
    if (axis == 0)
        axis = 3;
    else if (negated)
        axis = -axis;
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
    const TOrientation o = Orientation(file, record, "orient_RESISTOR", true);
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
    const TOrientation o = Orientation(file, record, "Dir", false);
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

bool ReadFinArray(const std::string& file, const TElementRecord& record, const TBlockModel& model,
                  const TCellBox& box, const TMaterial& air, TFinArray& array)
{
    if (!record.Find("type_POROUS"))
        return false;
    const long long kind = RecordInteger(file, record, "type_POROUS");
    if (kind != 3 && kind != 4)
        return false;
    const long long countW = RecordInteger(file, record, "numPinsW_POROUS");
    const long long countL = RecordInteger(file, record, "numPinsL_POROUS");
    const double sizeW = RecordReal(file, record, "sizePinsW_POROUS");
    const double sizeL = RecordReal(file, record, "sizePinsL_POROUS");
    const long long base = RecordInteger(file, record, "baseSide_POROUS");
    const long long lengthwise = RecordInteger(file, record, "lwDir_POROUS");
    if (countW < 1 || countL < 1 || countW > 100000 || countL > 100000 || !(sizeW > 0.0) ||
        !(sizeL > 0.0) || base == 0 || base < -3 || base > 3 || lengthwise < 1 ||
        lengthwise > 3 || std::llabs(base) == lengthwise)
        Refuse(file, record, "the pins' counts, sizes or axes do not make a fin array");
    const int a = static_cast<int>(std::llabs(base) - 1), l = static_cast<int>(lengthwise - 1);
    const int w = 3 - a - l;
    const auto extent = [&](int axis)
    { return model.lines[axis][box.hi[axis]] - model.lines[axis][box.lo[axis]]; };
    const double width = extent(w), length = extent(l);
    // The box spans the array from its first pin's outer side to its last one's: N pins
    // leave N - 1 gaps. A single pin stands for a period of an array, its gap beside it.
    const auto gapOf = [](double extent, long long count, double size)
    {
        return count > 1 ? (extent - static_cast<double>(count) * size) / static_cast<double>(count - 1)
                         : extent - size;
    };
    const double gapW = gapOf(width, countW, sizeW);
    double gapL = gapOf(length, countL, sizeL);
    if (!(gapW > 0.0) || gapL < -1e-9 * length)
        Refuse(file, record, "the pins fill the box");
    // Pins as long as the box are plate fins: no gap along the length.
    const bool plates = gapL <= 1e-9 * length;
    gapL = plates ? 0.0 : gapL;
    double k = 0.0;
    for (const char* key : {"lam_POROUS_X", "lam_POROUS_Y", "lam_POROUS_Z"})
    {
        const double value = RecordReal(file, record, key);
        if (!(value >= 0.0))
            Refuse(file, record, std::string("the conductivity \"") + key + "\" is below 0");
        k = std::max(k, value);
    }
    const double pins = static_cast<double>(countW) * static_cast<double>(countL);
    const double solid = pins * sizeW * (plates ? length : sizeL) / (width * length);
    const double open = 1.0 - solid;
    // The channels: laminar between parallel walls, dp/dx = 12 mu u / (open gap^2), the
    // heat-transfer coefficient Nu k / Dh with Dh twice the gap and Nu the mean of a flow
    // developing over the box's length (FinChannelCoefficient), taken at every assembly from
    // the air passing; the developed flow's 7.54 until it passes.
    const double mu = air.viscosity, kAir = air.conductivity[0].At(model.ambient);
    const double gap = plates ? gapW : std::min(gapW, gapL);
    const auto channel = [&](double g, double share) { return 12.0 * mu / (share * g * g); };
    array.porous.cells = box;
    if (plates)
    {
        array.porous.linear[l] = channel(gapW, open);
        array.porous.linear[w] = 1e6 * channel(gapW, open);
    }
    else
    {
        // Across a row of pins the flow passes the gaps beside them, the row's open share
        // sigma, over the pins' own length; each row loses a sudden contraction's and
        // expansion's K = 0.5 (1 - sigma) + (1 - sigma)^2 of the gaps' dynamic head.
        const auto rows = [&](int along, double extent, long long count, double size,
                              double gapAcross, double openAcross)
        {
            const double covered = std::min(1.0, static_cast<double>(count) * size / extent);
            array.porous.linear[along] = covered * channel(gapAcross, openAcross);
            const double narrowing = 1.0 - openAcross;
            array.porous.quadratic[along] = static_cast<double>(count) / extent *
                                            (0.5 * narrowing + narrowing * narrowing) /
                                            (openAcross * openAcross);
        };
        rows(l, length, countL, sizeL, gapW, 1.0 - static_cast<double>(countW) * sizeW / width);
        rows(w, width, countW, sizeW, gapL, 1.0 - static_cast<double>(countL) * sizeL / length);
    }
    array.porous.linear[a] = channel(plates ? gapW : std::max(gapW, gapL), open);
    TThermalNetwork::TFinChannel fins;
    fins.active = true;
    fins.axes = {l, w};
    fins.open = open;
    fins.hydraulic = 2.0 * gap;
    fins.length = length;
    fins.viscosity = mu;
    fins.conductivity = kAir;
    fins.prandtl = kAir > 0.0 ? mu * air.heatCapacity / kAir : 0.0;
    const double h = FinChannelCoefficient(fins, 0.0);
    // Fin surface per volume: the pins' sides (a plate's two faces) per unit height.
    const double surface = plates ? 2.0 * static_cast<double>(countW) / width
                                  : pins * 2.0 * (sizeW + sizeL) / (width * length);
    array.columns.clear();
    if (!(k * solid > 0.0))
        return true;
    const int u = (a + 1) % 3, v = (a + 2) % 3;
    const auto widthOf = [&](int axis, int i) { return model.lines[axis][i + 1] - model.lines[axis][i]; };
    const int cells = box.hi[a] - box.lo[a];
    for (int j = box.lo[v]; j < box.hi[v]; ++j)
        for (int i = box.lo[u]; i < box.hi[u]; ++i)
        {
            TThermalNetwork column;
            column.cells = box;
            column.fillsBox = false;
            column.linkId = record.id;
            column.finChannel = fins;
            const double across = widthOf(u, i) * widthOf(v, j);
            const auto cellAt = [&](int along)
            {
                std::array<int, 3> c{};
                c[a] = along;
                c[u] = i;
                c[v] = j;
                return model.Index(c[0], c[1], c[2]);
            };
            // Node n: the fins in the n-th cell from the base.
            for (int n = 0; n < cells; ++n)
            {
                const int along = base > 0 ? box.hi[a] - 1 - n : box.lo[a] + n;
                const double finArea = surface * across * widthOf(a, along);
                column.links.push_back({n, cellAt(along), h * finArea, finArea});
                if (n + 1 < cells)
                {
                    const int next = base > 0 ? along - 1 : along + 1;
                    column.resistors.push_back(
                        {n, n + 1, 0.5 * (widthOf(a, along) + widthOf(a, next)) / (k * solid * across)});
                }
            }
            // The base: the cell beyond the base face, from the first fin cell's centre.
            const int first = base > 0 ? box.hi[a] - 1 : box.lo[a];
            const int beyond = base > 0 ? box.hi[a] : box.lo[a] - 1;
            if (beyond >= 0 && beyond < static_cast<int>(model.lines[a].size()) - 1)
                column.links.push_back(
                    {0, cellAt(beyond), k * solid * across / (0.5 * widthOf(a, first)), 0.0});
            array.columns.push_back(std::move(column));
        }
    return true;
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
