// The DXF box reader: sections, the LAYER table and the entities of a drawing, one pair of
// lines at a time.
#include "exchange/artwork/TDXFReader.h"

#include "exchange/artwork/ArbitraryAxis.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace
{
// Turns the group-code pairs of a DXF drawing into axis-aligned boxes. ReadDXFBoxes resets the
// state and calls Run, which switches on the group code of the current pair; the section, table
// and entity kind kept in members decide what that code means. An entity accepted by StartsRecord
// opens a record, and the coordinates, radius and angles that follow widen or set the box of the
// last record. Once Run has met EOF, the records are returned as they are or merged by layer and
// colour, and axes reaching below 0 are shifted up.
enum ESection
{
    kNoSection,
    kHeader,
    kTables,
    kBlocks,
    kEntities,
};

enum ETable
{
    kNoTable,
    kLtype,
    kLayer,
    kStyle,
    kView,
    kUcs,
    kVport,
    kDimstyle,
    kAppid,
};

enum EKind
{
    kOther,
    kPolyline,
    kVertex,
    k3DFace,
    kSeqEnd,
    kLine,
    kCircle,
    kText,
    kShape,
    kSolid,
    kTrace,
    kArc,
};

constexpr double kPi = 3.14159265358979323846;

// The names stand in the order of ESection, whose value 0 means no section, so the index plus one
// is the enumerator: "TABLES" at index 1 gives 2, kTables. A name added here must take the same
// place in the enum. TableOf and KindOf rest on the same match.
int SectionOf(const std::string& name)
{
    const char* const names[] = {"HEADER", "TABLES", "BLOCKS", "ENTITIES"};
    for (int i = 0; i < 4; ++i)
        if (name == names[i])
            return i + 1;
    return kNoSection;
}

int TableOf(const std::string& name)
{
    const char* const names[] = {"LTYPE", "LAYER", "STYLE",    "VIEW",
                                 "UCS",   "VPORT", "DIMSTYLE", "APPID"};
    for (int i = 0; i < 8; ++i)
        if (name == names[i])
            return i + 1;
    return kNoTable;
}

int KindOf(const std::string& type)
{
    const char* const names[] = {"POLYLINE", "VERTEX", "3DFACE", "SEQEND", "LINE", "CIRCLE",
                                 "TEXT",     "SHAPE",  "SOLID",  "TRACE",  "ARC"};
    for (int i = 0; i < 11; ++i)
        if (type == names[i])
            return i + 1;
    return kOther;
}

// Tells which kinds get a box of their own. A VERTEX does not, because its points widen the box of
// the POLYLINE before it.
bool StartsRecord(int kind)
{
    return kind == kPolyline || kind == k3DFace || kind == kLine || kind == kSolid ||
           kind == kCircle || kind == kArc;
}

// A line of blanks gives an empty string, which ReadPair refuses as a code but accepts as a value.
std::string Trimmed(const std::string& line)
{
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    const size_t last = line.find_last_not_of(" \t\r");
    return line.substr(first, last - first + 1);
}

// Sorts each pair of limits, so callers may pass opposite corners in either order, as happens with
// a negative thickness or after a change of axes.
void SetBox(TDXFBox& box, double x0, double x1, double y0, double y1, double z0, double z1)
{
    box.xmin = std::min(x0, x1);
    box.xmax = std::max(x0, x1);
    box.ymin = std::min(y0, y1);
    box.ymax = std::max(y0, y1);
    box.zmin = std::min(z0, z1);
    box.zmax = std::max(z0, z1);
}
} // namespace

// The minima lie above the maxima here, so the first point or box taken in replaces both limits.
void TDXFBox::MakeEmpty()
{
    xmin = ymin = zmin = kEmptyMin;
    xmax = ymax = zmax = kEmptyMax;
}

void TDXFBox::Merge(const TDXFBox& other)
{
    xmin = std::min(xmin, other.xmin);
    ymin = std::min(ymin, other.ymin);
    zmin = std::min(zmin, other.zmin);
    xmax = std::max(xmax, other.xmax);
    ymax = std::max(ymax, other.ymax);
    zmax = std::max(zmax, other.zmax);
}

bool TDXFReader::ReadPair()
{
    std::string line;
    // A code line that is no number is passed over once; the pair after it must read.
    for (int attempt = 0; attempt < 2 && std::getline(m_file, line); ++attempt)
    {
        const std::string code = Trimmed(line);
        int value = 0;
        const auto [end, error] = std::from_chars(code.data(), code.data() + code.size(), value);
        // The whole trimmed line must be a number: "10" passes, "10a" and a blank line do not.
        // Dropping a single line lets the reader get back into step when a stray line has swapped
        // codes and values.
        if (error != std::errc() || end != code.data() + code.size() || code.empty())
            continue;
        if (!std::getline(m_file, line))
            break;
        m_code = value;
        m_value = Trimmed(line);
        if (m_value.size() > kMaxValue)
            m_value.resize(kMaxValue);
        m_line += 2;
        return true;
    }
    // Reached at the end of the file, when a code has no value line, or after two code lines in a
    // row that are no numbers. No message is set, so GetMessage stays empty in these cases.
    m_file.close();
    return false;
}

double TDXFReader::Number() const
{
    const char* first = m_value.data();
    const char* last = first + m_value.size();
    // std::from_chars accepts no leading plus sign, so it is stepped over. Text after the number
    // is ignored, and a value that is no number or is out of range counts as 0: "+2.5" gives 2.5,
    // "abc" gives 0.
    if (first != last && *first == '+')
        ++first;
    double value = 0.0;
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && std::isfinite(value) ? value : 0.0;
}

// The constant false lets a caller in Run end the whole read with one return statement.
bool TDXFReader::Fail(const std::string& message)
{
    m_message = message;
    m_file.close();
    return false;
}

// Stops at the first pair with another code and leaves it current, so the caller must still deal
// with that pair.
bool TDXFReader::SkipHandles()
{
    while (m_code == 5 || m_code == 100 || m_code == 102 || m_code == 105 || m_code == 330 ||
           m_code == 360)
        if (!ReadPair())
            return false;
    return true;
}

// Needs m_kind set to the new entity first, and prepares the state before any of its coordinates
// are read.
void TDXFReader::StartEntity()
{
    m_inOwnAxes = false;
    // Vertices widen their polyline's box; the points of a text or any other entity that starts
    // no box of its own would only widen the box of the entity before it.
    m_ignorePoints = !StartsRecord(m_kind) && m_kind != kVertex && m_kind != kSeqEnd;
    if (m_kind == kCircle || m_kind == kArc)
    {
        // A radius of 0 tells Run that group 40 has not come yet, so a thickness or extrusion read
        // earlier cannot build a box with the previous circle's radius.
        m_radius = 0.0;
        m_startAngle = m_endAngle = 0.0;
    }
    if (!StartsRecord(m_kind))
        return;
    // A VERTEX has returned by now and so keeps the thickness read for its POLYLINE.
    m_extrusion[0] = m_extrusion[1] = 0.0;
    m_extrusion[2] = 1.0;
    m_elevation = 0.0;
    m_thickness = 0.0;
    m_hasX = m_hasY = m_hasZ = false;
}

// Widens the last record's box by the current point. It may run again for the same point when a
// thickness or an extrusion follows the coordinates.
void TDXFReader::IncludePoint()
{
    if (m_section != kEntities || !m_hasX || !m_hasY || !m_hasZ || m_records.empty() ||
        m_ignorePoints)
        return;
    double top = m_z + m_thickness;
    if (m_inOwnAxes)
    {
        // The coordinates are overwritten with world values below, so the flag is cleared to keep
        // a later call from converting them a second time.
        m_inOwnAxes = false;
        TOcsFrame frame;
        BuildArbitraryAxisFrame(frame, m_extrusion, m_elevation);
        const double point[3] = {m_x, m_y, m_z};
        const double upper[3] = {m_x, m_y, top};
        double out[3];
        OcsToWcs(frame, upper, out);
        top = out[2];
        OcsToWcs(frame, point, out);
        m_x = out[0];
        m_y = out[1];
        m_z = out[2];
    }
    if (m_x == 0.0 && m_y == 0.0 && m_z == 0.0)
        return;
    TDXFBox& box = m_records.back().box;
    box.xmin = std::min(box.xmin, m_x);
    box.xmax = std::max(box.xmax, m_x);
    box.ymin = std::min(box.ymin, m_y);
    box.ymax = std::max(box.ymax, m_y);
    // Both ends of the thickness count, whichever is higher: z 2 with thickness 3 covers 2 to 5,
    // with thickness -3 it covers -1 to 2.
    box.zmin = std::min({box.zmin, m_z, top});
    box.zmax = std::max({box.zmax, m_z, top});
}

// Replaces the box instead of widening it, so Run can call this again whenever a radius, thickness
// or extrusion changes the circle.
void TDXFReader::SetCircleBox()
{
    if (!m_hasX || !m_hasY || !m_hasZ || m_records.empty())
        return;
    TDXFBox& box = m_records.back().box;
    const double r = m_radius;
    if (!m_inOwnAxes)
    {
        SetBox(box, m_x - r, m_x + r, m_y - r, m_y + r, m_z, m_z + m_thickness);
        return;
    }
    TOcsFrame frame;
    BuildArbitraryAxisFrame(frame, m_extrusion, m_elevation);
    const double low[3] = {m_x - r, m_y - r, 0.0};
    const double high[3] = {m_x + r, m_y + r, m_thickness};
    double a[3], b[3];
    OcsToWcs(frame, low, a);
    OcsToWcs(frame, high, b);
    SetBox(box, a[0], b[0], a[1], b[1], a[2], b[2]);
}

// Sizes the box by the span between the two angles, measured as though the arc began on the
// positive x side of its centre.
void TDXFReader::SetArcBox()
{
    if (!m_hasX || !m_hasY || !m_hasZ || m_records.empty())
        return;
    double span = m_endAngle - m_startAngle;
    // An arc may pass through angle 0: from 350 to 10 the difference is -340, which becomes a span
    // of 20.
    while (span < 0.0)
        span += 360.0;
    const double r = m_radius;
    const double d = span * kPi / 180.0;
    double x0 = 0.0, x1 = 0.0, y0 = 0.0, y1 = 0.0;
    if (span <= 90.0)
    {
        // The centre itself is a corner of this box. Radius 10 and span 30 give x from 0 to 10 and
        // y from 0 to 5.
        x0 = 0.0, x1 = r, y0 = 0.0, y1 = r * std::sin(d);
    }
    else if (span <= 180.0)
    {
        // Past 90 degrees the cosine is negative and the top of the circle is reached: radius 10
        // and span 120 give x from -5 to 10 and y from 0 to 10.
        x0 = r * std::cos(d), x1 = r, y0 = 0.0, y1 = r;
    }
    else if (span < 270.0)
    {
        x0 = -r, x1 = r, y0 = r * std::sin(d), y1 = r;
    }
    else
    {
        x0 = -r, x1 = r, y0 = -r, y1 = r;
    }
    SetBox(m_records.back().box, m_x + x0, m_x + x1, m_y + y0, m_y + y1, m_z, m_z + m_thickness);
}

// Succeeds only at EOF; a file that ends earlier makes ReadPair fail and the result false.
bool TDXFReader::Run(int method)
{
    const bool layerBoxes = method == kDXFByLayers || method == kDXFByColors;
    if (!ReadPair())
        return false;
    while (true)
    {
        // True means the current pair is used up and the loop reads the next one. A branch that
        // has already read ahead sets it to false, so that the pair in hand goes through the
        // switch instead of being lost.
        bool handled = true;
        switch (m_code)
        {
        case 0:
            if (m_value == "SECTION")
            {
                if (!ReadPair())
                    return false;
                m_section = SectionOf(m_value);
            }
            else if (m_value == "ENDSEC")
            {
                m_section = kNoSection;
                if (!ReadPair())
                    return false;
                handled = false;
            }
            else if (m_value == "TABLE")
            {
                if (!ReadPair())
                    return false;
                m_table = TableOf(m_value);
                // A further LAYER table replaces the entries of an earlier one.
                if (m_table == kLayer && layerBoxes)
                    m_layers.clear();
                if (!ReadPair() || !SkipHandles())
                    return false;
                if (m_code == 70)
                    m_declared = static_cast<int>(Number());
                else
                    handled = false;
            }
            else if (m_value == "ENDTAB")
            {
                m_table = kNoTable;
                if (!ReadPair())
                    return false;
                handled = false;
            }
            else if (m_value == "EOF")
            {
                m_file.close();
                return true;
            }
            else
            {
                // The type is copied because the next ReadPair overwrites m_value.
                const std::string type = m_value;
                if (!ReadPair() || !SkipHandles())
                    return false;
                if (m_section == kTables)
                {
                    if (m_code != 2)
                    {
                        char text[64];
                        // m_line already includes the pair just read, hence the 2 taken off.
                        std::snprintf(text, sizeof text, "Group #2 expected, Line No %d",
                                      m_line - 2);
                        return Fail(text);
                    }
                    if (m_table == kLayer && layerBoxes)
                    {
                        // One entry more than declared is let through: with 5 declared the sixth
                        // is stored and the seventh fails. A negative count is treated as 0.
                        if (static_cast<int>(m_layers.size()) >= std::max(0, m_declared) + 1)
                            return Fail("Layers quantity exceedsdeclared in TABLES section\n");
                        TDXFBox box;
                        box.name = m_value.substr(0, kMaxName);
                        m_layers.push_back(box);
                    }
                }
                else if (m_section == kEntities)
                {
                    m_kind = KindOf(type);
                    StartEntity();
                    // The layer is taken only from the pair right after the type and its handles;
                    // with any other code there, the record's layer name stays empty.
                    if (StartsRecord(m_kind))
                        m_records.push_back({type, m_code == 8 ? m_value : std::string(), {}});
                    handled = false;
                }
            }
            break;
        case 9:
            // The next complete point is then the drawing's lower limit and is stored in
            // m_extentsMin instead of widening a box.
            if (m_section == kHeader && m_value == "$EXTMIN")
                m_extentsNext = true;
            break;
        case 38:
            m_elevation = Number();
            m_inOwnAxes = true;
            break;
        // An arc is not updated here, since its box takes in the thickness when it is built at
        // group 51.
        case 39:
            m_thickness = Number();
            // A thickness given after the points still raises the box.
            if (m_kind == kCircle && m_radius > 0.0)
                SetCircleBox();
            else if (m_kind != kArc)
                IncludePoint();
            break;
        case 40:
            if (m_kind == kCircle || m_kind == kArc)
            {
                m_radius = Number();
                // A circle is complete with its radius. For an arc, angles other than 0 show that
                // groups 50 and 51 came first, as StartEntity zeroed them; otherwise group 51
                // builds the box.
                if (m_kind == kCircle)
                    SetCircleBox();
                else if (m_radius != 0.0 && m_startAngle != 0.0 && m_endAngle != 0.0)
                    SetArcBox();
            }
            break;
        case 50:
            if (m_kind == kArc)
                m_startAngle = Number();
            break;
        case 51:
            if (m_kind == kArc)
            {
                m_endAngle = Number();
                SetArcBox();
            }
            break;
        // Entities use group 62 too, but ENDTAB has reset m_table by then, so they do not change a
        // layer's colour.
        case 62:
            // A colour number is a 16-bit value: any other number names no colour.
            if (const double colour = Number(); m_table == kLayer && method == kDXFByColors &&
                                                !m_layers.empty() && colour >= -32768.0 &&
                                                colour <= 32767.0)
                m_layers.back().colour = static_cast<int>(colour);
            break;
        case 210:
        case 220:
            m_extrusion[m_code == 210 ? 0 : 1] = Number();
            m_inOwnAxes = true;
            break;
        case 230:
            m_extrusion[2] = Number();
            m_inOwnAxes = true;
            if (m_kind == kCircle && m_radius > 0.0)
                SetCircleBox();
            else if (m_kind != kCircle && m_kind != kArc)
                IncludePoint();
            break;
        default:
            if (m_code >= 10 && m_code <= 36)
            {
                // The tens digit picks the axis and the units digit the point: 21 is y of point 1,
                // 33 is z of point 3.
                const int axis = m_code / 10 - 1;
                const int sub = m_code % 10;
                if (sub > 6)
                    break;
                const double value = Number();
                if (sub == 1 || sub == 2 || sub == 6)
                    m_inOwnAxes = true;
                if (axis == 0)
                    m_x = value, m_hasX = true;
                else if (axis == 1)
                    m_y = value, m_hasY = true;
                else
                {
                    // The z value completes a point, so x and y have to come before it, and a
                    // point without a z pair is not taken in.
                    m_z = value, m_hasZ = true;
                    if (m_extentsNext)
                    {
                        m_extentsNext = false;
                        m_extentsMin[0] = m_x;
                        m_extentsMin[1] = m_y;
                        m_extentsMin[2] = m_z;
                    }
                    else
                        IncludePoint();
                }
            }
            break;
        }
        if (handled && !ReadPair())
            return false;
    }
}

bool TDXFReader::ReadDXFBoxes(const char* path, int method, std::vector<TDXFBox>& boxes)
{
    boxes.clear();
    m_message.clear();
    if (m_file.is_open())
        return false;
    // A successful open clears the stream's state, so an end-of-file flag left by the previous
    // read does no harm.
    m_file.open(path);
    if (!m_file)
        return false;
    m_method = method;
    m_code = -1;
    m_value.clear();
    m_line = 0;
    m_section = kNoSection;
    m_table = kNoTable;
    m_declared = 0;
    m_layers.clear();
    m_kind = kOther;
    m_hasX = m_hasY = m_hasZ = false;
    m_thickness = m_radius = m_startAngle = m_endAngle = m_elevation = 0.0;
    m_inOwnAxes = m_extentsNext = m_ignorePoints = false;
    std::fill(std::begin(m_extentsMin), std::end(m_extentsMin), 0.0);
    // A placeholder that gives m_records.back() a target before the first entity; it is erased
    // after a successful run.
    m_records.assign(1, TRecord{"None", "", {}});
    const bool read = Run(method);
    m_file.close();
    if (!read)
    {
        m_records.clear();
        m_layers.clear();
        return false;
    }
    m_records.erase(m_records.begin());

    if (method == kDXFByEntities)
    {
        for (const TRecord& record : m_records)
        {
            TDXFBox box = record.box;
            box.name = record.type.substr(0, kMaxName);
            // Counts the axes without extent. A line from (1,2,0) to (5,2,0) is flat in y and z,
            // so its box is emptied, while a flat rectangle counts 1 and stays. Emptied boxes keep
            // their place and name in the result.
            const int flat = (box.xmax - box.xmin == 0.0) + (box.ymax - box.ymin == 0.0) +
                             (box.zmax - box.zmin == 0.0);
            if (flat >= 2)
                box.MakeEmpty();
            boxes.push_back(box);
        }
    }
    else
    {
        // The first layer with the record's name takes its box; a record whose layer is not in the
        // table adds to none.
        for (const TRecord& record : m_records)
            for (TDXFBox& layer : m_layers)
                if (layer.name == record.layer)
                {
                    layer.Merge(record.box);
                    break;
                }
        boxes = m_layers;
        if (method == kDXFByColors)
        {
            // The first box in use of each colour gathers the later ones: with colours 1, 3, 1 the
            // first takes in the third. The emptied box stays in the list under its layer name and
            // is passed over when its turn comes.
            for (size_t i = 0; i < boxes.size(); ++i)
            {
                if (boxes[i].IsEmpty())
                    continue;
                for (size_t j = i + 1; j < boxes.size(); ++j)
                    if (!boxes[j].IsEmpty() && boxes[j].colour == boxes[i].colour)
                    {
                        boxes[i].Merge(boxes[j]);
                        boxes[j].MakeEmpty();
                    }
                boxes[i].name = "COLOR #" + std::to_string(boxes[i].colour);
            }
        }
    }
    m_records.clear();
    m_layers.clear();

    // Nothing stays below the extents' minimum or below 0.
    double lowest[3] = {m_extentsMin[0], m_extentsMin[1], m_extentsMin[2]};
    // The minimum is taken over all boxes before any is moved, so they share one shift per axis
    // and keep their positions relative to each other.
    for (const TDXFBox& box : boxes)
        if (!box.IsEmpty())
        {
            lowest[0] = std::min(lowest[0], box.xmin);
            lowest[1] = std::min(lowest[1], box.ymin);
            lowest[2] = std::min(lowest[2], box.zmin);
        }
    for (TDXFBox& box : boxes)
    {
        if (box.IsEmpty())
            continue;
        double* const mins[3] = {&box.xmin, &box.ymin, &box.zmin};
        double* const maxs[3] = {&box.xmax, &box.ymax, &box.zmax};
        // With a lowest x of -5, a box from 3 to 8 moves to 8 to 13. An axis whose lowest value is
        // 0 or more is left alone.
        for (int k = 0; k < 3; ++k)
            if (lowest[k] < 0.0)
            {
                *mins[k] -= lowest[k];
                *maxs[k] -= lowest[k];
            }
    }
    return true;
}
