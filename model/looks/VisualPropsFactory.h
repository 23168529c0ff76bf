// The look a new component gets: its class follows from the component's shape and property
// kind (boxes, rectangles and arbitrary shapes can paint their faces separately, baffles,
// cylinders and prisms take one colour or texture, the rest one colour), its colour from the
// application's colour for new objects.
#pragma once

class CVisualProps;

/// A new look, without references, of the class that the geometry code and property kind code
/// call for (-1: no property set). Without a template it has the application's colour for new
/// objects (IColorLookupTable), untextured and uniform. With one, a plain look takes the
/// template's colour only, and a solid or faced look takes its values by CopyFrom.
[[nodiscard]] CVisualProps* CreateVisualProps(int geometryCode, int propsCode,
                                              const CVisualProps* templateLook);
