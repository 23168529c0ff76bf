// Grid-line searches, pixel runs, resampling and palette-index rows.
#include "viewer/fields/GridLineSearch.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{

/// Pixel step of N pixels over [x0, x1]; 0 for fewer than two pixels.
double PixelStep(double x0, double x1, int count)
{
    // Both window ends carry a pixel, so N pixels are N - 1 steps apart: 5 pixels over [0, 2] give
    // a step of 0.5.
    return count < 2 ? 0.0 : (x1 - x0) / (count - 1);
}

/// Pixels of a run starting at f in a cell whose upper line is `upper`.
int RunLength(double f, double upper, double x1, double step)
{
    // The small term lets a pixel that lies on the line within rounding count below it.
    const double span = std::min(x1, upper) - f + x1 * 0x1p-52;
    // The pixel at f itself is the extra one added below: f = 0, upper = 1, x1 = 3 and step 0.25
    // give a quotient just above 4, hence 5 pixels at 0, 0.25, 0.5, 0.75 and 1.
    const double n = std::trunc(span / step);
    // The negated test also catches NaN, as from 0 / 0 with a zero step. A run is therefore at
    // least one pixel long, which keeps the loop in BuildPixelRuns advancing.
    if (!(n >= 0.0))
        return 1;
    // A tiny or zero step makes the quotient huge or infinite, and converting that to int would be
    // undefined. BuildPixelRuns cuts the result down to the pixels still to place.
    return n >= INT32_MAX - 1 ? INT32_MAX - 1 : static_cast<int>(n) + 1;
}

/// Row values at every x line between node rows r and r + 1, at height `oy` in the cell.
template <class NodeAt>
void InterpolateRow(const NodeAt& node, const TArray1D& yLines, int r, double oy, int xCount,
                    std::vector<double>& row)
{
    const double height = yLines[r + 1] - yLines[r];
    row.resize(static_cast<std::size_t>(xCount));
    for (int k = 0; k < xCount; ++k)
        row[static_cast<std::size_t>(k)] =
            ((height - oy) * node(k, r) + oy * node(k, r + 1)) / height;
}

// Bilinear interpolation in two stages: each output row first gets its values at all x lines, then
// every x run is walked with a constant increment. The run counts must add up to the output's
// columns and rows, since column and outRow simply count on across runs.
template <class NodeAt, class PixelAt>
void ResampleRuns(const TArray1D& xLines, const TArray1D& yLines, const NodeAt& node,
                  double xStep, double yStep, const TPixelRunArray& xRuns,
                  const TPixelRunArray& yRuns, std::vector<double>& row, const PixelAt& pixel)
{
    int outRow = 0;
    for (int y = 0; y < yRuns.GetCount(); ++y)
    {
        const TPixelRun& yRun = yRuns[y];
        double oy = yRun.m_offset;
        for (int j = 0; j < yRun.m_count; ++j, oy += yStep, ++outRow)
        {
            InterpolateRow(node, yLines, yRun.m_cell, oy, xLines.GetCount(), row);
            int column = 0;
            for (int x = 0; x < xRuns.GetCount(); ++x)
            {
                const TPixelRun& xRun = xRuns[x];
                const int c = xRun.m_cell;
                const double width = xLines[c + 1] - xLines[c];
                const double t0 = row[static_cast<std::size_t>(c)];
                const double t1 = row[static_cast<std::size_t>(c) + 1];
                double value = ((width - xRun.m_offset) * t0 + xRun.m_offset * t1) / width;
                // Within one cell the row is linear, so one addition per pixel is enough. With
                // width 2, offset 0.5, t0 = 10, t1 = 20 and xStep 0.25 the run starts at 12.5 and
                // grows by 1.25. The sum stays in double; only the stored value is rounded to
                // single precision.
                const double increment = (t1 - t0) * xStep / width;
                for (int e = 0; e < xRun.m_count; ++e, ++column, value += increment)
                    pixel(column, outRow) = static_cast<double>(static_cast<float>(value));
            }
        }
    }
}

// 32.32 fixed point: values far outside the range saturate long before these bounds, and the
// bounds keep the accumulator from overflowing over any row length an image can have.
constexpr double kFixedLimit = 0x1p48;

std::int64_t ToFixed(double value)
{
    // NaN is the one value unequal to itself. It would pass through std::clamp, and its conversion
    // to an integer is undefined, so it is turned into 0 first.
    if (!(value == value))
        return 0;
    return static_cast<std::int64_t>(std::clamp(value, -kFixedLimit, kFixedLimit));
}

/// Writes `count` bytes of a linear part starting at `value`, growing by `increment` per pixel.
/// Inlined: a run is often one or two pixels long.
[[gnu::always_inline]] inline std::uint8_t* WriteLinear(std::uint8_t* out, int count, double value,
                                                        double increment, double rangeMin,
                                                        double scale)
{
    // The caller's scale already holds the factor 2^32, so the upper 32 bits are the palette index
    // and the lower ones its fraction. For a range of 0 to 10 the value 5 becomes 127.5 * 2^32,
    // which is written as 127.
    std::int64_t accumulator = ToFixed((value - rangeMin) * scale);
    const std::int64_t step = ToFixed(increment * scale);
    for (int i = 0; i < count; ++i, accumulator += step)
    {
        // The sign is tested on the accumulator and the upper bound on the shifted value, because
        // the cast to a byte alone would wrap: 256 would come out as 0.
        const std::int64_t high = accumulator >> 32;
        *out++ = accumulator < 0 ? 0 : static_cast<std::uint8_t>(high > 255 ? 255 : high);
    }
    // The advanced pointer lets the parts of a row be written one after the other without a column
    // counter; a count of 0 returns it unchanged.
    return out;
}

/// The palette index of a position on the range scaled to 0 .. 255, as WriteLinear makes it:
/// below the range (and NaN) 0, above it 255.
std::uint8_t PaletteByte(double scaled)
{
    if (!(scaled >= 0.0))
        return 0;
    return scaled < 255.0 ? static_cast<std::uint8_t>(scaled) : 255;
}

/// Number of the run's pixels (offsets ox, ox + step, ...) at or below `limit`.
int CountUpTo(double limit, double ox, double step, int count)
{
    if (ox > limit)
        return 0;
    // Without a positive step all pixels sit at ox, which is already known to be within the limit,
    // and the division below is avoided.
    if (step <= 0.0)
        return count;
    // The pixel at ox counts too, hence the + 1: limit 1, ox 0.25 and step 0.5 give floor(1.5) + 1
    // = 2, the pixels at 0.25 and 0.75. The comparison with count is made in double, before a
    // large quotient could overflow the int.
    const double n = std::floor((limit - ox) / step) + 1.0;
    return n >= count ? count : static_cast<int>(n);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Searches and blends

int FindCell(double x, const TArray1D& lines)
{
    int lo = 0;
    int hi = lines.GetCount() - 1;
    int mid = hi / 2;
    while (hi > lo + 1)
    {
        if (x >= lines[mid])
            lo = mid;
        else
            hi = mid;
        mid = (lo + hi) / 2;
    }
    return lo;
}

int LocateLineWeights(double x, const TArray1D& lines, double& w0, double& w1)
{
    const int i = FindCell(x, lines);
    const double width = lines[i + 1] - lines[i];
    w0 = (lines[i + 1] - x) / width;
    w1 = (x - lines[i]) / width;
    return i;
}

bool FindLineCell(double x, const TArray1D& lines, bool upperBound, int& cell, double* fraction)
{
    const int count = lines.GetCount();
    int lo = 0;
    int hi = count;
    while (lo < hi)
    {
        const int mid = (lo + hi) / 2;
        const bool before = upperBound ? lines[mid] <= x : lines[mid] < x;
        if (before)
            lo = mid + 1;
        else
            hi = mid;
    }
    const int found = lo - 1;
    // The outermost lines are half open here: x on the last line has no cell with upperBound, and
    // x on the first line has none without it.
    if (found < 0 || found + 1 >= count)
        return false;
    cell = found;
    if (fraction)
        *fraction = (x - lines[found]) / (lines[found + 1] - lines[found]);
    return true;
}

int FindCellFromHint(double x, int hint, const TArray1D& lines)
{
    const int count = lines.GetCount();
    // Any hint is accepted; clamping it to the last cell keeps both hint and hint + 1 valid
    // indices, given at least two lines.
    hint = std::clamp(hint, 0, std::max(count - 2, 0));
    if (x < lines[hint])
    {
        for (int i = hint - 1; i >= 0; --i)
            if (x >= lines[i])
                return i;
        return -1;
    }
    if (x <= lines[hint + 1])
        return hint;
    for (int i = hint + 2; i < count; ++i)
        if (x <= lines[i])
            return i - 1;
    return count - 1;
}

double BilinearBlend(const double v[4], const double w[4])
{
    return w[0] * (w[2] * v[0] + w[3] * v[2]) + w[1] * (w[2] * v[1] + w[3] * v[3]);
}

double TrilinearBlend(const double v[8], const double w[6])
{
    double sum = 0.0;
    // The bits of k pick one weight from each axis pair: k = 5 is x = 1, y = 0, z = 1 and takes
    // w[1], w[2] and w[5].
    for (int k = 0; k < 8; ++k)
        sum += v[k] * w[k & 1] * w[2 + ((k >> 1) & 1)] * w[4 + ((k >> 2) & 1)];
    return sum;
}

// ---------------------------------------------------------------------------------------------
// Pixel runs

void TPixelRunArray::SetSize(int n)
{
    // The storage never shrinks, so an array reused between calls allocates only when it needs
    // more runs than before. Items past m_count are leftovers that Append overwrites.
    m_count = std::max(n, 0);
    if (static_cast<int>(m_items.size()) < m_count)
        m_items.resize(static_cast<std::size_t>(m_count));
}

void TPixelRunArray::Append(const TPixelRun& run)
{
    if (static_cast<int>(m_items.size()) <= m_count)
        m_items.resize(static_cast<std::size_t>(m_count) + 1);
    m_items[static_cast<std::size_t>(m_count++)] = run;
}

int BuildPixelRuns(double x0, double x1, const TArray1D& lines, int pixelCount,
                   TPixelRunArray& runs)
{
    runs.SetSize(0);
    const int last = lines.GetCount() - 2;
    if (last < 0 || pixelCount < 1)
        return 0;
    int cell = 0;
    // The comparison is strict, so a window starting exactly on an interior line begins in the
    // cell below it, with the offset equal to that cell's width.
    while (cell < last && lines[cell + 1] < x0)
        ++cell;
    if (pixelCount < 2)
    {
        runs.Append({cell, 1, x0 - lines[cell]});
        return runs.GetCount();
    }
    const double step = PixelStep(x0, x1, pixelCount);
    int placed = 0;
    double f = x0;
    for (;;)
    {
        const int count = std::min(RunLength(f, lines[cell + 1], x1, step), pixelCount - placed);
        runs.Append({cell, count, f - lines[cell]});
        placed += count;
        if (placed >= pixelCount)
            break;
        // The position is recomputed from the pixel number instead of being summed up, so rounding
        // errors do not build up from run to run.
        f = x0 + placed * step;
        ++cell;
        // Cells that lie wholly between two pixels are passed over and get no run, so neighbouring
        // runs may skip cell numbers.
        while (cell <= last && lines[cell + 1] < f)
            ++cell;
        if (cell > last)
        {
            // The lines end before the window: the last run takes what is left.
            TPixelRun lastRun = runs[runs.GetCount() - 1];
            // Runs can only be read through operator[], so the last one is copied, dropped and
            // appended again with its larger count. Its added pixels extrapolate that cell's
            // values.
            lastRun.m_count += pixelCount - placed;
            runs.SetSize(runs.GetCount() - 1);
            runs.Append(lastRun);
            break;
        }
    }
    return runs.GetCount();
}

// ---------------------------------------------------------------------------------------------
// Resampling

void ResampleRaster(const TArray1D& xLines, const TArray1D& yLines, const TArray2D<double>& nodes,
                    double x0, double x1, double y0, double y1, TArray2D<double>& pixels)
{
    const int width = pixels.GetColumnCount();
    const int height = pixels.GetRowCount();
    if (xLines.GetCount() < 2 || yLines.GetCount() < 2 ||
        !nodes.HasDimensions(yLines.GetCount(), xLines.GetCount()))
        return;
    TPixelRunArray xRuns;
    TPixelRunArray yRuns;
    xRuns.SetSize(xLines.GetCount());
    yRuns.SetSize(yLines.GetCount());
    BuildPixelRuns(x0, x1, xLines, width, xRuns);
    BuildPixelRuns(y0, y1, yLines, height, yRuns);
    std::vector<double> row;
    ResampleRuns(
        xLines, yLines, [&](int k, int r) { return nodes.At(k, r); }, PixelStep(x0, x1, width),
        PixelStep(y0, y1, height), xRuns, yRuns, row,
        [&](int c, int r) -> double& { return pixels.At(c, r); });
}

void ResampleComponents(const TArray1D& xLines, const TArray1D& yLines,
                        const TArray3D<double>& nodes, double x0, double x1, double y0, double y1,
                        const int* componentMap, TArray3D<double>& pixels)
{
    const int width = pixels.GetCount(0);
    const int height = pixels.GetCount(1);
    if (xLines.GetCount() < 2 || yLines.GetCount() < 2 || nodes.GetCount(0) != xLines.GetCount() ||
        nodes.GetCount(1) != yLines.GetCount())
        return;
    TPixelRunArray xRuns;
    TPixelRunArray yRuns;
    xRuns.SetSize(xLines.GetCount());
    yRuns.SetSize(yLines.GetCount());
    BuildPixelRuns(x0, x1, xLines, width, xRuns);
    BuildPixelRuns(y0, y1, yLines, height, yRuns);
    std::vector<double> row;
    for (int k = 0; k < pixels.GetCount(2); ++k)
    {
        const int source = componentMap ? componentMap[k] : k;
        // A map entry outside the source components leaves output component k as it was; the runs
        // depend only on the lines and the window and serve all components.
        if (source < 0 || source >= nodes.GetCount(2))
            continue;
        ResampleRuns(
            xLines, yLines, [&](int c, int r) { return nodes.At(c, r, source); },
            PixelStep(x0, x1, width), PixelStep(y0, y1, height), xRuns, yRuns, row,
            [&](int c, int r) -> double& { return pixels.At(c, r, k); });
    }
}

void RenderCellsToIndices(const TArray1D& xLines, const TArray1D& yLines,
                          const TArray2D<double>& nodes, const TArray2D<double>& centres,
                          const TArray2D<std::uint8_t>& cellMask, double x0, double x1, double y0,
                          double y1, double rangeMin, double rangeMax, const TIndexImage& image,
                          TPixelRunArray& xRuns, TPixelRunArray& yRuns)
{
    // Rasters that do not match the lines would be read beyond their ends: nothing is drawn.
    const int nx = xLines.GetCount();
    const int ny = yLines.GetCount();
    if (!image.m_bytes || image.m_width < 1 || image.m_height < 1 || nx < 2 || ny < 2 ||
        !nodes.HasDimensions(ny, nx) ||
        (!centres.IsEmpty() && !centres.HasDimensions(ny - 1, nx - 1)) ||
        (!cellMask.IsEmpty() && !cellMask.HasDimensions(ny - 1, nx - 1)))
        return;
    BuildPixelRuns(x0, x1, xLines, image.m_width, xRuns);
    BuildPixelRuns(y0, y1, yLines, image.m_height, yRuns);
    const int runCount = xRuns.GetCount();
    if (runCount < 1)
        return;
    const double dx = PixelStep(x0, x1, image.m_width);
    const double dy = PixelStep(y0, y1, image.m_height);
    const double scale = 255.0 * 0x1p32 / (rangeMax - rangeMin);
    // Only the cells the window shows are interpolated along a row, and each run's weights
    // are the same on every row: where a pixel spans about a cell most runs are one or two
    // pixels long.
    const int firstCell = xRuns[0].m_cell;
    // Runs come in increasing cell order, so the first and last run bound the cells shown.
    const int lastCell = xRuns[runCount - 1].m_cell;
    struct TRunWeights
    {
        double w0;   // of the cell's left value at the run's first pixel
        double w1;   // of its right value
        double step; // of the difference, per pixel
    };
    const bool masked = !cellMask.IsEmpty();
    const bool centred = !centres.IsEmpty();
    // Only one of the two weight tables is filled: per run when there are centre values, per pixel
    // otherwise.
    std::vector<TRunWeights> weights(centred ? static_cast<std::size_t>(runCount) : 0);
    for (int x = 0; x < static_cast<int>(weights.size()); ++x)
    {
        const int c = xRuns[x].m_cell;
        const double ox = xRuns[x].m_offset;
        const double width = xLines[c + 1] - xLines[c];
        weights[static_cast<std::size_t>(x)] = {(width - ox) / width, ox / width, dx / width};
    }
    // Without cells drawn as triangles, each pixel's cell and weights, the same on every row.
    struct TPixelWeights
    {
        int cell; // from the first cell shown
        double w0;
        double w1;
    };
    std::vector<TPixelWeights> pixels;
    const double indexScale = 255.0 / (rangeMax - rangeMin);
    if (!centred)
    {
        pixels.reserve(static_cast<std::size_t>(image.m_width));
        for (int x = 0; x < runCount; ++x)
        {
            const int c = xRuns[x].m_cell;
            const double width = xLines[c + 1] - xLines[c];
            for (int e = 0; e < xRuns[x].m_count; ++e)
            {
                const double offset = xRuns[x].m_offset + e * dx;
                pixels.push_back({c - firstCell, (width - offset) / width, offset / width});
            }
        }
    }
    std::vector<double> row(static_cast<std::size_t>(lastCell - firstCell + 2));
    std::uint8_t* out = image.m_bytes;
    for (int y = 0; y < yRuns.GetCount(); ++y)
    {
        const TPixelRun& yRun = yRuns[y];
        const int r = yRun.m_cell;
        const double height = yLines[r + 1] - yLines[r];
        double oy = yRun.m_offset;
        for (int j = 0; j < yRun.m_count; ++j, oy += dy)
        {
            const double below = (height - oy) / height;
            const double above = oy / height;
            for (std::size_t k = 0; k < row.size(); ++k)
            {
                const int column = firstCell + static_cast<int>(k);
                row[k] = below * nodes.At(column, r) + above * nodes.At(column, r + 1);
            }
            if (!centred)
            {
                // Every cell bilinear: each pixel from its cell's two row values.
                for (int p = 0; p < image.m_width; ++p)
                {
                    const TPixelWeights& w = pixels[static_cast<std::size_t>(p)];
                    if (masked && cellMask.At(firstCell + w.cell, r) == 0)
                        continue;
                    const double value = w.w0 * row[static_cast<std::size_t>(w.cell)] +
                                         w.w1 * row[static_cast<std::size_t>(w.cell) + 1];
                    out[p] = PaletteByte((value - rangeMin) * indexScale);
                }
                // In this branch out has stayed at the row's start, so the whole width is skipped
                // along with the gap. The branch by runs moves out as it writes and adds only the
                // gap.
                out += image.m_width + image.m_rowGap;
                continue;
            }
            for (int x = 0; x < runCount; ++x)
            {
                const TPixelRun& xRun = xRuns[x];
                const int c = xRun.m_cell;
                const int count = xRun.m_count;
                if (masked && cellMask.At(c, r) == 0)
                {
                    // The pointer must still move past the masked pixels, or the following runs
                    // would land too far left.
                    out += count;
                    continue;
                }
                const double t0 = row[static_cast<std::size_t>(c - firstCell)];
                const double t1 = row[static_cast<std::size_t>(c - firstCell) + 1];
                const double centre = centred ? centres.At(c, r) : -DBL_MAX;
                // -DBL_MAX marks a cell without a centre value; it is drawn bilinear from the two
                // row values, beside neighbours drawn as triangles.
                if (centre == -DBL_MAX)
                {
                    const TRunWeights& w = weights[static_cast<std::size_t>(x)];
                    out = WriteLinear(out, count, w.w0 * t0 + w.w1 * t1, (t1 - t0) * w.step,
                                      rangeMin, scale);
                    continue;
                }
                const double ox = xRun.m_offset;
                const double width = xLines[c + 1] - xLines[c];
                // Four triangles meeting at the centre: left (x = 0 edge), right (x = width
                // edge), lower (y = 0 edge) and upper (y = height edge).
                const double s00 = nodes.At(c, r);
                const double s10 = nodes.At(c + 1, r);
                const double s01 = nodes.At(c, r + 1);
                const double s11 = nodes.At(c + 1, r + 1);
                const bool lower = oy < height / 2;
                const double q = lower ? oy : height - oy;
                // The cell's diagonals cut the row at these two positions. With width 2, height 1
                // and oy = 0.25, q is 0.25 and the limits are 0.5 and 1.5, with the lower triangle
                // between them.
                const double leftLimit = q * width / height;
                const double rightLimit = width - leftLimit;
                const int leftCount = CountUpTo(leftLimit, ox, dx, count);
                // With those limits, 5 pixels from offset 0 at step 0.5 give leftCount 2 and
                // notRight 4, so the parts hold 2, 2 and 1 pixels. Near half height the limits
                // meet, and the maximum keeps rounding from making the middle count negative.
                const int notRight = std::max(CountUpTo(rightLimit, ox, dx, count), leftCount);
                // From the left edge to the centre the value changes by the centre minus the
                // edge's mean over half the width, which is this expression. With both left
                // corners 0, centre 5 and width 2 the slope is 5, reaching 5 at x = 1.
                const double leftSlope = (2.0 * centre - s00 - s01) / width;
                const double rightSlope = -(2.0 * centre - s10 - s11) / width;
                const double left0 = s00 + (s01 - s00) * oy / height;
                const double right0 = s10 + (s11 - s10) * oy / height;
                double midBase = 0.0;
                double midSlope = 0.0;
                if (lower)
                {
                    // This is the triangle's plane extended to x = 0, where the row itself lies in
                    // the left triangle; adding midSlope * x gives the value inside, and at the
                    // middle of the cell it equals centre.
                    midBase = s00 + (2.0 * centre - s00 - s10) / height * oy;
                    midSlope = (s10 - s00) / width;
                }
                else
                {
                    midBase = s01 + (2.0 * centre - s01 - s11) / height * (height - oy);
                    midSlope = (s11 - s01) / width;
                }
                // Left part from the run's first pixel.
                out = WriteLinear(out, leftCount, left0 + leftSlope * ox, leftSlope * dx,
                                  rangeMin, scale);
                // Each part starts from its own pixel's offset, not from the previous part's end
                // value, and the three counts add up to count, so out ends at the next run's first
                // pixel.
                const double midStart = ox + leftCount * dx;
                out = WriteLinear(out, notRight - leftCount, midBase + midSlope * midStart,
                                  midSlope * dx, rangeMin, scale);
                const double rightStart = ox + notRight * dx;
                out = WriteLinear(out, count - notRight,
                                  right0 + (2.0 * centre - s10 - s11) / width *
                                               (width - rightStart),
                                  rightSlope * dx, rangeMin, scale);
            }
            out += image.m_rowGap;
        }
    }
}
