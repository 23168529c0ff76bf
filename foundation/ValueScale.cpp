// Value scales: the nice step, the tick layout and the drawing of horizontal and vertical
// scales. Both directions share one drawer that works in "along" (the scale's coordinate)
// and "across" (the base line's) pixels and turns them into device points at the end.
#include "foundation/ValueScale.h"

#include "platform/paint/CDC.h"

#include "platform/CString.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{

// Draws a scale in two stages: LayoutScaleTicks finds the multiples of the step between the two
// end values and their pixel positions, and ScaleDrawer paints the base line, the end marks with
// their labels, and then the ticks. The end labels come before the tick labels because they narrow
// the free span that a tick label must fit into. NiceScaleStep stands apart and offers callers a
// round step for a wanted tick spacing. This limit on the tick count bounds both the drawing loop
// and the conversion of the count to int.
constexpr double kMaxTicks = 1e6;

/// Remainder of value / divisor in 0..divisor-1.
int PositiveRemainder(double value, int divisor)
{
    // fmod keeps the sign of the value: -3 by 5 gives -3, which the correction turns into 2.
    double remainder = std::fmod(value, static_cast<double>(divisor));
    if (remainder < 0)
        remainder += divisor;
    return static_cast<int>(remainder);
}

/// How a label lies along the scale, in the terms of the horizontal scale: starting at its
/// point (left-aligned), ending at it (right-aligned) or centred on it.
enum class Place
{
    Left,
    Right,
    Centre,
};

// A measured label not yet drawn. The point and alignment are what TextOut needs; the span is the
// stretch of pixels covered along the scale, with spanFrom at the smaller coordinate, and serves
// to keep labels apart.
struct Label
{
    CString text;
    UINT align = 0;
    CPoint at;
    int spanFrom = 0;
    int spanTo = 0;
};

class ScaleDrawer
{
public:
    enum class Mode
    {
        Horizontal,
        /// Vertical, labels written along the scale with a turned font (reading upwards).
        VerticalAlong,
        /// Vertical, labels written across the scale.
        VerticalAcross,
    };

    ScaleDrawer(CDC& dc, const TScaleStyle& style, bool vertical, int base)
        : m_dc(dc), m_style(style), m_flags(style.flags), m_base(base),
          m_mode(!vertical                            ? Mode::Horizontal
                 : (style.flags & SCALE_LABELS_ALONG) ? Mode::VerticalAlong
                                                      : Mode::VerticalAcross),
          m_upDirection(vertical ? 1 : -1)
    {
    }

    void Draw(int firstPixel, int lastPixel, double first, double last, double step,
              int majorInterval);

private:
    bool Has(unsigned flag) const { return (m_flags & flag) != 0; }
    bool LabelsUp() const { return Has(SCALE_LABELS_UP); }
    CPoint Point(int along, int across) const
    {
        return m_mode == Mode::Horizontal ? CPoint(along, across) : CPoint(across, along);
    }
    /// The across position a length reaches on the upper or lower side when the flag says so.
    int UpEnd(int length, unsigned flag) const
    {
        // Without the flag the end stays on the base line. With base 100 and length 5, a
        // horizontal scale gives 95 here and 105 in DownEnd; a vertical one gives them the other
        // way round.
        return Has(flag) ? m_base + m_upDirection * length : m_base;
    }
    int DownEnd(int length, unsigned flag) const
    {
        return Has(flag) ? m_base - m_upDirection * length : m_base;
    }
    /// A line across the scale that paints both ends: drawn one pixel past its far end.
    void Across(int along, int end1, int end2)
    {
        // The ends are sorted because the upper one is the smaller coordinate on a horizontal
        // scale and the larger on a vertical one, while the extra pixel below must lie past the
        // larger.
        const int from = std::min(end1, end2);
        const int to = std::max(end1, end2);
        m_dc.MoveTo(Point(along, from));
        m_dc.LineTo(Point(along, to + 1));
    }
    void Tick(int along, int length, unsigned upFlag, unsigned downFlag)
    {
        Across(along, UpEnd(length, upFlag), DownEnd(length, downFlag));
    }
    /// Across position of labels at the tick ends on the label side.
    int LabelAcross(int length) const
    {
        // When the ticks do not reach to the label side, the labels stand at the base line itself.
        return LabelsUp() ? UpEnd(length, SCALE_TICKS_UP) : DownEnd(length, SCALE_TICKS_DOWN);
    }
    Label MakeLabel(double value, const char* format, int along, int across, Place place,
                    bool tickLabel) const;
    void Write(const Label& label)
    {
        m_dc.SetTextAlign(label.align);
        m_dc.TextOut(label.at.x, label.at.y, label.text);
    }

    CDC& m_dc;
    const TScaleStyle& m_style;
    unsigned m_flags;
    int m_base;
    Mode m_mode;
    int m_upDirection;
};

// Formats and measures a label and works out its anchor and span, but draws nothing, so that Draw
// can still drop it. The measuring uses the font selected in the context, so Draw must select the
// style's font before it calls this.
Label ScaleDrawer::MakeLabel(double value, const char* format, int along, int across, Place place,
                             bool tickLabel) const
{
    Label label;
    label.text = FormatString(format, static_cast<int>(m_style.digits), value);
    // A space in the format is measured too and forms the gap between the tick and the number.
    const CSize size = m_dc.GetTextExtent(label.text);
    int at = along;
    switch (m_mode)
    {
    case Mode::Horizontal:
    {
        const int w = size.cx;
        label.align = (LabelsUp() ? TA_BOTTOM : TA_TOP) | (place == Place::Left    ? TA_LEFT
                                                           : place == Place::Right ? TA_RIGHT
                                                                                   : TA_CENTER);
        // At pixel 200 with a width of 31, Left covers 200 to 231, Right 169 to 200 and Centre 185
        // to 216.
        label.spanFrom = place == Place::Left    ? along
                         : place == Place::Right ? along - w
                                                 : along - w / 2;
        label.spanTo = label.spanFrom + w;
        break;
    }
    case Mode::VerticalAlong:
    {
        // The text reads upwards: its start lies at the larger y.
        const int w = size.cx;
        // In text turned to read upwards the top edge faces left. A label on the larger-x side
        // therefore meets its tick with its top, the reverse of the horizontal case.
        label.align = (LabelsUp() ? TA_TOP : TA_BOTTOM) | (place == Place::Left    ? TA_LEFT
                                                           : place == Place::Right ? TA_RIGHT
                                                                                   : TA_CENTER);
        // At pixel 200 with a width of 30, Left covers 170 to 200, since the text runs towards
        // smaller y, and Right covers 200 to 230.
        label.spanTo = place == Place::Left    ? along
                       : place == Place::Right ? along + w
                                               : along + w / 2;
        label.spanFrom = label.spanTo - w;
        break;
    }
    case Mode::VerticalAcross:
    {
        // Along the scale the label lies below its point (left), above it (right), or,
        // centred, one text height above a tick and half a height above an end mark.
        const int h = size.cy;
        label.align = LabelsUp() ? TA_LEFT : TA_RIGHT;
        if (place == Place::Right)
            label.align |= TA_BOTTOM;
        else
        {
            label.align |= TA_TOP;
            // With a height of 16 at pixel 100, a centred tick label covers 84 to 100 and a
            // centred end label 92 to 108.
            if (place == Place::Centre)
                at = along - (tickLabel ? h : h / 2);
        }
        label.spanFrom = place == Place::Right ? along - h : at;
        label.spanTo = label.spanFrom + h;
        break;
    }
    }
    label.at = Point(at, across);
    return label;
}

// Saves the context's state, draws, and puts the state back. Steps that give no ticks, such as 0,
// still leave the base line and the end marks drawn.
void ScaleDrawer::Draw(int firstPixel, int lastPixel, double first, double last, double step,
                       int majorInterval)
{
    // The unsigned widths are capped before the cast, as a huge one would turn negative in an int.
    const int lineWidth = static_cast<int>(std::min(m_style.lineWidth, 0x7FFFu));
    const int minorWidth = static_cast<int>(std::min(m_style.minorWidth, 0x7FFFu));
    CPen linePen(PS_SOLID, lineWidth, m_style.lineColour);
    CPen minorPen(PS_SOLID, minorWidth, m_style.lineColour);
    CPen majorPen(PS_SOLID, std::max(0, m_style.majorWidth), m_style.lineColour);
    CPen* oldPen = m_dc.SelectObject(&minorPen);
    CFont* oldFont = m_dc.GetCurrentFont();
    const COLORREF oldTextColour = m_dc.GetTextColor();
    const UINT oldAlign = m_dc.GetTextAlign();
    const int oldBkMode = m_dc.GetBkMode();

    const bool labels = Has(SCALE_LABELS);
    if (labels)
    {
        if (m_style.font)
            m_dc.SelectObject(m_style.font);
        m_dc.SetTextColor(m_style.textColour);
        // Keeps the text background from painting over ticks and lines.
        m_dc.SetBkMode(TRANSPARENT);
    }

    if (!Has(SCALE_NO_LINE))
    {
        m_dc.SelectObject(&linePen);
        m_dc.MoveTo(Point(firstPixel, m_base));
        // LineTo leaves out its end point, so the target lies one pixel further in the drawing
        // direction: 10 to 110 aims at 111, and 110 to 10 aims at 9.
        m_dc.LineTo(Point(lastPixel + (lastPixel >= firstPixel ? 1 : -1), m_base));
    }

    // The span, along the scale, in which tick labels may stand.
    int freeFrom = std::min(firstPixel, lastPixel);
    // Without end labels the free span stays the whole scale, whichever way it runs.
    int freeTo = std::max(firstPixel, lastPixel);
    if (Has(SCALE_ENDS_UP | SCALE_ENDS_DOWN))
    {
        m_dc.SelectObject(&majorPen);
        for (int end : {firstPixel, lastPixel})
            Across(end, UpEnd(m_style.majorLength, SCALE_ENDS_UP),
                   DownEnd(m_style.majorLength, SCALE_ENDS_DOWN));
        if (labels)
        {
            // Low and high refer to pixels, not to values. A vertical scale from y 300 (value 0)
            // to y 100 (value 50) has the low value 50; with labels along the scale, text starts
            // at the high end, so the start label is 0 at y 300.
            const bool firstIsLow = firstPixel <= lastPixel;
            const double lowValue = firstIsLow ? first : last;
            const double highValue = firstIsLow ? last : first;
            // Text reads from the low end, except along a vertical scale (upwards).
            const bool startsLow = m_mode != Mode::VerticalAlong;
            const int startPixel = startsLow ? freeFrom : freeTo;
            const int finishPixel = startsLow ? freeTo : freeFrom;
            const double startValue = startsLow ? lowValue : highValue;
            const double finishValue = startsLow ? highValue : lowValue;
            Label start;
            Label finish;
            if (Has(SCALE_END_LABELS_CENTRED) || Has(SCALE_END_LABELS_INSIDE))
            {
                const int across = LabelAcross(m_style.majorLength);
                // If both flags are set, centring wins over placing the labels inside.
                const bool centred = Has(SCALE_END_LABELS_CENTRED);
                const char* format =
                    m_mode == Mode::VerticalAcross ? (LabelsUp() ? " %.*g" : "%.*g ") : "%.*g";
                start = MakeLabel(startValue, format, startPixel, across,
                                  centred ? Place::Centre : Place::Left, false);
                finish = MakeLabel(finishValue, format, finishPixel, across,
                                   centred ? Place::Centre : Place::Right, false);
            }
            else
            {
                // Here the end labels stand outside the scale: the start label ends at the start
                // pixel and the finish label begins at the finish pixel. Their spans only touch
                // the scale's ends, so the free span below stays as it is.
                const int across = LabelAcross(m_style.minorLength);
                const bool sideFormat = m_mode == Mode::VerticalAcross;
                start =
                    MakeLabel(startValue, sideFormat ? (LabelsUp() ? " %.*g" : "%.*g ") : "%.*g ",
                              startPixel, across, Place::Right, false);
                finish =
                    MakeLabel(finishValue, sideFormat ? (LabelsUp() ? " %.*g" : "%.*g ") : " %.*g",
                              finishPixel, across, Place::Left, false);
            }
            const Label& low = startsLow ? start : finish;
            const Label& high = startsLow ? finish : start;
            Write(low);
            Write(high);
            // A label reaching into the scale moves that end of the free span to its inner edge.
            if (low.spanTo > freeFrom)
                freeFrom = low.spanTo;
            // On a scale from 100 to 400, inside labels 30 pixels wide leave 130 to 370 for the
            // tick labels.
            if (high.spanFrom < freeTo)
                freeTo = high.spanFrom;
        }
    }

    TScaleLayout layout;
    LayoutScaleTicks(firstPixel, lastPixel, first, last, step, majorInterval, layout);
    const bool centred = Has(SCALE_LABELS_CENTRED);
    const Place place = centred                  ? Place::Centre
                        : Has(SCALE_LABELS_LEFT) ? Place::Right
                                                 : Place::Left;
    const char* format = m_mode == Mode::VerticalAcross ? (LabelsUp() ? " %.*g" : "%.*g ")
                         : centred                      ? "%.*g"
                         : Has(SCALE_LABELS_LEFT)       ? "%.*g "
                                                        : " %.*g";
    const int labelAcross = LabelAcross(centred ? m_style.majorLength : m_style.minorLength);
    // The counter starts at the phase, and reaching the interval makes a tick major. With interval
    // 5 and phase 5 the first tick is major, then four minor ones follow. An interval of 0 or less
    // makes every tick major.
    int counter = layout.majorPhase;
    for (int i = 0; i < layout.count; ++i)
    {
        const int along =
            static_cast<int>(std::floor(layout.firstPixel + i * layout.pixelStep + 0.5));
        if (counter < layout.majorInterval)
        {
            m_dc.SelectObject(&minorPen);
            Tick(along, m_style.minorLength, SCALE_TICKS_UP, SCALE_TICKS_DOWN);
        }
        else
        {
            counter = 0;
            m_dc.SelectObject(&majorPen);
            Tick(along, m_style.majorLength, SCALE_TICKS_UP, SCALE_TICKS_DOWN);
            if (labels)
            {
                // Rounding leaves a zero tick near but not at 0: it is written as 0.
                double value = layout.firstValue + i * layout.valueStep;
                if (std::abs(value) < 1e-14)
                    value = 0;
                const Label label = MakeLabel(value, format, along, labelAcross, place, true);
                // Both comparisons are strict, so a label that just touches an end label or the
                // scale's end is left out; its tick is already drawn.
                if (label.spanFrom > freeFrom && label.spanTo < freeTo)
                    Write(label);
            }
        }
        ++counter;
    }

    // The pens are locals, so the old pen must be back in the context before they are destroyed at
    // the end of this method.
    m_dc.SelectObject(oldPen);
    m_dc.SelectObject(oldFont);
    m_dc.SetTextColor(oldTextColour);
    m_dc.SetTextAlign(oldAlign);
    m_dc.SetBkMode(oldBkMode);
}

} // namespace

// Picks the step from 0.2, 0.25, 0.5 or 1 times a power of ten so that ticks lie at least
// `spacing` pixels apart. For 0 to 100 over 500 pixels with spacing 20, raw is 4 and the power 10;
// 2 and 2.5 are too small, so the step is 5, or 25 pixels.
double NiceScaleStep(double first, double last, int pixelLength, int spacing)
{
    const double raw = std::abs((last - first) * spacing / pixelLength);
    // Equal ends give 0 and a pixel length of 0 gives infinity or NaN; the resulting step of 0
    // makes LayoutScaleTicks lay out no ticks.
    if (!std::isfinite(raw) || raw <= 0)
        return 0;
    const double power = std::pow(10.0, std::ceil(std::log10(raw)));
    for (double factor : {0.2, 0.25, 0.5})
        if (factor * power > raw)
            return factor * power;
    return power;
}

void LayoutScaleTicks(double firstPixel, double lastPixel, double first, double last, double step,
                      int majorInterval, TScaleLayout& layout)
{
    // Resetting first means that the early returns below hand back a default layout with just the
    // interval set, not remains of an earlier call.
    layout = TScaleLayout();
    layout.majorInterval = majorInterval;
    const double s = std::abs(step);
    if (!std::isfinite(first) || !std::isfinite(last) || !std::isfinite(s) || s == 0 ||
        first == last || !std::isfinite(firstPixel) || !std::isfinite(lastPixel))
        return;
    double t = 0;
    double count = 0;
    double offset = 0;
    double signedStep = s;
    int phase = 0;
    if (first < last)
    {
        // From 3 to 27 with step 5, t is 1 and the count is 5 - 1 + 1 = 5, for the ticks 5, 10,
        // 15, 20 and 25.
        t = std::ceil(first / s);
        count = std::floor(last / s) - t + 1;
        if (majorInterval > 0)
        {
            // Major ticks fall on multiples of interval x step, wherever the scale starts. With
            // interval 4 the tick 5 above has phase 1, so the counter reaches 4 at 20. A remainder
            // of 0 becomes the full interval to make the first tick major.
            phase = PositiveRemainder(t, majorInterval);
            if (phase == 0)
                phase = majorInterval;
        }
        offset = t * s - first;
    }
    else
    {
        signedStep = -s;
        t = std::floor(first / s);
        count = t - std::ceil(last / s) + 1;
        if (majorInterval > 0)
            phase = majorInterval - PositiveRemainder(t, majorInterval);
        offset = t * s - first;
    }
    // A range that holds no multiple ends here: 1 to 4 with step 5 gives a count of 0.
    if (!std::isfinite(count) || count < 1 || count > kMaxTicks)
        return;
    // Pixels per unit of value, negative when values and pixels run in opposite directions. Over
    // pixels 0 to 240, the scale from 3 to 27 gives 10, so its first tick lies at 20 and the next
    // 50 further.
    const double scale = (lastPixel - firstPixel) / (last - first);
    layout.firstValue = first + offset;
    layout.valueStep = signedStep;
    layout.firstPixel = firstPixel + scale * offset;
    layout.pixelStep = scale * signedStep;
    layout.count = static_cast<int>(count);
    layout.majorPhase = phase;
}

void DrawHorzScale(CDC& dc, int firstX, int lastX, int y, double first, double last, double step,
                   int majorInterval, const TScaleStyle& style)
{
    ScaleDrawer(dc, style, false, y).Draw(firstX, lastX, first, last, step, majorInterval);
}

// firstY may be the larger y, which makes the values from first to last run up the screen.
void DrawVertScale(CDC& dc, int firstY, int lastY, int x, double first, double last, double step,
                   int majorInterval, const TScaleStyle& style)
{
    ScaleDrawer(dc, style, true, x).Draw(firstY, lastY, first, last, step, majorInterval);
}
