// A probe of the document and the section through it read at the same point: the two ways the
// viewer shows a value there, which must agree.
#pragma once

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/treenodes/CObjManSection.h"

#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CProbe.h"

#include "foundation/TPoint3D.h"

#include <optional>
#include <utility>

/// A new probe of `doc` at `point` and the value of `section` there, in that order; none when
/// the probe cannot be made or the point is off the section's plane.
inline std::optional<std::pair<double, double>>
ProbeAndSectionValues(CPlot3DDoc& doc, const CPlotSection& section, const TPoint3D& point)
{
    CObjManProbe* node = doc.GetSectionPart().CreateProbe(point, nullptr, false);
    if (!node)
        return std::nullopt;
    double probeValue = 0.0;
    double vector[3];
    node->GetProbe()->GetValues(probeValue, vector);
    const double world[3] = {point.x, point.y, point.z};
    double uv[2];
    if (!section.ToPlane(uv, world))
        return std::nullopt;
    double sectionValue = 0.0;
    section.ValueAt(uv[0], uv[1], &sectionValue, nullptr, nullptr);
    return std::pair{probeValue, sectionValue};
}
