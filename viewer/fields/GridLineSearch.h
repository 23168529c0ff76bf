// GridLineSearch: searches and blends on the increasing line arrays of a grid axis, the runs of
// a uniform pixel row over the grid cells, and the resampling of node rasters onto pixels and
// into palette-index bytes. Sections, the boundary detector and the streamline integrator
// share them.
#pragma once

#include "viewer/fields/TArray1D.h"
#include "viewer/fields/TArray3D.h"

#include <cstdint>
#include <vector>

// Searches and blends

/// The cell (0 .. count - 2) of x among at least two lines: a coordinate on an interior line
/// belongs to the cell above it; below the first line gives 0, on or above the last count - 2.
int FindCell(double x, const TArray1D& lines);
/// The cell of FindCell and the weights w0 = (l[i+1] - x) / width, w1 = (x - l[i]) / width
/// (not clamped).
int LocateLineWeights(double x, const TArray1D& lines, double& w0, double& w1);
/// With `upperBound` the cell below the first line strictly above x, else below the first line
/// at or above x; so a coordinate on line k gives (k, 0) or (k - 1, 1). `fraction` (optional)
/// is the position inside the cell. False, nothing written, when no such cell exists (x
/// outside the lines).
bool FindLineCell(double x, const TArray1D& lines, bool upperBound, int& cell,
                  double* fraction = nullptr);
/// The cell of x searched from `hint` outwards: -1 below the first line, count - 1 above the
/// last one.
int FindCellFromHint(double x, int hint, const TArray1D& lines);
/// (1 - s)((1 - t) a + t c) + s((1 - t) b + t d) for the values at (0, 0), (1, 0), (0, 1),
/// (1, 1) and the weights (1 - s, s, 1 - t, t).
double BilinearBlend(const double values[4], const double weights[4]);
/// Value k belongs to the corner with x bit k & 1, y bit (k >> 1) & 1 and z bit (k >> 2) & 1;
/// the weights are (1 - tx, tx, 1 - ty, ty, 1 - tz, tz).
double TrilinearBlend(const double values[8], const double weights[6]);

// Pixel runs

/// The pixels of a uniform row that fall into one grid cell.
struct TPixelRun
{
    std::int32_t m_cell = 0;
    std::int32_t m_count = 0;
    /// Offset of the run's first pixel from the cell's lower line.
    double m_offset = 0.0;
};

class TPixelRunArray
{
public:
    /// count = max(n, 0); the storage grows to n when smaller.
    void SetSize(int n);
    int GetCount() const { return m_count; }
    const TPixelRun& operator[](int i) const { return m_items[static_cast<std::size_t>(i)]; }
    void Append(const TPixelRun& run);

private:
    std::vector<TPixelRun> m_items;
    int m_count = 0;
};

/// The runs of N pixels spread evenly over [x0, x1] (x0 within the lines), one per cell that
/// holds pixels, in order; their counts add up to N. A pixel on a line within rounding counts
/// in the cell below it. Returns the run count.
int BuildPixelRuns(double x0, double x1, const TArray1D& lines, int pixelCount,
                   TPixelRunArray& runs);

// Resampling

/// The node raster (columns along the x lines, rows along the y lines) resampled onto the
/// output's pixels over the window [x0, x1] x [y0, y1]; values pass through single precision.
/// A raster whose size does not match the lines leaves the output alone.
void ResampleRaster(const TArray1D& xLines, const TArray1D& yLines, const TArray2D<double>& nodes,
                    double x0, double x1, double y0, double y1, TArray2D<double>& pixels);
/// The same for each output component k from the source component map[k] (k without a map).
void ResampleComponents(const TArray1D& xLines, const TArray1D& yLines,
                        const TArray3D<double>& nodes, double x0, double x1, double y0, double y1,
                        const int* componentMap, TArray3D<double>& pixels);

/// Where RenderCellsToIndices writes.
struct TIndexImage
{
    std::uint8_t* m_bytes = nullptr;
    int m_width = 0;
    int m_height = 0;
    /// Bytes skipped after each row.
    int m_rowGap = 0;
};

/// The palette indices (0 the range minimum, 255 the maximum) of the window's W x H pixels,
/// rows of increasing y. A cell whose mask byte is 0 leaves its pixels alone; a cell whose
/// centre value is not -DBL_MAX is drawn as four triangles meeting at its centre. The run
/// arrays are the caller's, reused between calls.
void RenderCellsToIndices(const TArray1D& xLines, const TArray1D& yLines,
                          const TArray2D<double>& nodes, const TArray2D<double>& centres,
                          const TArray2D<std::uint8_t>& cellMask, double x0, double x1, double y0,
                          double y1, double rangeMin, double rangeMax, const TIndexImage& image,
                          TPixelRunArray& xRuns, TPixelRunArray& yRuns);
