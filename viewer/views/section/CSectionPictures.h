// CSectionPictures: printed pages and pictures of the section view. Both share one composition
// laid out in tenths of a millimetre: the title, the section's picture with the scalar raster
// sampled at the device's resolution, the grid, the arrows and the component footprints, the
// scales and axis captions, the legend and the information lines.
#pragma once

#include "platform/paint/GdiTypes.h"

class CDC;
class CPlot3DViewSection;
struct TPrintPage;

class CSectionPictures
{
public:
    /// Device pixels of the printed raster at most; larger ones are sampled coarser.
    static constexpr long long kOutputRasterLimit = 4194304;

    explicit CSectionPictures(CPlot3DViewSection& view) : m_view(view) {}
    CSectionPictures(const CSectionPictures&) = delete;
    CSectionPictures& operator=(const CSectionPictures&) = delete;

    /// One page: the composition inside margins of 20 mm, a logical unit 0.1 mm.
    void OnPrint(CDC& dc, const TPrintPage& page);
    /// A picture of `size` pixels laid out as a page 200 mm wide (white, margins of a
    /// fiftieth of the width). False, with message 185 shown, when it cannot be written.
    bool SaveImage(const char* path, CSize size);
    /// Title, picture, scales, axis captions, legend and information lines into `extent`
    /// logical units; `mmPerPixel` are the device's millimetres per pixel. Nothing without an
    /// image or a section.
    void ComposeOutput(CDC& dc, CSize extent, const double mmPerPixel[2], bool forImage);
    /// The section's position, its variables and the credit line under the picture `q`.
    void DrawInfoLines(CDC& dc, const CRect& q);
    /// The scalar raster sampled at the device resolution of `q` (coarser above the limit)
    /// and stretched onto it, mirrored as the view is.
    void DrawRasterForOutput(CDC& dc, const CRect& q);
    void DrawFootprintsForOutput(CDC& dc, const CRect& q);
    void DrawGridForOutput(CDC& dc, const CRect& q);
    void DrawVectorsForOutput(CDC& dc, const CRect& q, const double mmPerPixel[2], bool forImage);
    /// The smallest divisor d for which (width / d) x (height / d) stays within the limit.
    static int OutputRasterDivisor(long long width, long long height);
    /// The last output raster's size in samples and its divisor.
    CSize GetOutputRasterSize() const { return m_outputRasterSize; }
    int GetOutputRasterDivisor() const { return m_outputRasterDivisor; }

private:
    CPlot3DViewSection& m_view;
    CSize m_outputRasterSize;
    int m_outputRasterDivisor = 0;
};
