// The copper area of an artwork layer: the area of its bounding box and the area its copper
// covers, for the coverage of a PCB layer.
#pragma once

class TDXFLayer;

/// Measures `layer` in the drawing's units squared: bboxArea, the area of the box around the
/// centre lines and polygon points, and copperArea, the area of the union of the segments'
/// rectangles (with their end extensions; overlaps count once) plus the stored areas of the
/// polygons. Both are set to 0 first. False, with copperArea 0, for a null layer, a layer
/// without extent or with a box area below DBL_EPSILON (bboxArea then holds that area), and
/// for segments so wide beside the box that their corners leave the clipping range.
[[nodiscard]] bool MeasureArtworkLayerArea(const TDXFLayer* layer, double& bboxArea,
                                           double& copperArea);
