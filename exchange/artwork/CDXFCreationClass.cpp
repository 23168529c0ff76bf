// The collection of DXF entities into artwork layers and blocks, and the Gerber layer.
#include "exchange/artwork/CDXFCreationClass.h"

#include "exchange/artwork/DxfGroupFilter.h"

#include <clipper.hpp>
#include <dl_codes.h>
#include <dl_dxf.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <sstream>
#include <numbers>
#include <string_view>

namespace
{
// One NaN or infinite coordinate fails the pair, so callers can drop a bad point before it enters
// the stored geometry.
bool IsFinite(double a, double b)
{
    return std::isfinite(a) && std::isfinite(b);
}
} // namespace

CDXFCreationClass::CDXFCreationClass() = default;

CDXFCreationClass::~CDXFCreationClass() = default;

// Both readers call this before anything else, so a file that cannot be opened leaves an empty
// artwork instead of the previous drawing. The value -1 stands for no layer, no block and no first
// segment.
void CDXFCreationClass::Reset()
{
    layers.RemoveAll();
    blocks.RemoveAll();
    haveVertex = false;
    inPolyline = false;
    firstSegment = false;
    lightweight = false;
    closedPolyline = false;
    firstLineIndex = -1;
    polylineWidth = 0.0;
    previousVertex = TVertex();
    firstVertex = TVertex();
    currentLayer = -1;
    currentBlock = -1;
    m_deliveredKind.clear();
    m_openKind.clear();
    m_deliveredWidths = TEntityWidths();
    m_openWidths = TEntityWidths();
    m_openBlock = -1;
}

TDXFLayer* CDXFCreationClass::GetLayer(int index)
{
    return index >= 0 && index < layers.GetCount() ? &layers[index] : nullptr;
}

const TDXFLayer* CDXFCreationClass::GetLayer(int index) const
{
    return index >= 0 && index < layers.GetCount() ? &layers[index] : nullptr;
}

TDXFLayer* CDXFCreationClass::FindLayer(const std::string& name)
{
    for (TDXFLayer& layer : layers)
        if (std::string_view(layer.name) == name)
            return &layer;
    return nullptr;
}

const TDXFBlock* CDXFCreationClass::GetBlock(int index) const
{
    return index >= 0 && index < blocks.GetCount() ? &blocks[index] : nullptr;
}

bool CDXFCreationClass::ReadDxfFile(const std::string& path)
{
    Reset();
    try
    {
        std::ifstream file(path, std::ios::binary);
        if (!file)
            return false;
        std::string text;
        char chunk[1 << 16];
        // The last chunk usually comes up short, which fails the stream although bytes arrived;
        // gcount keeps them. A file of 100000 bytes gives 65536, then 34464 with the stream
        // failed, then 0, which ends the loop.
        while (file.read(chunk, sizeof chunk) || file.gcount() > 0)
            text.append(chunk, static_cast<std::size_t>(file.gcount()));
        // Reaching the end sets eofbit and failbit but not badbit, so this test singles out a real
        // read error.
        if (file.bad())
            return false;
        return ReadDxfText(text);
    }
    catch (const std::exception&)
    {
        return false;
    }
}

bool CDXFCreationClass::ReadDxfText(std::string_view text)
{
    Reset();
    try
    {
        std::istringstream stream(FilterArtworkDxf(text));
        // dxflib reads one group a call; each group is shown to processCodeValuePair first, as
        // dxflib's own file reading does.
        CDxfGroupCursor cursor(stream.view());
        DL_Dxf reader;
        std::string value;
        int code = 0;
        std::string_view view;
        while (cursor.Next(code, view))
        {
            value.assign(view);
            // This must come before the reader takes the same group. On a group 0 it moves the
            // finished entity's kind and widths to the delivered members, which addPolyline and
            // addVertex read when dxflib then reports that entity.
            processCodeValuePair(static_cast<unsigned>(code), value);
            if (!reader.readDxfGroups(stream, this))
                break;
        }
        return true;
    }
    catch (const std::exception&)
    {
        // Out of memory inside dxflib or here: what was collected stays, the reading failed.
        return false;
    }
}

// The table holds fractions from 0 to 1, which are scaled to 255 and truncated. Index 1 or -1 is
// {1, 0, 0} and gives 0x0000FF, red; index 7 is white and so comes out black.
COLORREF CDXFCreationClass::ColourOfIndex(int index)
{
    const long magnitude = std::labs(static_cast<long>(index));
    if (magnitude > 255)
        return RGB(0, 0, 0);
    const double* rgb = dxfColors[magnitude];
    const COLORREF colour =
        RGB(static_cast<unsigned>(rgb[0] * 255.0), static_cast<unsigned>(rgb[1] * 255.0),
            static_cast<unsigned>(rgb[2] * 255.0));
    return colour == 0xFFFFFF ? RGB(0, 0, 0) : colour;
}

namespace
{
/// A real as dxflib reads one (a decimal comma taken as a point), in the C locale; 0 when it
/// is no finite number.
double RealOf(std::string_view view)
{
    // std::from_chars accepts neither leading blanks nor a plus sign, so both are taken off first.
    while (!view.empty() && (view.front() == ' ' || view.front() == '\t'))
        view.remove_prefix(1);
    if (!view.empty() && view.front() == '+')
        view.remove_prefix(1);
    // The copy holds no comma any more, so the recursion goes one level deep: "0,25" is read again
    // as "0.25".
    if (view.find(',') != std::string_view::npos)
    {
        std::string copy(view);
        std::replace(copy.begin(), copy.end(), ',', '.');
        return RealOf(std::string_view(copy));
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    (void)end;
    // Text after the number is ignored, so "0.5x" gives 0.5. A value out of range such as "1e999"
    // reports an error and gives 0; "inf" and "nan" parse without error, hence the second test.
    return error == std::errc() && std::isfinite(value) ? value : 0.0;
}
} // namespace

// Collects the kind and widths of the entity whose groups are passing. For an LWPOLYLINE with 43 =
// 0.25, the constant waits in m_openWidths until the next group 0 hands it over. A code that
// repeats within one entity keeps its last value.
void CDXFCreationClass::processCodeValuePair(unsigned int groupCode, const std::string& groupValue)
{
    switch (groupCode)
    {
    case 0:
        m_deliveredKind = std::move(m_openKind);
        m_openKind = groupValue;
        m_deliveredWidths = m_openWidths;
        // Cleared so that an entity without width groups does not inherit those of the one before
        // it.
        m_openWidths = TEntityWidths();
        break;
    case 40:
        m_openWidths.start = RealOf(groupValue);
        break;
    case 41:
        m_openWidths.end = RealOf(groupValue);
        break;
    case 43:
        m_openWidths.constant = RealOf(groupValue);
        break;
    default:
        break;
    }
}

void CDXFCreationClass::addLayer(const DL_LayerData& data)
{
    // The first layer of a name wins, including one that FindTarget made earlier for an entity; a
    // later table entry changes neither its colour nor its segments.
    if (FindLayer(data.name) != nullptr)
        return;
    TDXFLayer layer;
    layer.name = CString(data.name.c_str(), static_cast<int>(data.name.size()));
    layer.colour = ColourOfIndex(attributes.getColor());
    layers.Add(layer);
}

// Opens a block: until endBlock, FindTarget sends segments here instead of to a layer. A base
// coordinate that is not finite becomes 0, because AppendLine subtracts the base from the points
// it stores.
void CDXFCreationClass::addBlock(const DL_BlockData& data)
{
    TDXFBlock block;
    block.name = CString(data.name.c_str(), static_cast<int>(data.name.size()));
    block.baseX = std::isfinite(data.bpx) ? data.bpx : 0.0;
    block.baseY = std::isfinite(data.bpy) ? data.bpy : 0.0;
    blocks.Add(block);
    m_openBlock = blocks.GetCount() - 1;
}

void CDXFCreationClass::endBlock()
{
    m_openBlock = -1;
}

// A polyline keeps indices between callbacks and resolves them here each time, so growth of the
// layer or block array cannot leave it with a stale pointer. A valid block index takes precedence
// over the layer.
Array<TDXFLine>* CDXFCreationClass::LinesOf(int layer, int block)
{
    if (block >= 0 && block < blocks.GetCount())
        return &blocks[block].lines;
    if (layer >= 0 && layer < layers.GetCount())
        return &layers[layer].lines;
    return nullptr;
}

CDXFCreationClass::TTarget CDXFCreationClass::FindTarget()
{
    TTarget target;
    if (m_openBlock >= 0 && m_openBlock < blocks.GetCount())
    {
        // A block's contents take the layer of each INSERT that places them.
        target.block = m_openBlock;
        target.lines = &blocks[m_openBlock].lines;
        return target;
    }
    // An entity's layer need not be declared in the LAYER table (a drawing may have none, and
    // layer "0" always exists): an undeclared layer is made on its first entity.
    const std::string name = attributes.getLayer().empty() ? "0" : attributes.getLayer();
    for (int i = 0; i < layers.GetCount(); ++i)
        if (std::string_view(layers[i].name) == name)
        {
            target.layer = i;
            target.lines = &layers[i].lines;
            return target;
        }
    TDXFLayer layer;
    layer.name = CString(name.c_str(), static_cast<int>(name.size()));
    // By layer (256) or by block (0) has no layer entry to follow: the default colour.
    const int colour = attributes.getColor();
    layer.colour = ColourOfIndex(colour >= 1 && colour <= 255 ? colour : kDefaultColourIndex);
    layers.Add(layer);
    target.layer = layers.GetCount() - 1;
    // Taken from the stored layer, not from the local copy that was added. Adding another layer
    // later may move the storage, so the pointer is for use within the current callback.
    target.lines = &layers[target.layer].lines;
    return target;
}

// The line comes by value, so the shift leaves the caller's segment alone. With the base point at
// (10, 5), a segment from (12, 5) to (20, 5) is stored as (2, 0) to (10, 0); its length and so its
// area stay valid.
void CDXFCreationClass::AppendLine(Array<TDXFLine>& lines, TDXFLine line) const
{
    // Block contents are kept relative to the block's base point.
    if (m_openBlock >= 0 && m_openBlock < blocks.GetCount())
    {
        const TDXFBlock& block = blocks[m_openBlock];
        line.x1 -= block.baseX;
        line.y1 -= block.baseY;
        line.x2 -= block.baseX;
        line.y2 -= block.baseY;
    }
    lines.Add(line);
}

// Starts a polyline: addVertex then turns its vertices into segments and endEntity settles the two
// ends. Target and width are fixed here, while the delivered members still describe the polyline
// and not one of its vertices.
void CDXFCreationClass::addPolyline(const DL_PolylineData& data)
{
    inPolyline = true;
    firstSegment = true;
    haveVertex = false;
    // The segments go to the polyline's layer, whatever layer its vertices name.
    const TTarget target = FindTarget();
    currentLayer = target.layer;
    currentBlock = target.block;
    closedPolyline = (data.flags & 1) != 0;
    firstLineIndex = -1;
    lightweight = m_deliveredKind == "LWPOLYLINE";
    if (lightweight)
    {
        // A lightweight polyline's 40 and 41 belong to its vertices; its own width is 43.
        polylineWidth = m_deliveredWidths.constant;
        return;
    }
    const double start = m_deliveredWidths.start;
    const double end = m_deliveredWidths.end;
    // A tapering width is flattened to its mean: 0.2 and 0.4 give 0.3.
    polylineWidth = (start + end) * 0.5;
    if (start == 0.0 && end == 0.0)
        polylineWidth = m_deliveredWidths.constant;
}

void CDXFCreationClass::addVertex(const DL_VertexData& data)
{
    if (!inPolyline)
        return;
    Array<TDXFLine>* lines = LinesOf(currentLayer, currentBlock);
    if (lines == nullptr)
        return;
    // A vertex that is not finite is skipped, and the next usable one is joined directly to the
    // one before it.
    if (!IsFinite(data.x, data.y))
        return;
    TVertex vertex;
    vertex.x = data.x;
    vertex.y = data.y;
    vertex.z = data.z;
    vertex.bulge = data.bulge;
    if (!lightweight)
    {
        vertex.startWidth = m_deliveredWidths.start;
        vertex.endWidth = m_deliveredWidths.end;
    }
    // The first vertex gives no segment, so three vertices make two. It is remembered for closing
    // the polyline.
    if (!haveVertex)
    {
        previousVertex = vertex;
        firstVertex = vertex;
        haveVertex = true;
        return;
    }
    TDXFLine line = PolylineSegment(previousVertex, vertex);
    if (firstSegment)
    {
        // The outer start is cut flat at the vertex. The following segments keep flags 0, which
        // lets them reach half a width past their ends and so overlap at the joints.
        line.endFlags = TDXFLine::kFlatStart;
        firstSegment = false;
        // Read before the append, so the count is the index the segment is about to get.
        firstLineIndex = lines->GetCount();
    }
    AppendLine(*lines, line);
    previousVertex = vertex;
}

TDXFLine CDXFCreationClass::PolylineSegment(const TVertex& from, const TVertex& to) const
{
    TDXFLine line;
    line.x1 = from.x;
    line.y1 = from.y;
    line.x2 = to.x;
    line.y2 = to.y;
    line.width = polylineWidth;
    // Without a width of its own the polyline takes the mean of the ending vertex's two widths, so
    // the width can differ from segment to segment.
    if (line.width == 0.0)
        line.width = (to.startWidth + to.endWidth) * 0.5;
    line.UpdateArea();
    line.endFlags = 0;
    return line;
}

// Finishes an open polyline and clears its state. With fewer than two usable vertices
// firstLineIndex is still -1 and no segment is touched.
void CDXFCreationClass::endEntity()
{
    if (inPolyline)
    {
        Array<TDXFLine>* lines = LinesOf(currentLayer, currentBlock);
        if (closedPolyline && lines != nullptr && firstLineIndex >= 0 &&
            firstLineIndex < lines->GetCount())
        {
            // A closed polyline has no ends: its last vertex joins its first.
            if (previousVertex.x != firstVertex.x || previousVertex.y != firstVertex.y)
                AppendLine(*lines, PolylineSegment(previousVertex, firstVertex));
            (*lines)[firstLineIndex].endFlags = 0;
        }
        else if (lines != nullptr && firstLineIndex >= 0 && !lines->IsEmpty())
        {
            // The polyline's segments were appended to this array in a row, so the last entry is
            // its own. If it is also the first segment it keeps the flat start and ends flat on
            // both sides.
            TDXFLine& last = (*lines)[lines->GetCount() - 1];
            last.endFlags = last.endFlags == TDXFLine::kFlatStart
                                ? TDXFLine::kFlatStart | TDXFLine::kFlatEnd
                                : TDXFLine::kFlatEnd;
        }
        currentLayer = -1;
        currentBlock = -1;
    }
    haveVertex = false;
    inPolyline = false;
    lightweight = false;
    closedPolyline = false;
    firstLineIndex = -1;
    polylineWidth = 0.0;
}

// Turns a four-cornered solid into one segment along its longer direction. Corners 0-1 and 2-3 are
// opposite edges, as are 0-2 and 1-3. For (0, 0), (4, 0), (0, 1), (4, 1) the edges measure 4 and
// 1, so the centre line runs from (0, 0.5) to (4, 0.5) with width 1. Equal edges take the second
// branch.
void CDXFCreationClass::addSolid(const DL_SolidData& data)
{
    const TTarget target = FindTarget();
    if (target.lines == nullptr)
        return;
    TPoint2D p[4];
    for (int i = 0; i < 4; ++i)
    {
        if (!IsFinite(data.x[i], data.y[i]))
            return;
        p[i] = {data.x[i], data.y[i]};
    }
    const auto distance = [](const TPoint2D& a, const TPoint2D& b)
    { return std::hypot(b.x - a.x, b.y - a.y); };
    const double d01 = distance(p[0], p[1]);
    const double d02 = distance(p[0], p[2]);
    const double d23 = distance(p[2], p[3]);
    const double d13 = distance(p[1], p[3]);
    TDXFLine line;
    TPoint2D start;
    TPoint2D end;
    if (std::max(d02, d13) > std::max(d01, d23))
    {
        start = (p[0] + p[1]) * 0.5;
        end = (p[2] + p[3]) * 0.5;
        line.width = (d01 + d23) / 2.0;
    }
    else
    {
        start = (p[0] + p[2]) * 0.5;
        end = (p[1] + p[3]) * 0.5;
        line.width = (d02 + d13) / 2.0;
    }
    line.x1 = start.x;
    line.y1 = start.y;
    line.x2 = end.x;
    line.y2 = end.y;
    line.UpdateArea();
    line.endFlags = 0;
    AppendLine(*target.lines, line);
}

void CDXFCreationClass::addInsert(const DL_InsertData& data)
{
    const TTarget target = FindTarget();
    if (target.lines == nullptr)
        return;
    int found = -1;
    // Of several blocks with the same name the first one defined is placed; an unknown name adds
    // no segments.
    for (int i = 0; i < blocks.GetCount(); ++i)
        if (std::string_view(blocks[i].name) == data.name)
        {
            found = i;
            break;
        }
    if (found < 0)
        return;
    const double sx = data.sx;
    const double sy = data.sy;
    const double angle = data.angle * std::numbers::pi / 180.0;
    if (!IsFinite(data.ipx, data.ipy) || !IsFinite(sx, sy) || !std::isfinite(angle))
        return;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // Scales, then turns counterclockwise, then moves; the order matters when the scales differ.
    // With scales 2 and 1, a turn of 90 degrees and the insertion point (10, 0), the point (3, 1)
    // becomes (6, 1) and lands on (9, 6). Points are relative to the block's base, which therefore
    // falls on the insertion point.
    const auto place = [&](double x, double y)
    {
        const double scaledX = sx * x;
        const double scaledY = sy * y;
        return TPoint2D{data.ipx + c * scaledX - s * scaledY, data.ipy + s * scaledX + c * scaledY};
    };
    // Only the segments the block held before this insert: an insert of the open block into
    // itself copies what was there, once.
    const int count = blocks[found].lines.GetCount();
    target.lines->EnsureCapacity(target.lines->GetCount() + count);
    for (int i = 0; i < count; ++i)
    {
        const TDXFLine& source = blocks[found].lines[i];
        // The width follows the scaling across the segment's direction; a turn keeps it.
        const double dx = sx * (source.x2 - source.x1);
        const double dy = sy * (source.y2 - source.y1);
        // The angle is that of the scaled segment, which the width formula needs. A vertical one
        // is set apart to avoid dividing by zero.
        const double a = dx == 0.0 ? std::numbers::pi / 2.0 : std::atan(dy / dx);
        TDXFLine line = source;
        const TPoint2D start = place(source.x1, source.y1);
        const TPoint2D end = place(source.x2, source.y2);
        line.x1 = start.x;
        line.y1 = start.y;
        line.x2 = end.x;
        line.y2 = end.y;
        // With scales 2 and 3, a horizontal segment 0.2 wide becomes 0.6 wide and a vertical one
        // 0.4. Squaring inside hypot makes mirroring by a negative scale harmless to the width.
        line.width = source.width * std::hypot(sx * std::sin(a), sy * std::cos(a));
        line.UpdateArea();
        AppendLine(*target.lines, line);
    }
}

void CDXFCreationClass::AddGerberLayer(
    std::vector<std::vector<std::vector<ClipperLib::IntPoint>>>& sets)
{
    constexpr double unit = 1.0 / kGerberUnitsPerMillimetre;
    // Built in place: a layer of many polygons is never copied.
    TDXFLayer& layer = layers.Add(TDXFLayer());
    layer.name = CString(kGerberLayerName);
    layer.colour = kGerberLayerColour;
    layer.polygons.Reserve(static_cast<int>(std::min<std::size_t>(sets.size(), INT_MAX)));
    for (const ClipperLib::Paths& set : sets)
    {
        TDXFPolygon& polygon = layer.polygons.Add(TDXFPolygon());
        // The points of the whole set go into one array, with contourSizes telling where each
        // contour ends, so the total is counted first to reserve once.
        std::size_t total = 0;
        for (const ClipperLib::Path& path : set)
            total += path.size();
        polygon.points.Reserve(static_cast<int>(std::min<std::size_t>(total, INT_MAX)));
        polygon.contourSizes.Reserve(static_cast<int>(std::min<std::size_t>(set.size(), INT_MAX)));
        double area = 0.0;
        for (std::size_t k = 0; k < set.size(); ++k)
        {
            const ClipperLib::Path& path = set[k];
            for (const ClipperLib::IntPoint& point : path)
                polygon.points.Add(
                    {static_cast<double>(point.X) * unit, static_cast<double>(point.Y) * unit});
            polygon.contourSizes.Add(static_cast<int>(path.size()));
            // Clipper signs an area by the contour's direction, so the sign is dropped and the
            // position decides: contour 0 is the outline, later ones are holes.
            const double a = std::fabs(ClipperLib::Area(path));
            area += k == 0 ? a : -a;
        }
        // Squared because it is an area: an outline of 200000 by 100000 units with a hole of 50000
        // by 50000 leaves 1.75e10 square units, or 1.75 square millimetres.
        polygon.area = area * unit * unit;
    }
    sets.clear();
}
