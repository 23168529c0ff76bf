// The STEP export: the values of each geometry kind, in the order the converter library takes
// them.
#include "exchange/model/StepExport.h"

#include "exchange/model/StlExport.h"

#include "check/CPreprocModelData.h"
#include "check/CPreprocObj.h"

#include "common/looks/IColorLookupTable.h"
#include "model/looks/CVisualProps.h"
#include "model/parametric/CParametricObj.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/shapes/CGeom_Baffle.h"
#include "model/shapes/CGeom_IBlock.h"
#include "model/tree/CCompObj.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TBox3D.h"

#include "platform/CSharedLibrary.h"

#include <array>
#include <map>
#include <vector>

namespace
{
// A box flat on an axis is given this much depth (metres), so that it stays a solid.
constexpr double kFlatDepth = 1e-6;

using TValues = std::array<double, 16>;

// Converts metres to the chosen unit and lays the results into the value array, so callers below
// work in metres throughout. It keeps a reference to the units table, which must outlive it.
class CObjectWriter
{
public:
    CObjectWriter(const CUnitsTable& units, int unitIndex) : m_units(units), m_unit(unitIndex) {}

    double Length(double metres) const
    {
        return m_units.ToUnit(kStlLengthQuantity, m_unit, metres, false);
    }
    /// Puts the point into values[at..at+2].
    void Point(TValues& values, std::size_t at, const TPoint3D& p) const
    {
        for (std::size_t k = 0; k < 3; ++k)
            values[at + k] = Length(p[static_cast<int>(k)]);
    }
    /// Puts the box's corners into values[0..5], an axis without depth raised by `depth`.
    void Box(TValues& values, TBox3D box, double depth) const
    {
        // The box is a copy, so the record keeps its flat axis. Only an exactly equal pair of
        // bounds is raised, and in metres, before Point converts: flat at 0.01 with depth 0.002
        // gives 0.01 to 0.012.
        for (int k = 0; k < 3; ++k)
            if (box.max[k] == box.min[k])
                box.max[k] += depth;
        Point(values, 0, box.min);
        Point(values, 3, box.max);
    }

private:
    const CUnitsTable& m_units;
    int m_unit;
};

/// Whether local axis k points along (not against) the parent axis it lies on.
bool IsPositive(const CTransform& placement, int k)
{
    TPoint3D unit{0, 0, 0};
    unit[k] = 1.0;
    // Subtracting the transformed origin cancels the translation and leaves the turned direction.
    // A local x turned onto negative y gives (0, -1, 0); the component on parent axis 1 is
    // negative, so the answer is false.
    const TPoint3D along = placement.TransformPoint(unit) - placement.TransformPoint({0, 0, 0});
    return along[placement.GetLocalAxis(k)] > 0.0;
}

/// The component's colour: its own look's when it has one, else its kind's.
int ColourOf(const CCompObj& component, int kind)
{
    // A look object alone is not enough: without NODE_CUSTOM_LOOK its colour is ignored and the
    // kind's is used.
    const CVisualProps* look = component.GetVisualProps();
    if ((component.GetFlags() & NODE_CUSTOM_LOOK) && look)
        return static_cast<int>(look->GetColor());
    return static_cast<int>(
        TRegistry<const IColorLookupTable>::Get().GetColor(GetKindColorId(kind)));
}

// Spreads the array over the entry's sixteen separate value arguments. Slots a geometry does not
// fill must be zero, which callers ensure by starting from an empty array.
void Process(const TStepExportEntries& entries, int piece, int inParametric, int code,
             const std::string& name, int colour, const TValues& v, int axis)
{
    entries.processObject(piece, inParametric, code, name.c_str(), colour, v[0], v[1], v[2],
                          v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13],
                          v[14], v[15], axis);
}

/// The four corners in cyclic order from corners given as (0,0), (x,0), (0,y), (x,y).
void CyclicCorners(const CObjectWriter& writer, TValues& values, const TPoint3D (&corners)[4])
{
    // The last two corners swap places so that each one shares an edge with the next; in the order
    // given, the step from (x,0) to (0,y) would cross the diagonal.
    writer.Point(values, 0, corners[0]);
    writer.Point(values, 3, corners[1]);
    writer.Point(values, 6, corners[3]);
    writer.Point(values, 9, corners[2]);
}
} // namespace

bool FindStepExportEntries(CSharedLibrary* library, TStepExportEntries& entries)
{
    // Cleared first, so no entry of an earlier library survives a failed lookup. The chain below
    // stops at the first missing name, so after a false result some entries may be set and others
    // null.
    entries = {};
    if (!library || !library->IsOpen())
        return false;
    const bool all = library->Resolve(entries.begin, "ExportTarrowBegin") &&
                     library->Resolve(entries.end, "ExportTarrowEnd") &&
                     library->Resolve(entries.processObject, "ExportTarrowProcessObject") &&
                     library->Resolve(entries.partBegin, "ExportTarrowPartBegin") &&
                     library->Resolve(entries.partEnd, "ExportTarrowPartEnd") &&
                     library->Resolve(entries.paramBegin, "ExportTarrowParamBegin") &&
                     library->Resolve(entries.paramEnd, "ExportTarrowParamEnd");
    if (!all)
        return false;
    // The result is ignored on purpose: a missing unit entry does not fail the lookup, and
    // ExportStep tests the pointer before calling it.
    library->Resolve(entries.setUnit, "ExportTarrowSetUnit");
    return true;
}

void ExportStepObject(const CPreprocObj& record, const CUnitsTable& units, int unitIndex,
                      const CNodeObj* packageRoot, const TStepExportEntries& entries,
                      int inParametric)
{
    const CCompObj* component = record.GetComponent();
    if (record.sideIndex >= 0 || record.m_nGeomCode == GEOM_CUTOUT_BOX || !component)
        return;
    const std::string name = GetNodePathName(*component, packageRoot);
    const int colour = ColourOf(*component, record.m_nKind);
    const CObjectWriter writer(units, unitIndex);
    const CTransform& placement = record.m_transform;
    const int code = record.m_nGeomCode;
    TValues v{};

    if (code == GEOM_BOX || code == GEOM_RECT || code == GEOM_DISK)
    {
        if (record.m_pieces.empty())
            return;
        // A rectangle or disk takes its own thickness as depth when that is above zero; a box flat
        // on an axis gets just the minimal depth. Either way the solid grows from the plane
        // towards the positive axis.
        double depth = kFlatDepth;
        double thickness = 0.0;
        if (code != GEOM_BOX && GetThicknessValue(*component, thickness) && thickness > 0.0)
            depth = thickness;
        // The parent axis that local z lies on, 0 to 2, shared by all pieces of the record.
        const int axis = placement.GetLocalAxis(2);
        if (record.m_pieces.size() == 1)
        {
            writer.Box(v, record.m_pieces.front().box, depth);
            Process(entries, 0, inParametric, code, name, colour, v, axis);
            return;
        }
        // Several pieces become one part: each is sent with the parametric flag at 0, and partEnd
        // passes the real flag once for the whole, together with the name and colour.
        entries.partBegin();
        for (const TPreprocPiece& piece : record.m_pieces)
        {
            v = {};
            writer.Box(v, piece.box, depth);
            Process(entries, 1, 0, code, name, colour, v, axis);
        }
        entries.partEnd(inParametric, name.c_str(), colour);
        return;
    }

    const CCompGeom* geometry = component->GetGeometry();
    // Local z is the default axis; the baffle, the prism and the two pointed bodies replace it in
    // their cases.
    int axis = placement.GetLocalAxis(2);
    switch (code)
    {
    case GEOM_BAFFLE:
    {
        TPoint3D corners[4];
        if (const auto* baffle = dynamic_cast<const CGeom_Baffle*>(geometry))
            baffle->GetCornerPoints(corners, placement);
        CyclicCorners(writer, v, corners);
        double thickness = 0.0;
        // Half the thickness goes into the last slot, which the twelve corner values leave free.
        // It stays 0 when the component gives no thickness.
        if (GetThicknessValue(*component, thickness))
            v[15] = writer.Length(0.5 * thickness);
        // A baffle passes the parent axis of its local y, not of local z.
        axis = placement.GetLocalAxis(1);
        break;
    }
    case GEOM_IBLOCK:
    {
        TPoint3D corners[4];
        double thickness = 0.0;
        if (const auto* block = dynamic_cast<const CGeom_IBlock*>(geometry))
        {
            GetPlaneCorners(*block, placement, corners);
            thickness = block->GetThickness();
        }
        CyclicCorners(writer, v, corners);
        // The sign tells on which side of the corner plane the block lies. With millimetres
        // chosen, a 0.003 m thickness is sent as 3 when local z points along its parent axis and
        // as -3 when it points against it.
        v[15] = writer.Length(IsPositive(placement, 2) ? thickness : -thickness);
        break;
    }
    case GEOM_PRISM:
    {
        const bool positive = IsPositive(placement, 0);
        // Takes every other vertex as the triangle: 0, 2, 4 when local x points along its parent
        // axis, 1, 3, 5 when against it. The length below comes from the box and has no sign, so
        // direction enters only through this choice.
        for (unsigned int i = 0; i < 3 && geometry; ++i)
            writer.Point(v, 3 * i, GetVertex(record, *geometry, 2 * i + (positive ? 0 : 1)));
        axis = placement.GetLocalAxis(0);
        v[15] = writer.Length(record.m_box.max[axis] - record.m_box.min[axis]);
        break;
    }
    case GEOM_TETRAHEDRON:
    case GEOM_PYRAMID:
    {
        // Five vertices fill slots 0 to 14, so even the pyramid fits the sixteen values.
        const unsigned int count = code == GEOM_TETRAHEDRON ? 4 : 5;
        for (unsigned int i = 0; i < count && geometry; ++i)
            writer.Point(v, 3 * i, GetVertex(record, *geometry, i));
        // The axis is sent as 0 whatever the placement; the vertices are already placed points.
        axis = 0;
        break;
    }
    default:
        // Cylinders, caps, points and other bodies go by their box.
        writer.Box(v, record.m_box, kFlatDepth);
        break;
    }
    Process(entries, 0, inParametric, code, name, colour, v, axis);
}

void ExportStep(const CPreprocModelData& model, const TStepExportJob& job,
                const CUnitsTable& units, const TStepExportEntries& entries)
{
    // Checked before the first call, so an incomplete set of entries leaves the library untouched
    // instead of stopping between begin and end.
    if (!entries.begin || !entries.end || !entries.processObject || !entries.partBegin ||
        !entries.partEnd || !entries.paramBegin || !entries.paramEnd)
        return;
    if (entries.setUnit)
        entries.setUnit(job.unitIndex);
    entries.begin(job.projectName.c_str());
    const CNodeObj* packageRoot = model.GetRoot();

    // Components of parametric objects follow the rest, each object once, in the order of its
    // first component.
    std::vector<const CNodeObj*> parametric;
    // The map is ordered by address, which can change from run to run, so the vector above alone
    // decides the output order.
    std::map<const CNodeObj*, std::vector<const CPreprocObj*>> members;
    for (const auto& record : model.GetObjects())
    {
        const CCompObj* component = record->GetComponent();
        const CNodeObj* owner =
            component ? FindAncestorOfClass(component, RUNTIME_CLASS(CParametricObj)) : nullptr;
        // Records without a component also come this way, and ExportStepObject drops them. For
        // records A, P1, B, P2, where P1 and P2 share one parametric object, A and B are written
        // here and P1 and P2 together afterwards.
        if (!owner)
        {
            ExportStepObject(*record, units, job.unitIndex, packageRoot, entries, 0);
            continue;
        }
        auto& list = members[owner];
        // An empty list means the owner is met for the first time; this keeps it in the vector
        // once, however many components it has.
        if (list.empty())
            parametric.push_back(owner);
        list.push_back(record.Get());
    }
    for (const CNodeObj* owner : parametric)
    {
        // Member solids must fall between paramBegin and paramEnd, each flagged with 1.
        entries.paramBegin();
        const std::vector<const CPreprocObj*>& list = members[owner];
        for (const CPreprocObj* record : list)
            ExportStepObject(*record, units, job.unitIndex, packageRoot, entries, 1);
        // The list cannot be empty, since an owner is stored only along with a record, and that
        // record has a component because the owner was found through it. The whole object takes
        // its first member's colour.
        const CPreprocObj& first = *list.front();
        entries.paramEnd(GetNodePathName(*owner, packageRoot).c_str(),
                         ColourOf(*first.GetComponent(), first.m_nKind));
    }
    const std::string fileName = job.projectName + job.projectExtension;
    // The project file name is passed as a text beside the path; the path alone comes from the job
    // unchanged.
    entries.end(job.path.c_str(), job.author.c_str(), job.company.c_str(), fileName.c_str());
}
