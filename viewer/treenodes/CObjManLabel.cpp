// CObjManLabel: the mark-up node: its stored forms, its layout in the client area, its
// handles and their drags.
#include "viewer/treenodes/CObjManLabel.h"

#include "viewer/treenodes/IObjManSource.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"
#include "platform/paint/CDC.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// VERSIONABLE_SCHEMA lets objects stored under an older schema reach Serialize, which handles the
// differences itself; without it the archive would reject them.
IMPLEMENT_SERIAL(CObjManLabel, CObjManNode, CObjManLabel::kSchema | VERSIONABLE_SCHEMA)

namespace
{
// The offset of a new mark-up's second point from its first.
constexpr double kNewLabelSize = 0.1;

// The cast drops the fraction towards zero, so 99.9 becomes 99. UpdateScreenRect and GetHandleRect
// must round alike, because the latter compares pixels for equality.
int Truncate(double value)
{
    return static_cast<int>(value);
}

// The order and widths must match ReadFont exactly: five 32-bit numbers, eight single-byte fields,
// then the face name. A change on one side alone shifts everything read after it.
void WriteFont(CArchive& ar, const LOGFONT& font)
{
    ar << static_cast<std::int32_t>(font.lfHeight) << static_cast<std::int32_t>(font.lfWidth)
       << static_cast<std::int32_t>(font.lfEscapement)
       << static_cast<std::int32_t>(font.lfOrientation) << static_cast<std::int32_t>(font.lfWeight);
    ar << font.lfItalic << font.lfUnderline << font.lfStrikeOut << font.lfCharSet
       << font.lfOutPrecision << font.lfClipPrecision << font.lfQuality << font.lfPitchAndFamily;
    ar << CString(font.lfFaceName);
}

LOGFONT ReadFont(CArchive& ar)
{
    LOGFONT font;
    std::int32_t values[5] = {};
    for (std::int32_t& value : values)
        ar >> value;
    font.lfHeight = values[0];
    font.lfWidth = values[1];
    font.lfEscapement = values[2];
    font.lfOrientation = values[3];
    font.lfWeight = values[4];
    ar >> font.lfItalic >> font.lfUnderline >> font.lfStrikeOut >> font.lfCharSet >>
        font.lfOutPrecision >> font.lfClipPrecision >> font.lfQuality >> font.lfPitchAndFamily;
    CString face;
    ar >> face;
    // strncpy adds no terminator when the name fills the space, so the last character is set
    // explicitly. Longer names are cut.
    std::strncpy(font.lfFaceName, face.GetString(), LF_FACESIZE - 1);
    font.lfFaceName[LF_FACESIZE - 1] = '\0';
    return font;
}
} // namespace

CObjManLabel::CObjManLabel() : CObjManNode(kRenamable)
{
}

CObjManLabel::CObjManLabel(const TLabelPoint& at, int kind) : CObjManNode(kRenamable)
{
    m_first = at;
    // Points are fractions of the client area: a mark-up placed at (0.3, 0.4) gets its second
    // point at (0.4, 0.5).
    m_second = {at.x + kNewLabelSize, at.y + kNewLabelSize};
    m_kind = kind;
}

LOGFONT CObjManLabel::DefaultFont()
{
    LOGFONT font;
    // A negative height asks for a character height rather than a cell height.
    font.lfHeight = -19;
    font.lfWeight = 0;
    font.lfCharSet = 0;
    std::strcpy(font.lfFaceName, "Arial");
    return font;
}

void CObjManLabel::SetFont(const LOGFONT& font)
{
    m_font = font;
    m_font.lfFaceName[LF_FACESIZE - 1] = '\0';
}

// Yields positive sizes in both outcomes, falling back to the nominal ones, so callers can divide
// by them without a check.
void CObjManLabel::GetClientSize(int& width, int& height) const
{
    const IObjManSource* source = GetObjManSource(this);
    if (!source || !source->GetObjManClientSize(width, height) || width <= 0 || height <= 0)
    {
        width = kNominalClientWidth;
        height = kNominalClientHeight;
    }
}

void CObjManLabel::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        CObjManNode::Serialize(ar);
        ar << m_first.x << m_first.y << m_second.x << m_second.y;
        ar << m_text;
        ar << static_cast<std::int32_t>(m_color);
        WriteFont(ar, m_font);
        ar << static_cast<std::int32_t>(m_kind) << static_cast<std::int32_t>(m_lineWidth);
        return;
    }
    unsigned int schema = ar.GetObjectSchema();
    // This value means that the archive knows no schema, and the data is then read as the current
    // form.
    if (schema == 0xFFFFFFFFu)
        schema = kSchema;
    if (schema > kSchema)
        ar.ThrowException(CArchiveException::badSchema);
    CObjManNode::Serialize(ar);
    // Read in full before anything changes: a mark-up cut short stays as it was.
    TLabelPoint first = m_first;
    TLabelPoint second = m_second;
    // Schemas below 2 stored points in pixels. Schema 0 has one point and no kind or line width,
    // so it becomes a text of width 1 and keeps the present second point.
    std::int32_t pixels[2] = {};
    if (schema >= 2)
        ar >> first.x >> first.y >> second.x >> second.y;
    else
        ar >> pixels[0] >> pixels[1];
    CString text;
    ar >> text;
    std::int32_t color = 0;
    ar >> color;
    const LOGFONT font = ReadFont(ar);
    std::int32_t kind = kText;
    std::int32_t lineWidth = 1;
    std::int32_t secondPixels[2] = {};
    if (schema == 1)
        ar >> kind >> secondPixels[0] >> secondPixels[1] >> lineWidth;
    else if (schema >= 2)
        ar >> kind >> lineWidth;
    if (schema < 2)
    {
        int width = 0;
        int height = 0;
        GetClientSize(width, height);
        // Old pixels are divided by the client size at loading time: a stored x of 250 in a client
        // 1000 wide becomes 0.25. The casts prevent integer division, which would give 0.
        first = {static_cast<double>(pixels[0]) / width, static_cast<double>(pixels[1]) / height};
        if (schema == 1)
            second = {static_cast<double>(secondPixels[0]) / width,
                      static_cast<double>(secondPixels[1]) / height};
    }
    m_first = first;
    m_second = second;
    m_text = text;
    m_color = static_cast<COLORREF>(color);
    m_font = font;
    m_kind = kind;
    m_lineWidth = lineWidth;
}

// The screen rectangle and drag state are not copied, so a clone needs UpdateScreenRect before it
// can be hit-tested. A new stored field has to be added here as well as in Serialize.
std::unique_ptr<CObjManNode> CObjManLabel::Clone() const
{
    auto copy = std::make_unique<CObjManLabel>();
    CopyTo(*copy);
    copy->m_first = m_first;
    copy->m_second = m_second;
    copy->m_text = m_text;
    copy->m_color = m_color;
    copy->m_font = m_font;
    copy->m_kind = m_kind;
    copy->m_lineWidth = m_lineWidth;
    return copy;
}

int CObjManLabel::GetImageIndex() const
{
    switch (m_kind)
    {
    case kLine:
        return 68;
    case kEllipse:
        return 69;
    default:
        return 66;
    }
}

// A mark-up is placed in the client area, not in the model, so it reports a box of zero size at
// the origin.
bool CObjManLabel::GetBoundingBox(TPoint3D& min, TPoint3D& max, bool /*accumulate*/) const
{
    min = {0, 0, 0};
    max = {0, 0, 0};
    return true;
}

// Splits at a carriage return and swallows a line feed right after it; a line feed on its own does
// not split. "ab\r\ncd" ends its first line at 2, resumes at 4 and yields "ab" and "cd". Empty
// lines are dropped.
std::vector<CString> CObjManLabel::GetTextLines() const
{
    std::vector<CString> lines;
    const std::string& text = m_text.str();
    std::size_t start = 0;
    while (start <= text.size())
    {
        const std::size_t end = std::min(text.find('\r', start), text.size());
        if (end > start)
            lines.emplace_back(text.substr(start, end - start).c_str());
        start = end + 1;
        if (start < text.size() && text[start] == '\n')
            ++start;
    }
    return lines;
}

// Must run before HitTest or GetHandleRect, which read the rectangle stored here. For a line or
// ellipse the corners are sorted, since the second point may lie left of or above the first. A
// text ignores its second point, and without a device context its rectangle has no extent.
void CObjManLabel::UpdateScreenRect(CDC* dc, int width, int height)
{
    const int x1 = Truncate(width * m_first.x);
    const int y1 = Truncate(height * m_first.y);
    if (m_kind == kLine || m_kind == kEllipse)
    {
        const int x2 = Truncate(width * m_second.x);
        const int y2 = Truncate(height * m_second.y);
        m_screenRect = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
        return;
    }
    // A text: its lines measured in its font, one under the other.
    int textWidth = 0;
    int textHeight = 0;
    if (dc)
    {
        CFont font;
        font.CreateFontIndirect(&m_font);
        CFont* old = dc->SelectObject(&font);
        for (const CString& line : GetTextLines())
        {
            const CSize size = dc->GetTextExtent(line);
            textWidth = std::max(textWidth, size.cx);
            textHeight += size.cy;
        }
        // The previous font goes back before the local one is destroyed, as a GDI object must not
        // be deleted while it is selected.
        dc->SelectObject(old);
    }
    m_screenRect = {x1, y1, x1 + textWidth, y1 + textHeight};
}

// The square is laid inwards from its point. In a rectangle from 100 to 200, a point at 100 gets a
// square starting there, and a point at 200 one ending there.
CRect CObjManLabel::GetHandleRect(int handle) const
{
    int width = 0;
    int height = 0;
    GetClientSize(width, height);
    const TLabelPoint& point = handle == kSecondHandle ? m_second : m_first;
    const int px = Truncate(width * point.x);
    const int py = Truncate(height * point.y);
    CRect square;
    square.left = px == m_screenRect.left ? px : px - kHandleSize;
    square.right = square.left + kHandleSize;
    square.top = py == m_screenRect.top ? py : py - kHandleSize;
    square.bottom = square.top + kHandleSize;
    return square;
}

// The rectangle is tested first, so the one-pixel margin around the handles does not reach outside
// it. Where the handles overlap the first one wins, and the rest of the rectangle moves the whole
// mark-up.
int CObjManLabel::HitTest(CPoint point) const
{
    const auto inside = [&](const CRect& r)
    { return point.x >= r.left && point.x <= r.right && point.y >= r.top && point.y <= r.bottom; };
    if (!inside(m_screenRect))
        return kNoHandle;
    for (int handle : {kFirstHandle, kSecondHandle})
    {
        CRect square = GetHandleRect(handle);
        square = {square.left - 1, square.top - 1, square.right + 1, square.bottom + 1};
        if (inside(square))
            return handle;
    }
    return kWholeLabel;
}

int CObjManLabel::HitTestCursor(CPoint cursor, int hitCode) const
{
    return hitCode == kClientHitCode ? HitTest(cursor) : kNoHandle;
}

bool CObjManLabel::BeginHandleDrag(CPoint point)
{
    const int handle = HitTest(point);
    if (handle == kNoHandle)
        return false;
    m_dragHandle = handle;
    // Both points are saved because DragHandle works from these positions, not from the current
    // ones.
    m_dragStart[0] = m_first;
    m_dragStart[1] = m_second;
    return true;
}

// The offset is taken from the start of the drag, so repeated calls replace each other instead of
// adding up. In a client 1000 wide, 50 pixels to the right add 0.05 to x. The screen rectangle is
// not refreshed here.
void CObjManLabel::DragHandle(CPoint start, CPoint current)
{
    if (m_dragHandle == kNoHandle)
        return;
    int width = 0;
    int height = 0;
    GetClientSize(width, height);
    const double dx = static_cast<double>(current.x - start.x) / width;
    const double dy = static_cast<double>(current.y - start.y) / height;
    if (m_dragHandle == kFirstHandle || m_dragHandle == kWholeLabel)
        m_first = {m_dragStart[0].x + dx, m_dragStart[0].y + dy};
    if (m_dragHandle == kSecondHandle || m_dragHandle == kWholeLabel)
        m_second = {m_dragStart[1].x + dx, m_dragStart[1].y + dy};
}
