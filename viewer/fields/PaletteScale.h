// PaletteScale: where a value of a variable falls on the palette of its range: the index of one
// of the 256 palette entries, or the coordinate of the 1-D palette texture. The one guarded
// form every view uses: a range without width and a value that is not a number give the start
// of the palette rather than a division by zero or NaN.
#pragma once

/// int(clamp((v - min) × 255 / (max - min), 0, 255)); 0 when min = max or v is NaN.
int PaletteIndex(double v, double min, double max);

/// (v - min) / (max - min), unclamped (the clamped texture shows values beyond the range in
/// its end colours); 0 when min = max or v is NaN.
double PaletteCoordinate(double v, double min, double max);
