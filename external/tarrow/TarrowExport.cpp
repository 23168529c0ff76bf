// The converter's STEP writer: the modeller describes each component as a simple solid by its
// corner points, groups pieces into parts and members into parametric objects, and the writer
// builds the solids, names and colours them and writes one STEP file.
#include "external/tarrow/KernelMessages.h"
#include "external/tarrow/TarrowEntries.h"

#include <APIHeaderSection_MakeHeader.hxx>
#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepLib.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRep_Builder.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <Quantity_Color.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <STEPControl_Controller.hxx>
#include <STEPControl_StepModelType.hxx>
#include <Standard_Failure.hxx>
#include <StepData_StepModel.hxx>
#include <TCollection_ExtendedString.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Shell.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_ColorType.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <gp_GTrsf.hxx>

#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace
{
/// A length unit of the modeller's list, by index: its size in metres and the name a STEP
/// file declares it by, or none where STEP has no such unit (those are written in mm).
struct TLengthUnit
{
    // Must agree with the unit behind stepName, as End hands both to the kernel for the same file.
    double metres;
    const char* stepName;
};
// The caller passes a bare index into this table, so the order of the rows is part of the
// interface: add only at the end.
constexpr std::array<TLengthUnit, 11> kLengthUnits = {{
    {0.001, "MM"},
    {0.01, "CM"},
    {1.0, "M"},
    {1000.0, "KM"},
    {0.0254, "INCH"},
    {0.3048, "FT"},
    {0.9144, nullptr},
    {1609.344, "MI"},
    {2.54e-05, "MIL"},
    {2.54e-05, "MIL"},
    {0.04445, nullptr},
}};
// The row of millimetres, also the fallback for an index outside the table.
constexpr int kMillimetres = 0;

/// A named, coloured shape of the file: a solid, a part of pieces or a parametric object of
/// members.
struct TNamedShape
{
    TopoDS_Shape shape;
    std::string name;
    int colour = 0;
    // The shapes the compound in `shape` was made of, kept so that End can name and colour them
    // one by one; empty for a single solid.
    std::vector<TNamedShape> members;
};

// Corner i starts at d[3 * i]. Five corners, 0 to 4, fill d[0] to d[14], which leaves d[15] free
// for the thickness.
gp_Pnt Corner(const double* d, int i)
{
    return gp_Pnt(d[3 * i], d[3 * i + 1], d[3 * i + 2]);
}

gp_Dir AxisDir(int axis)
{
    return axis == 0 ? gp::DX() : axis == 1 ? gp::DY() : gp::DZ();
}

std::optional<TopoDS_Shape> Box(const double* d)
{
    const gp_Pnt low(d[0], d[1], d[2]);
    const gp_Pnt high(d[3], d[4], d[5]);
    // Written as a negated "greater than" so that NaN is refused along with flat and inverted
    // boxes.
    if (!(high.X() > low.X() && high.Y() > low.Y() && high.Z() > low.Z()))
        return std::nullopt;
    return BRepPrimAPI_MakeBox(low, high).Shape();
}

std::optional<TopoDS_Shape> Polygon(const std::vector<gp_Pnt>& points)
{
    BRepBuilderAPI_MakePolygon polygon;
    for (const gp_Pnt& p : points)
        polygon.Add(p);
    polygon.Close();
    if (!polygon.IsDone())
        return std::nullopt;
    // Only a plane face is accepted: four corners that do not lie in one plane give no face, and
    // so no object.
    BRepBuilderAPI_MakeFace face(polygon.Wire(), Standard_True);
    if (!face.IsDone())
        return std::nullopt;
    return face.Face();
}

/// The face moved along `axis` by `shift` and swept by `length` along it; the face alone when
/// the length is zero.
std::optional<TopoDS_Shape> Extruded(const std::vector<gp_Pnt>& points, int axis, double shift,
                                     double length)
{
    std::optional<TopoDS_Shape> face = Polygon(points);
    // A thickness of zero is no error: the plate stays a bare face, and a failed polygon is passed
    // on as nothing.
    if (!face || length == 0.0)
        return face;
    const gp_Vec along(AxisDir(axis));
    if (shift != 0.0)
    {
        // The face is moved before the sweep. For a plate with d[15] = 0.5, BuildSolid passes a
        // shift of -0.5 and a length of 1.0, so the solid reaches from -0.5 to +0.5 about its
        // corners.
        gp_Trsf move;
        move.SetTranslation(along * shift);
        face->Move(TopLoc_Location(move));
    }
    BRepPrimAPI_MakePrism prism(*face, along * length);
    if (!prism.IsDone())
        return std::nullopt;
    return prism.Shape();
}

/// The closed solid bounded by the polygons over the vertices.
std::optional<TopoDS_Shape> Polyhedron(const double* d,
                                       const std::vector<std::vector<int>>& faces)
{
    // Each polygon is built with edges of its own; the sewing merges the coinciding ones so that
    // the faces form one shell.
    BRepBuilderAPI_Sewing sewing;
    for (const std::vector<int>& face : faces)
    {
        std::vector<gp_Pnt> points;
        for (const int i : face)
            points.push_back(Corner(d, i));
        const std::optional<TopoDS_Shape> polygon = Polygon(points);
        if (!polygon)
            return std::nullopt;
        sewing.Add(*polygon);
    }
    sewing.Perform();
    const TopoDS_Shape sewn = sewing.SewedShape();
    // The first shell becomes the solid; when the faces did not join into one, nothing is built.
    TopExp_Explorer shells(sewn, TopAbs_SHELL);
    if (!shells.More())
        return std::nullopt;
    BRepBuilderAPI_MakeSolid solid(TopoDS::Shell(shells.Current()));
    if (!solid.IsDone())
        return std::nullopt;
    TopoDS_Solid result = solid.Solid();
    // The face lists in BuildSolid are not wound consistently outward, so the solid may come out
    // inside out; this turns it so that the material lies within.
    BRepLib::OrientClosedSolid(result);
    return result;
}

/// A unit cylinder (radius 1, height 1, on the z axis) or upper half sphere stretched into the
/// box along `axis`.
std::optional<TopoDS_Shape> Inscribed(const double* d, int axis, bool cap)
{
    const gp_Pnt low(d[0], d[1], d[2]);
    const gp_Pnt high(d[3], d[4], d[5]);
    // The two axes across `axis`, in cyclic order: 2 gives u = 0 and v = 1, 0 gives 1 and 2. The
    // order keeps the frame right-handed, so the stretch below does not mirror the shape.
    const int u = (axis + 1) % 3;
    const int v = (axis + 2) % 3;
    const double size[3] = {high.X() - low.X(), high.Y() - low.Y(), high.Z() - low.Z()};
    if (!(size[0] > 0.0 && size[1] > 0.0 && size[2] > 0.0))
        return std::nullopt;
    // The centre of the box's low face across `axis`. Coord and SetCoord count from 1, hence the +
    // 1. A box from (0, 0, 0) to (4, 2, 10) with axis 2 gives the base (2, 1, 0), ru = 2 and rv =
    // 1.
    gp_Pnt base = low;
    base.SetCoord(u + 1, low.Coord(u + 1) + 0.5 * size[u]);
    base.SetCoord(v + 1, low.Coord(v + 1) + 0.5 * size[v]);
    const double ru = 0.5 * size[u];
    const double rv = 0.5 * size[v];
    // A round cylinder is made directly and keeps its exact cylindrical surface; the general
    // transformation below would turn it into a spline surface. Half spheres always take the path
    // below.
    if (!cap && ru == rv)
        return BRepPrimAPI_MakeCylinder(gp_Ax2(base, AxisDir(axis), AxisDir(u)), ru, size[axis])
            .Shape();
    // The two angles are latitudes, from the equator to the pole: the flat side lies at z = 0 and
    // the top at z = 1.
    const TopoDS_Shape unit = cap ? BRepPrimAPI_MakeSphere(1.0, 0.0, 0.5 * std::numbers::pi).Shape()
                                  : BRepPrimAPI_MakeCylinder(1.0, 1.0).Shape();
    gp_GTrsf stretch;
    // Each column says where one axis of the unit shape goes: x to u by ru, y to v by rv, z to
    // `axis` by the full length. In the 4 by 2 by 10 box, the unit point (1, 0, 0) lands on (4, 1,
    // 0) and (0, 0, 1) on (2, 1, 10).
    gp_Mat matrix(0, 0, 0, 0, 0, 0, 0, 0, 0);
    matrix.SetValue(u + 1, 1, ru);
    matrix.SetValue(v + 1, 2, rv);
    matrix.SetValue(axis + 1, 3, size[axis]);
    stretch.SetVectorialPart(matrix);
    stretch.SetTranslationPart(base.XYZ());
    BRepBuilderAPI_GTransform placed(unit, stretch, Standard_True);
    if (!placed.IsDone())
        return std::nullopt;
    return placed.Shape();
}

// Chooses the solid by the modeller's geometry code; the code also decides how many of the 16
// numbers count. Returns nothing for an unknown code or for numbers that give no solid.
std::optional<TopoDS_Shape> BuildSolid(int code, const double* d, int axis)
{
    // Inscribed uses the axis as an array index, so a value out of range has to be replaced before
    // it gets there.
    if (axis < 0 || axis > 2)
        axis = 2;
    // The box codes read two opposite corners, low then high, and ignore the axis.
    switch (code)
    {
    case 0:
    case 1:
    case 9:
    case 10:
    case 12:
        return Box(d);
    case 2:
        // A baffle: the plate about its corners, half the thickness to each side.
        return Extruded({Corner(d, 0), Corner(d, 1), Corner(d, 2), Corner(d, 3)}, axis, -d[15],
                        2.0 * d[15]);
    // Unlike code 2, the plate grows from its corners to one side only, by d[15] along the axis; a
    // negative value goes the other way.
    case 11:
        return Extruded({Corner(d, 0), Corner(d, 1), Corner(d, 2), Corner(d, 3)}, axis, 0.0,
                        d[15]);
    // A triangle swept along the axis, by the same rule as code 11.
    case 5:
        return Extruded({Corner(d, 0), Corner(d, 1), Corner(d, 2)}, axis, 0.0, d[15]);
    case 6:
        // Four corners, each left out of one of the four triangles.
        return Polyhedron(d, {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}});
    case 7:
        // The base is the quadrilateral 0, 1, 3, 2; vertex 4 is the apex.
        return Polyhedron(d, {{0, 1, 3, 2}, {0, 1, 4}, {1, 3, 4}, {3, 2, 4}, {2, 0, 4}});
    case 3:
        return Inscribed(d, axis, false);
    case 8:
        return Inscribed(d, axis, true);
    default:
        return std::nullopt;
    }
}

// The compound refers to the members' shapes rather than copying their geometry, which is why End
// can find each member again as a sub-shape of it.
TopoDS_Compound Compound(const std::vector<TNamedShape>& members)
{
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    for (const TNamedShape& member : members)
        builder.Add(compound, member.shape);
    return compound;
}

/// The colour of a COLORREF-style int: red in the low byte.
Quantity_Color ToColor(int colour)
{
    // 0xFF8000 gives red 0, green 128/255 and blue 1. The parts are passed as sRGB, and the kernel
    // converts them to its own linear values.
    const auto byte = [&](int shift) { return ((colour >> shift) & 0xFF) / 255.0; };
    return Quantity_Color(byte(0), byte(8), byte(16), Quantity_TOC_sRGB);
}

// Collects the objects of one file between Begin and End. Groups nest one way: a part may lie in a
// parametric object. ParamBegin, PartBegin, two pieces, PartEnd with inParametric set and ParamEnd
// leave one entry in m_items, whose one member is the part with its two pieces.
class CStepExportDocument
{
public:
    void SetUnit(int index)
    {
        // Every change of m_unit passes through this check, so the other methods index the table
        // without one.
        m_unit = index >= 0 && index < static_cast<int>(kLengthUnits.size()) ? index : kMillimetres;
    }

    // Leaves the unit alone, so it may be set before or after this call, as long as it is before
    // the first object.
    void Begin(const char* projectName)
    {
        m_project = projectName ? projectName : "";
        m_items.clear();
        m_part.clear();
        m_param.clear();
        m_inPart = false;
        m_inParam = false;
    }

    void Process(int piece, int inParametric, int code, const char* name, int colour,
                 const double* d, int axis)
    {
        // Units STEP cannot name are written in millimetres, the values scaled to match.
        const TLengthUnit& unit = kLengthUnits[static_cast<std::size_t>(m_unit)];
        // For the row of 0.9144 the factor is 914.4, so a length of 2 is stored as 1828.8 mm. With
        // a named unit the values stay as they came and the file declares that unit.
        const double scale = unit.stepName ? 1.0 : unit.metres / 0.001;
        double scaled[16];
        // All 16 values are scaled alike: whatever BuildSolid reads from them, corners and
        // thickness, is a length.
        for (int i = 0; i < 16; ++i)
            scaled[i] = d[i] * scale;
        std::optional<TopoDS_Shape> shape = BuildSolid(code, scaled, axis);
        // An object that cannot be built is left out, and the export goes on without it.
        if (!shape)
            return;
        TNamedShape item{*shape, name ? name : "", colour, {}};
        // A flag counts only while its group is open; otherwise the object falls through to the
        // next list. The part is tested first, so a piece with both flags set goes into the part,
        // and PartEnd then hands the part to the parametric object.
        if (piece && m_inPart)
            m_part.push_back(std::move(item));
        else if (inParametric && m_inParam)
            m_param.push_back(std::move(item));
        else
            m_items.push_back(std::move(item));
    }

    void PartBegin()
    {
        // Drops the pieces of a part that was begun but never ended.
        m_part.clear();
        m_inPart = true;
    }

    void PartEnd(int inParametric, const char* name, int colour)
    {
        m_inPart = false;
        // A part without pieces leaves no entry; its compound would be empty.
        if (m_part.empty())
            return;
        // The braces evaluate from left to right, so the compound is built from m_part before the
        // list is moved away. Swapping the two fields in TNamedShape would break this.
        TNamedShape part{Compound(m_part), name ? name : "", colour, std::move(m_part)};
        // A moved-from vector has no promised content, so it is emptied explicitly.
        m_part.clear();
        if (inParametric && m_inParam)
            m_param.push_back(std::move(part));
        else
            m_items.push_back(std::move(part));
    }

    void ParamBegin()
    {
        m_param.clear();
        m_inParam = true;
    }

    void ParamEnd(const char* name, int colour)
    {
        m_inParam = false;
        if (m_param.empty())
            return;
        // Relies on the same left-to-right order as PartEnd. A parametric object always goes to
        // the top level.
        m_items.push_back({Compound(m_param), name ? name : "", colour, std::move(m_param)});
        m_param.clear();
    }

    // Turns the collected items into one STEP file: a document label for each item and member,
    // then the unit settings, the transfer, the header and the save. Without a path it returns at
    // once and keeps the items.
    bool End(const char* path, const char* author, const char* company, const char* fileName)
    {
        if (!path || !*path)
            return false;
        Handle(XCAFApp_Application) application = XCAFApp_Application::GetApplication();
        Handle(TDocStd_Document) document;
        application->NewDocument("MDTV-XCAF", document);
        const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(document->Main());
        const Handle(XCAFDoc_ColorTool) colours = XCAFDoc_DocumentTool::ColorTool(document->Main());
        const TLengthUnit& unit = kLengthUnits[static_cast<std::size_t>(m_unit)];
        const bool named = unit.stepName != nullptr;
        for (const TNamedShape& item : m_items)
        {
            // The False keeps a compound as one shape instead of splitting it up into an assembly;
            // its members get their labels as sub-shapes below.
            const TDF_Label label = shapes->AddShape(item.shape, Standard_False);
            Describe(label, item, colours);
            // Goes one level down: a part inside a parametric object gets its name and colour, its
            // own pieces do not.
            for (const TNamedShape& member : item.members)
            {
                const TDF_Label sub = shapes->AddSubShape(label, member.shape);
                // A null label means that no sub-shape was added, so there is nothing to put a
                // name on.
                if (!sub.IsNull())
                    Describe(sub, member, colours);
            }
        }
        // The settings exist once the STEP controller is set up, and a writer takes their
        // values when it is made: set up, set, then make the writer.
        STEPControl_Controller::Init();
        // The document, the file and the kernel's working unit are all set to the same unit, so
        // that the stored coordinates go out without a conversion.
        XCAFDoc_DocumentTool::SetLengthUnit(document, named ? unit.metres : 0.001);
        Interface_Static::SetCVal("write.step.unit", named ? unit.stepName : "MM");
        Interface_Static::SetCVal("xstep.cascade.unit", named ? unit.stepName : "MM");
        STEPCAFControl_Writer writer;
        writer.SetNameMode(Standard_True);
        writer.SetColorMode(Standard_True);
        // AsIs lets each shape keep its kind, which matters because a plate of zero thickness is a
        // face and not a solid.
        bool ok = writer.Transfer(document, STEPControl_AsIs) == Standard_True;
        if (ok)
        {
            // The header belongs to the writer's model, so it is filled in after the transfer and
            // before the write.
            APIHeaderSection_MakeHeader header(writer.ChangeWriter().Model());
            header.SetName(new TCollection_HAsciiString(fileName ? fileName : ""));
            header.SetAuthorValue(1, new TCollection_HAsciiString(author ? author : ""));
            header.SetOrganizationValue(1, new TCollection_HAsciiString(company ? company : ""));
            const std::string temporary = std::string(path) + ".part";
            // The rename runs only after a complete write, so a failed one leaves an earlier file
            // at `path` untouched.
            ok = writer.Write(temporary.c_str()) == IFSelect_RetDone &&
                 std::rename(temporary.c_str(), path) == 0;
            if (!ok)
                std::remove(temporary.c_str());
        }
        // The application is shared by the whole process and holds its open documents, so this one
        // is closed after a failed write too.
        application->Close(document);
        m_items.clear();
        return ok;
    }

private:
    static void Describe(const TDF_Label& label, const TNamedShape& item,
                         const Handle(XCAFDoc_ColorTool) & colours)
    {
        // The True makes the kernel read the name as UTF-8 rather than byte by byte.
        TDataStd_Name::Set(label, TCollection_ExtendedString(item.name.c_str(), Standard_True));
        colours->SetColor(label, ToColor(item.colour), XCAFDoc_ColorGen);
    }

    std::string m_project;
    // An index into kLengthUnits. Process scales by it and End declares it, so it must not change
    // between the two.
    int m_unit = kMillimetres;
    std::vector<TNamedShape> m_items;
    std::vector<TNamedShape> m_part;
    std::vector<TNamedShape> m_param;
    // True between a group's begin and end calls; Process ignores a piece or member flag outside
    // them.
    bool m_inPart = false;
    bool m_inParam = false;
};

CStepExportDocument& Document()
{
    // Made on first use and shared by all entries, which carry no handle: the process builds one
    // file at a time.
    static CStepExportDocument document;
    return document;
}

/// Runs one entry's work; nothing of the kernel's may cross into the caller.
template <class TWork> void Guarded(TWork work)
{
    // An exception ends only the entry it arose in. An object that throws while being built has
    // not reached a list yet, so the next call finds the document as it was.
    try
    {
        SilenceKernelMessages();
        work();
    }
    catch (...)
    {
    }
}
} // namespace

// Has to be called for each file, before its first object, because ExportTarrowEnd sets the unit
// back.
TARROW_API void ExportTarrowSetUnit(int lengthUnitIndex)
{
    Guarded([&] { Document().SetUnit(lengthUnitIndex); });
}

TARROW_API void ExportTarrowBegin(const char* projectName)
{
    Guarded([&] { Document().Begin(projectName); });
}

TARROW_API void ExportTarrowProcessObject(int piece, int inParametric, int geometryCode,
                                          const char* name, int colour, double d1, double d2,
                                          double d3, double d4, double d5, double d6, double d7,
                                          double d8, double d9, double d10, double d11,
                                          double d12, double d13, double d14, double d15,
                                          double d16, int axis)
{
    // d1 becomes d[0] and d16 becomes d[15], the thickness of the swept plates.
    const double d[16] = {d1, d2, d3, d4, d5, d6, d7, d8, d9, d10, d11, d12, d13, d14, d15, d16};
    Guarded([&] { Document().Process(piece, inParametric, geometryCode, name, colour, d, axis); });
}

TARROW_API void ExportTarrowPartBegin()
{
    Guarded([&] { Document().PartBegin(); });
}

TARROW_API void ExportTarrowPartEnd(int inParametric, const char* name, int colour)
{
    Guarded([&] { Document().PartEnd(inParametric, name, colour); });
}

TARROW_API void ExportTarrowParamBegin()
{
    Guarded([&] { Document().ParamBegin(); });
}

TARROW_API void ExportTarrowParamEnd(const char* name, int colour)
{
    Guarded([&] { Document().ParamEnd(name, colour); });
}

TARROW_API void ExportTarrowEnd(const char* outputPath, const char* author, const char* company,
                                const char* fileName)
{
    // The entry returns nothing, so the result is dropped. The reset below has a guard of its own
    // and therefore runs even when End throws.
    Guarded([&] { (void)Document().End(outputPath, author, company, fileName); });
    // The unit holds for one file: a caller without the unit entry gets millimetres.
    Guarded([&] { Document().SetUnit(kMillimetres); });
}
