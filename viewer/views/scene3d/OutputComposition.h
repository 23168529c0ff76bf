// Pictures and pages of the views: a white picture of a given size whose composition is laid
// out in logical units inside a margin of a fiftieth of its width, the mapping of logical
// units onto a device rectangle, and the lines that describe a section under a picture.
#pragma once

#include "platform/CString.h"
#include "platform/paint/GdiTypes.h"

#include <functional>
#include <vector>

class CDC;
class CObjManGroup;
class CPlotSection;
class CUnitsTable;
class CSVarDescriptor;

/// Maps the context so that `window` logical units from (0, 0) fill `viewport` of the device.
void SetOutputMapping(CDC& dc, const CRect& viewport, CSize window);

/// Writes a picture of `size` pixels to `path` (".bmp", ".png", else JPEG): white, a margin of
/// size.cx / 50 on every side, and inside it `compose` drawing into `extent` logical units,
/// the margin rectangle's size times `unitsPerPixel` (truncated). False, with message 185
/// shown, when the picture cannot be made or written.
bool SaveComposedImage(const char* path, CSize size, double unitsPerPixel,
                       const std::function<void(CDC& dc, CSize extent)>& compose);

/// The lines that describe a section in pictures: its position along its normal in the
/// display length unit, then its variables (no line for them when it has none).
std::vector<CString> SectionInfoLines(const CPlotSection& section, const CUnitsTable& units);

/// The line that tells which variable paints the component surfaces: empty without a
/// variable or when no shown component uses variable colours.
CString ComponentPaintLine(const CSVarDescriptor* variable, const CObjManGroup* components);
