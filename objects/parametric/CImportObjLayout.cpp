// The imported body's layout: taking over a body, its outline edges, its archive form, its
// comparison, and the build of its boxes and of its generated component.
#include "objects/parametric/CImportObjLayout.h"

#include "objects/parametric/CImportObj.h"
#include "objects/parametric/ImportBodyRecords.h"

#include "document/IProgramLog.h"
#include "document/IProgressRunner.h"

#include "model/IReportWriter.h"
#include "model/ModelArchive.h"
#include "model/looks/CVisualProps.h"
#include "model/looks/CVisualPropsFaced.h"
#include "model/looks/CVisualPropsSolid.h"
#include "model/parametric/CParametricObj.h"
#include "model/props/CModelProps.h"
#include "model/shapes/CCompGeom.h"
#include "model/shapes/CGeom_Arbitrary.h"
#include "model/tree/CCompObj.h"
#include "model/tree/NodeFlags.h"

#include "platform/CArchiveException.h"
#include "platform/CStringTable.h"
#include "platform/IUiService.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

// Holds an imported body as triangles and turns it into outline edges, approximation boxes and one
// generated component. TakeBody copies the triangles into local coordinates and derives bounds,
// edges and automatic steps from them. Build then refines the boxes when there are none or the
// steps have changed, and passes properties, size, colour and volume to the component. Serialize
// stores the boxes and grid lines with the body, and its loading branch also reads the older
// schemas. Bounds with the maximum below the minimum mark a body without points, which code using
// the extent has to test for.
IMPLEMENT_SERIAL(CImportObjLayout, CObjLayout, VERSIONABLE_SCHEMA | CImportObjLayout::kSchema)

namespace
{
constexpr unsigned int kNoMemoryText = 1071;
// Code of the property set given to a body that brings none, and of the component when it is first
// created.
constexpr int kNewPropsCode = 0;
constexpr std::uint32_t kFlagGeneratedPart = 0x200000;
// Report rows: the volume, an error in percent, and the steps dx, dy, dz.
constexpr int kReportVolume = 339;
constexpr int kReportError = 408;
constexpr int kReportStepX = 409;

/// One side of a triangle, its ends ordered, with the normal of its triangle.
struct TSide
{
    TPoint3D a;
    TPoint3D b;
    TPoint3D normal;
    // Set on the first side of a matching run when another triangle in the run is nearly parallel
    // to its own.
    bool hidden = false;
};

bool LessPoint(const TPoint3D& p, const TPoint3D& q)
{
    // Exact comparison by x, then y, then z, which gives the sort in RebuildBoundsAndEdges a
    // consistent order; tolerance comes in later, when neighbours are matched.
    if (p.x != q.x)
        return p.x < q.x;
    if (p.y != q.y)
        return p.y < q.y;
    return p.z < q.z;
}

double Length(const TPoint3D& p)
{
    return std::sqrt(DotProduct(p, p));
}

/// Cyclic turn of coordinates that brings the thinnest axis to z.
TPoint3D Turn(const TPoint3D& p, int thin)
{
    // The axes are cycled rather than swapped, so the body is not mirrored: with thin = 0 the
    // point (1, 2, 3) becomes (2, 3, 1).
    if (thin == 0)
        return {p.y, p.z, p.x};
    if (thin == 1)
        return {p.z, p.x, p.y};
    return p;
}

void ReadInt(CArchive& ar, int& value)
{
    // The archive holds 32-bit values whatever the width of int, matching the casts in the storing
    // branch.
    std::int32_t stored = 0;
    ar >> stored;
    value = stored;
}

/// A stored count, checked against the bytes left for `itemSize` bytes per item.
int ReadCount(CArchive& ar, std::uint64_t itemSize)
{
    std::int32_t count = 0;
    ar >> count;
    // Tested before the cast below, which would turn a negative count into a huge unsigned one.
    if (count < 0)
        throw CArchiveException(CArchiveException::badIndex);
    // Comes before the caller sizes a vector from the count, so a damaged archive cannot ask for
    // far more memory than its own length justifies.
    ar.CheckRemaining(static_cast<std::uint64_t>(count), itemSize);
    return count;
}

void LogFault(const CString& name, const CString& reason)
{
    CString text;
    text.Format("Imported body \"%s\": no approximation boxes were built: %s.", name.GetString(),
                reason.GetString());
    TRegistry<IProgramLog>::Get().AppendSessionLog(text);
}
} // namespace

// The bounds start inverted, so the first point taken in by min and max replaces both; until then
// BoundsMax.x < BoundsMin.x marks the body as empty.
CImportObjLayout::CImportObjLayout()
    : Props(CreateModelProps(kNewPropsCode)), BoundsMin{DBL_MAX, DBL_MAX, DBL_MAX},
      BoundsMax{-DBL_MAX, -DBL_MAX, -DBL_MAX}, RelativeError(DBL_MAX)
{
}

// The property set is cloned, so that editing the copy's material leaves the original alone. The
// members are listed by hand: a new one has to be added here or copies will lose it.
CImportObjLayout::CImportObjLayout(const CImportObjLayout& other)
    : CObjLayout(other), Triangles(other.Triangles), Edges(other.Edges),
      Props(other.Props ? ObjRefHolder<CModelProps>(other.Props->Clone()) : ObjRefHolder<CModelProps>()),
      BoundsMin(other.BoundsMin), BoundsMax(other.BoundsMax), Color(other.Color),
      Kind(other.Kind), LengthUnit(other.LengthUnit), Volume(other.Volume), Board(other.Board),
      Spare(other.Spare), BestAxis(other.BestAxis), GridLines(other.GridLines),
      Boxes(other.Boxes), BuiltSteps(other.BuiltSteps), RelativeError(other.RelativeError),
      OwnDialog(other.OwnDialog), BoxesVolume(other.BoxesVolume), GridVolume(other.GridVolume),
      ApproxVolume(other.ApproxVolume)
{
    for (int k = 0; k < 3; ++k)
    {
        Steps[k] = other.Steps[k];
        AutoSteps[k] = other.AutoSteps[k];
    }
}

CImportObjLayout::~CImportObjLayout() = default;

CObjLayout* CImportObjLayout::Clone() const
{
    return new CImportObjLayout(*this);
}

int CImportObjLayout::GetPropsCode() const
{
    // A layout without a property set reports code 0, the same code a new set is created with.
    return Props ? Props->GetTypeCode() : 0;
}

bool CImportObjLayout::GetTemperatureProp(TObjRef<IScalarProp>& prop)
{
    // Clears the reference so that the caller is not left holding an earlier property along with
    // the false result.
    prop.Clear();
    return false;
}

bool CImportObjLayout::GetInitialTemperatureProp(TObjRef<IScalarProp>& prop)
{
    prop.Clear();
    return false;
}

void CImportObjLayout::TakeBody(const TImportedBody& body, const TPoint3D& position,
                                int lengthUnit, bool board)
{
    // The layout gets its own clone of the body's set, so later edits do not reach the import
    // data.
    Props.Assign(body.props ? body.props->Clone() : CreateModelProps(kNewPropsCode));
    Kind = body.kind;
    for (int k = 0; k < 3; ++k)
    {
        Steps[k] = body.steps[k];
        AutoSteps[k] = body.autoSteps[k];
    }
    Color = body.color;
    LengthUnit = lengthUnit;
    Board = board;

    // Axis 2 means no turn, which is what a body that is not a board, or one without triangles,
    // gets.
    int thin = 2;
    if (board)
    {
        TPoint3D lo{DBL_MAX, DBL_MAX, DBL_MAX};
        TPoint3D hi{-DBL_MAX, -DBL_MAX, -DBL_MAX};
        // Measured on the untouched source points: the shift by position applied below does not
        // alter extents.
        for (const TImportTriangle& t : body.triangles)
            for (int c = 0; c < 3; ++c)
                for (int k = 0; k < 3; ++k)
                {
                    lo[k] = std::min(lo[k], t.points[c][k]);
                    hi[k] = std::max(hi[k], t.points[c][k]);
                }
        // A board measuring 100 x 2 x 80 has its thinnest axis at 1; the turn makes it 80 x 100 x
        // 2, with the thickness along z.
        if (!body.triangles.empty())
            thin = (hi - lo).GetMinorAxis();
    }
    Triangles.clear();
    Triangles.reserve(body.triangles.size());
    for (const TImportTriangle& source : body.triangles)
    {
        TImportTriangle t;
        t.kind = 2;
        // Shifted first and turned second, because position is given in the axes of the source
        // points. The normal is a direction and is turned without the shift.
        for (int c = 0; c < 3; ++c)
            t.points[c] = Turn(source.points[c] - position, thin);
        t.normal = Turn(source.normal, thin);
        Triangles.push_back(t);
    }
    // Has to follow the filling of Triangles and precede the steps below, which are shares of the
    // new bounds.
    RebuildBoundsAndEdges();
    const double f = GetPropsCode() == CImportObjLayout::kPropsPorous ? 0.05 : 0.01;
    for (int k = 0; k < 3; ++k)
        if (AutoSteps[k])
            Steps[k] = (BoundsMax[k] - BoundsMin[k]) * f;
}

// Collects three sides per triangle, sorts them so that matching sides lie next to each other, and
// writes at most one edge for each run of matches. A side without a partner, as on the rim of an
// open surface, stays visible.
void CImportObjLayout::RebuildBoundsAndEdges()
{
    BoundsMin = TPoint3D{DBL_MAX, DBL_MAX, DBL_MAX};
    BoundsMax = TPoint3D{-DBL_MAX, -DBL_MAX, -DBL_MAX};
    std::vector<TSide> sides;
    sides.reserve(Triangles.size() * 3);
    for (const TImportTriangle& t : Triangles)
    {
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 3; ++k)
            {
                BoundsMin[k] = std::min(BoundsMin[k], t.points[c][k]);
                BoundsMax[k] = std::max(BoundsMax[k], t.points[c][k]);
            }
        for (int c = 0; c < 3; ++c)
        {
            const TPoint3D& p = t.points[c];
            const TPoint3D& q = t.points[(c + 1) % 3];
            TSide side;
            side.normal = t.normal;
            // The end nearer to the origin becomes a: a side between (3, 0, 0) and (1, 0, 0) is
            // stored with a = (1, 0, 0), whichever way its triangle runs.
            if (DotProduct(q, q) < DotProduct(p, p))
            {
                side.a = q;
                side.b = p;
            }
            else
            {
                side.a = p;
                side.b = q;
            }
            sides.push_back(side);
        }
    }
    // Stable, so among identical sides the one from the earliest triangle leads the run, and the
    // normals of the others are compared with its normal.
    std::stable_sort(sides.begin(), sides.end(),
                     [](const TSide& s, const TSide& t)
                     {
                         if (!(s.a == t.a))
                             return LessPoint(s.a, t.a);
                         return LessPoint(s.b, t.b);
                     });
    Edges.clear();
    std::size_t i = 0;
    while (i < sides.size())
    {
        TSide& first = sides[i];
        std::size_t j = i + 1;
        for (; j < sides.size(); ++j)
        {
            const TSide& later = sides[j];
            // Compared with the first side of the run rather than the previous one, so small
            // differences cannot add up along the run.
            if (!TPoint3D::IsNear(first.a, later.a, 1e-6) || !TPoint3D::IsNear(first.b, later.b, 1e-6))
                break;
            const double la = Length(first.normal);
            const double lb = Length(later.normal);
            // Dividing by both lengths means the normals need not be unit vectors. Two triangles
            // in one plane give sine 0, so the diagonal of a flat square is hidden, while faces at
            // a right angle give 1. A zero normal gives NaN, which fails the test below and leaves
            // the edge visible.
            const double sine = Length(CrossProduct(first.normal, later.normal)) / (la * lb);
            if (sine < kSmoothSine)
                first.hidden = true;
        }
        if (!first.hidden)
        {
            TImportEdge edge;
            edge.points[0] = first.a;
            edge.points[1] = first.b;
            Edges.push_back(edge);
        }
        // Continues after the run, so its remaining sides yield no edges of their own.
        i = j;
    }
}

void CImportObjLayout::InitGridLines(TGridLines& lines) const
{
    ::InitGridLines(Triangles, lines);
}

// Runs ApproximateBody on the triangles and takes over its result, returning true when boxes were
// built. On any other outcome the previous boxes, grid lines and volumes stay in place, while
// BestAxis has already been reset to -1.
bool CImportObjLayout::RefineApproximationGrid(const CString& ownerName)
{
    BestAxis = -1;
    TApproxSettings settings;
    for (int k = 0; k < 3; ++k)
    {
        settings.steps[k] = Steps[k];
        settings.autoStep[k] = AutoSteps[k] != 0;
    }
    settings.porous = GetPropsCode() == CImportObjLayout::kPropsPorous;
    settings.kind = Kind;
    TApproxResult result;
    // In a batch the progress goes to the shared BatchDialog under this body's index; otherwise
    // the body opens a progress window for itself.
    const bool batch = !OwnDialog && BatchCount > 0;
    if (batch)
    {
        TApproxProgress progress;
        progress.reporter = BatchDialog;
        progress.ownDialog = false;
        progress.batchIndex = BatchIndex;
        progress.batchCount = BatchCount;
        progress.batchText = BatchText;
        result = ApproximateBody(Triangles, settings, progress);
    }
    else
    {
        // The lambda fills result by reference, and the switch below relies on it having finished.
        RunWithProgress("Please Wait..",
                        [&](IProgressReporter& reporter)
                        {
                            TApproxProgress progress;
                            progress.reporter = &reporter;
                            result = ApproximateBody(Triangles, settings, progress);
                        });
    }
    switch (result.outcome)
    {
    case EApproxOutcome::Built:
        break;
    case EApproxOutcome::Stopped:
        return false;
    case EApproxOutcome::NoMemory:
        // A dialog only when this body has one of its own; a batch goes on with the others.
        if (batch)
            LogFault(ownerName, LoadResStringOr(kNoMemoryText, "Insufficient amount of system memory."));
        else
            AfxMessageBox(kNoMemoryText, MB_OK);
        return false;
    case EApproxOutcome::BadBody:
        LogFault(ownerName, result.reason);
        return false;
    }
    Boxes = std::move(result.boxes);
    GridLines = std::move(result.lines);
    // For a kind above 2 the boxes and lines are taken, but Volume and the error figures keep
    // their former values and BestAxis stays at -1.
    if (Kind <= 2)
    {
        Volume = result.volume;
        BestAxis = result.bestAxis;
        ApproxVolume = result.approxVolume;
        BoxesVolume = result.boxesVolume;
        RelativeError = result.relativeError;
    }
    return true;
}

// Brings the boxes up to date and then the one generated component. An existing component is
// updated in place rather than replaced, and an owner that is not a CImportObj is left alone.
void CImportObjLayout::Build(CParametricObj* owner)
{
    auto* object = dynamic_cast<CImportObj*>(owner);
    if (!object)
        return;
    TPoint3D steps;
    object->GetApproxGridSteps(steps);
    // Refining is the costly part, so it is skipped while boxes exist and the steps are within
    // 1e-5 of those they were built with.
    if (Boxes.empty() || !TPoint3D::IsNear(steps, BuiltSteps, 1e-5))
    {
        // BuiltSteps changes on success alone; after a stop or a failure the steps still differ,
        // or there are still no boxes, and the next Build tries again.
        if (RefineApproximationGrid(owner->GetName()))
            BuiltSteps = steps;
    }
    if (owner->GetChildCount() == 0)
    {
        ObjRefHolder<CCompObj> child = CreateComponent(kNewPropsCode, GEOM_ARBITRARY);
        if (child)
        {
            child->ModifyFlags(NODE_CUSTOM_LOOK, 0);
            owner->AddGeneratedChild(child.Get());
            owner->ModifyFlags(NODE_NO_DISASSEMBLE, 0);
        }
    }
    // With any other number of children there is no telling which one is the component, so none is
    // touched.
    if (owner->GetChildCount() != 1)
        return;
    auto* child = dynamic_cast<CCompObj*>(owner->GetChild(0));
    if (!child)
        return;
    child->SetProps(Props.Get());
    // Subtracting the inverted bounds of an empty body would overflow, so its size and offset are
    // given as zero points.
    const bool empty = BoundsMax.x < BoundsMin.x;
    child->SetSize(empty ? TPoint3D() : BoundsMax - BoundsMin);
    child->SetName(owner->GetName());
    child->SetLabel(owner->GetLabel());
    if (CVisualProps* look = child->GetVisualProps())
        look->SetColor(static_cast<COLORREF>(Color));
    child->ModifyFlags(kFlagGeneratedPart, 0);
    if (auto* geometry = dynamic_cast<CGeom_Arbitrary*>(child->GetGeometry()))
    {
        geometry->SetVolume(Volume);
        geometry->SetOffset(empty ? TPoint3D() : BoundsMin);
    }
}

void CImportObjLayout::WriteReport(IReportWriter* writer, CNodeObj* owner,
                                   IModelDocument* /*document*/)
{
    const auto* object = dynamic_cast<const CImportObj*>(owner);
    if (!writer || !object)
        return;
    TPoint3D steps;
    // Reports the steps as the object answers them, including the floor taken from the model's
    // extent, rather than the stored Steps.
    object->GetApproxGridSteps(steps);
    writer->BeginSectionText("Resolution");
    for (int k = 0; k < 3; ++k)
    {
        writer->BeginProperty(kReportStepX + k);
        writer->WriteDouble(steps[k]);
    }
    writer->EndSection();
    if (!writer->HasDetails())
        return;
    writer->BeginSectionText("Volumetric Accuracy");
    writer->BeginProperty(kReportVolume);
    writer->WriteDouble(GridVolume);
    // A body that encloses no volume has no error to give as a share of it.
    writer->BeginProperty(kReportError);
    writer->WriteDouble(Volume > 0.0 ? std::abs(Volume - GridVolume) / Volume * 100.0 : 0.0);
    writer->EndSection();
}

// The way back from Build, which sets the component's colour from Color: without this, a colour
// changed on the component would be overwritten at the next build.
void CImportObjLayout::TakeColorFromChild(CNodeObj* child)
{
    auto* component = dynamic_cast<CCompObj*>(child);
    if (!component || !component->GetVisualProps())
        return;
    const CVisualProps* look = component->GetVisualProps();
    // A per-face or textured look has no single colour to take, so the stored one is kept.
    if (look->AsPerFace() || look->AsTextured())
        return;
    Color = static_cast<int>(look->GetColor());
}

void CImportObjLayout::GetCheckFacts(TLayoutCheckFacts& facts) const
{
    facts = TLayoutCheckFacts();
    facts.kind = TLayoutCheckFacts::KIND_IMPORTED_BODY;
    facts.bodyProps = Props.Get();
}

// Compares the cheap values first and the meshes last. Triangles and edges are matched by
// position, so the same body with its triangles in another order counts as different. Points and
// normals may differ by 1e-6, while steps and volume must agree exactly. Boxes and grid lines are
// not compared.
bool CImportObjLayout::IsEqual(const CObjLayout& other) const
{
    const auto* o = dynamic_cast<const CImportObjLayout*>(&other);
    if (!o)
        return false;
    if (!(BoundsMin == o->BoundsMin) || !(BoundsMax == o->BoundsMax) || Color != o->Color)
        return false;
    // Both sets must be present or both absent before IsEqual may dereference them.
    if (static_cast<bool>(Props) != static_cast<bool>(o->Props) ||
        (Props && !Props->IsEqual(*o->Props)))
        return false;
    for (int k = 0; k < 3; ++k)
        if (Steps[k] != o->Steps[k] || AutoSteps[k] != o->AutoSteps[k])
            return false;
    // Equal counts are needed here, since the loop below indexes both lists with one index.
    if (Board != o->Board || Volume != o->Volume || Triangles.size() != o->Triangles.size())
        return false;
    for (std::size_t i = 0; i < Triangles.size(); ++i)
    {
        const TImportTriangle& a = Triangles[i];
        const TImportTriangle& b = o->Triangles[i];
        if (a.kind != b.kind || !TPoint3D::IsNear(a.normal, b.normal, 1e-6))
            return false;
        for (int c = 0; c < 4; ++c)
            if (!TPoint3D::IsNear(a.points[c], b.points[c], 1e-6))
                return false;
    }
    if (Edges.size() != o->Edges.size())
        return false;
    for (std::size_t i = 0; i < Edges.size(); ++i)
        for (int c = 0; c < 2; ++c)
            if (!TPoint3D::IsNear(Edges[i].points[c], o->Edges[i].points[c], 1e-6))
                return false;
    return true;
}

// Storing writes the current form alone; loading accepts older schemas too. The stream carries no
// field names, so a change in the order or width of a stored value needs the same change in the
// loading branch, under a new schema number.
void CImportObjLayout::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        StoreBasePart(ar, RUNTIME_CLASS(CObjLayout), [&] { CObjLayout::Serialize(ar); });
        ar << BoundsMin.x << BoundsMin.y << BoundsMin.z << BoundsMax.x << BoundsMax.y
           << BoundsMax.z;
        ar << static_cast<std::int32_t>(Color);
        ar.WriteObject(Props.Get());
        ar << static_cast<std::int32_t>(Kind) << static_cast<std::int32_t>(LengthUnit);
        ar << static_cast<std::int32_t>(Triangles.size());
        for (const TImportTriangle& t : Triangles)
            WriteImportTriangle(ar, t);
        ar << static_cast<std::int32_t>(Edges.size());
        for (const TImportEdge& e : Edges)
            WriteImportEdge(ar, e);
        for (int k = 0; k < 3; ++k)
            ar << Steps[k] << static_cast<std::int32_t>(AutoSteps[k]);
        ar << Volume << Board;
        for (const auto& lines : GridLines)
        {
            ar << static_cast<std::int32_t>(lines.size());
            for (const double x : lines)
                ar << x;
        }
        ar << static_cast<std::int32_t>(Boxes.size());
        for (const TApproxBox& box : Boxes)
            ar << static_cast<std::int32_t>(box.flag) << box.min.x << box.min.y << box.min.z
               << box.max.x << box.max.y << box.max.z;
        return;
    }
    const unsigned int schema = CheckArchiveSchema(ar, kSchema);
    LoadBasePart(ar, RUNTIME_CLASS(CObjLayout), [&] { CObjLayout::Serialize(ar); });
    if (schema >= 7)
        ar >> BoundsMin.x >> BoundsMin.y >> BoundsMin.z;
    else
        BoundsMin = TPoint3D();
    ar >> BoundsMax.x >> BoundsMax.y >> BoundsMax.z;
    ReadInt(ar, Color);
    // ReadObject checks the stored class against CModelProps, which is what allows the
    // static_cast.
    Props.Assign(static_cast<CModelProps*>(ar.ReadObject(RUNTIME_CLASS(CModelProps))));
    ReadInt(ar, Kind);
    ReadInt(ar, LengthUnit);
    // These two values are no longer used but have to be read, or everything after them would be
    // taken from the wrong place.
    if (schema < 6)
    {
        int skippedInt = 0;
        double skippedDouble = 0.0;
        ReadInt(ar, skippedInt);
        ar >> skippedDouble;
    }
    const int triangleCount = ReadCount(ar, kImportTriangleBytes);
    Triangles.assign(static_cast<std::size_t>(triangleCount), TImportTriangle());
    for (TImportTriangle& t : Triangles)
        ReadImportTriangle(ar, t);
    const int edgeCount = ReadCount(ar, kImportEdgeBytes);
    Edges.assign(static_cast<std::size_t>(edgeCount), TImportEdge());
    for (TImportEdge& e : Edges)
        ReadImportEdge(ar, e);
    // Older archives hold one step for all axes, as a share of the extent, and one automatic flag.
    // With v = 0.01 and an extent of 200 the fixed step becomes 2; with the flag set, Steps is
    // left as it was.
    if (schema < 6)
    {
        double v = 0.0;
        int automatic = 0;
        ar >> v;
        ReadInt(ar, automatic);
        if (schema < 3)
        {
            int skipped = 0;
            ReadInt(ar, skipped);
        }
        for (int k = 0; k < 3; ++k)
        {
            AutoSteps[k] = automatic;
            if (automatic == 0)
                Steps[k] = (BoundsMax[k] - BoundsMin[k]) * v;
        }
    }
    else
    {
        for (int k = 0; k < 3; ++k)
        {
            ar >> Steps[k];
            ReadInt(ar, AutoSteps[k]);
        }
    }
    // Drops triangles with an undefined normal. This comes after the edges are read and before the
    // volume is computed, so such triangles do not enter the sum.
    std::erase_if(Triangles,
                  [](const TImportTriangle& t)
                  { return std::isnan(t.normal.x) || std::isnan(t.normal.y) || std::isnan(t.normal.z); });
    if (schema >= 1)
        ar >> Volume;
    // Schemas 1 to 6 do carry a volume, which the line above must read to move on in the stream,
    // but it is replaced by one computed from the triangles.
    if (schema <= 6)
        Volume = ComputeTrianglesVolume(Triangles);
    // Schemas 0 and 1 have no board flag, so it is reset rather than left from an earlier state.
    Board = false;
    if (schema >= 2)
        ar >> Board;
    if (schema >= 3 && schema <= 5)
    {
        double skipped = 0.0;
        ar >> skipped;
    }
    // Before schema 4 neither grid lines nor boxes are stored; where the box list is empty, Build
    // refines it anew.
    if (schema >= 4)
    {
        for (auto& lines : GridLines)
        {
            const int count = ReadCount(ar, sizeof(double));
            lines.assign(static_cast<std::size_t>(count), 0.0);
            for (double& x : lines)
                ar >> x;
        }
        // One box takes 4 bytes for the flag and six doubles, 52 bytes in all, matching what the
        // storing branch writes.
        const int boxCount = ReadCount(ar, 4 + 6 * sizeof(double));
        Boxes.assign(static_cast<std::size_t>(boxCount), TApproxBox());
        BoxesVolume = 0.0;
        for (TApproxBox& box : Boxes)
        {
            ReadInt(ar, box.flag);
            ar >> box.min.x >> box.min.y >> box.min.z >> box.max.x >> box.max.y >> box.max.z;
            // The total is not stored, so it is summed again here: a box of 2 x 3 x 4 adds 24.
            BoxesVolume += (box.max.x - box.min.x) * (box.max.y - box.min.y) *
                           (box.max.z - box.min.z);
        }
        if (schema == 5)
        {
            int skipped = 0;
            ReadInt(ar, skipped);
        }
    }
}
