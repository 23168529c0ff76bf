// Meshing a shape and writing its faces' triangles as one binary STL file.
#include "external/tarrow/StlMeshWriter.h"

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <IMeshTools_Parameters.hxx>
#include <Message_ProgressIndicator.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace
{
/// Hands the meshing's user-break question to the caller's stop test.
class CStopIndicator : public Message_ProgressIndicator
{
public:
    // Keeps a reference, not a copy: the stop test has to outlive the indicator.
    explicit CStopIndicator(const TStopTest& stop) : m_stop(stop) {}
    // The function object is tested first, because calling an empty one throws; without a stop
    // test the meshing is never broken off.
    Standard_Boolean UserBreak() override { return m_stop && m_stop() ? Standard_True : 0; }
    void Show(const Message_ProgressScope&, const Standard_Boolean) override {}

private:
    const TStopTest& m_stop;
};

void PutFloat(std::string& out, double value)
{
    // The coordinates are narrowed from double only here, after the scaling, as the format stores
    // 4-byte floats.
    const float f = static_cast<float>(value);
    char bytes[4];
    std::memcpy(bytes, &f, 4);
    out.append(bytes, 4);
}

void PutPoint(std::string& out, const gp_Pnt& p, double scale)
{
    PutFloat(out, p.X() * scale);
    PutFloat(out, p.Y() * scale);
    PutFloat(out, p.Z() * scale);
}

bool SaveReplacing(const std::string& path, const std::string& bytes)
{
    // The temporary file sits beside the target, so the rename stays within one directory. The
    // inner block closes the file before it is renamed.
    const std::string temporary = path + ".part";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file)
            return false;
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Pushes out what is still buffered, so that a full disk shows in the stream's state
        // before the old file is replaced.
        file.flush();
        if (!file)
        {
            file.close();
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
} // namespace

EStlMeshResult WriteShapeStl(const TopoDS_Shape& shape, const std::string& path, double scale,
                             const TStopTest& stop)
{
    IMeshTools_Parameters parameters;
    parameters.Deflection = kRelativeDeflection;
    parameters.Angle = kAngularDeflection;
    parameters.Relative = Standard_True;
    parameters.InParallel = Standard_False;
    Handle(CStopIndicator) indicator = new CStopIndicator(stop);
    // The constructor does the meshing and stores the triangles in the shape's own faces, where
    // the loop below picks them up.
    BRepMesh_IncrementalMesh mesher(shape, parameters, indicator->Start());
    // Asked before IsDone, so that a broken-off meshing is reported as stopped and not as failed.
    if (stop && stop())
        return EStlMeshResult::stopped;
    if (!mesher.IsDone())
        return EStlMeshResult::failed;

    // The 80-byte header, followed by 4 bytes kept free for the count, which is known only after
    // the last face. The text must not begin with "solid", by which readers know an ASCII file.
    std::string bytes(80, '\0');
    const char header[] = "Tarrow binary STL";
    std::memcpy(bytes.data(), header, sizeof header - 1);
    bytes.append(4, '\0');
    std::uint32_t count = 0;
    for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next())
    {
        const TopoDS_Face& face = TopoDS::Face(faces.Current());
        TopLoc_Location location;
        // A face without triangles would leave a gap in the surface, so the whole file is given
        // up.
        const Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(face, location);
        if (mesh.IsNull())
            return EStlMeshResult::failed;
        // The nodes are stored in the face's own frame; the location puts them in the shape's.
        const gp_Trsf placement = location.Transformation();
        const bool reversed = face.Orientation() == TopAbs_REVERSED;
        for (Standard_Integer t = 1; t <= mesh->NbTriangles(); ++t)
        {
            Standard_Integer a = 0, b = 0, c = 0;
            mesh->Triangle(t).Get(a, b, c);
            // The triangles follow the surface's own side. On a reversed face, swapping two
            // corners turns the winding, and with it the normal computed below, outward.
            if (reversed)
                std::swap(b, c);
            const gp_Pnt pa = mesh->Node(a).Transformed(placement);
            const gp_Pnt pb = mesh->Node(b).Transformed(placement);
            const gp_Pnt pc = mesh->Node(c).Transformed(placement);
            gp_Vec normal = gp_Vec(pa, pb).Crossed(gp_Vec(pa, pc));
            const double length = normal.Magnitude();
            // A triangle without area keeps a zero normal instead of dividing by zero; it is still
            // written and counted.
            if (length > 0.0)
                normal /= length;
            PutFloat(bytes, normal.X());
            PutFloat(bytes, normal.Y());
            PutFloat(bytes, normal.Z());
            PutPoint(bytes, pa, scale);
            PutPoint(bytes, pb, scale);
            PutPoint(bytes, pc, scale);
            // The attribute field that ends a record: 12 floats and these 2 bytes make 50 bytes
            // per triangle.
            bytes.append(2, '\0');
            ++count;
        }
    }
    // Returns before anything is saved, so a file already at `path` stays as it was.
    if (count == 0)
        return EStlMeshResult::empty;
    // The count goes in low byte first, whatever the machine's order: 300 becomes 2C 01 00 00.
    for (int k = 0; k < 4; ++k)
        bytes[80 + k] = static_cast<char>((count >> (8 * k)) & 0xFF);
    return SaveReplacing(path, bytes) ? EStlMeshResult::written : EStlMeshResult::failed;
}
