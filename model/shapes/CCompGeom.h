// CCompGeom: the shape of a component. A shape knows only its extents in the component's local
// frame (the box from the origin to its size); where it stands and how it is turned is the
// node's placement, which every geometric query receives. Also the factory by geometry code
// and the kinds' display names.
#pragma once

#include "model/CObjBase.h"
#include "model/props/IParamProperty.h"
#include "model/shapes/TRefPoint.h"

#include "foundation/TPoint3D.h"

#include "platform/CString.h"

#include <initializer_list>
#include <memory>
#include <span>

class CArchive;
class CShapeMesh;
class CTransform;
class TBox3D;

/// The geometry codes: which kind of shape a component has.
enum EGeomCode : int
{
    GEOM_RECT = 0,
    GEOM_BOX = 1,
    GEOM_BAFFLE = 2,
    GEOM_CYLINDER = 3,
    /// The box of a cut-out component, which may be flat.
    GEOM_CUTOUT_BOX = 4,
    GEOM_PRISM = 5,
    GEOM_TETRAHEDRON = 6,
    GEOM_PYRAMID = 7,
    GEOM_CAP = 8,
    GEOM_POINT = 9,
    GEOM_DISK = 10,
    GEOM_IBLOCK = 11,
    GEOM_ARBITRARY = 12,
};
inline constexpr int kGeomCodeCount = 13;

/// The shape base. A plain CCompGeom (made only by an archive's dynamic creation) has no
/// extent: it answers code -1, no size, no points and no solid.
class CCompGeom : public CObjBase, public IParamProperty
{
    DECLARE_SERIAL(CCompGeom)

public:
    CCompGeom() = default;
    ~CCompGeom() override = default;
    CCompGeom& operator=(const CCompGeom&) = delete;

    /// The base part of every kind; it holds nothing.
    void Serialize(CArchive& ar) override;

    /// A new shape of the same kind with the same values (new id, no references yet).
    [[nodiscard]] virtual CCompGeom* Clone() const;
    /// 0 to 12 (EGeomCode); -1 for the base.
    virtual int GetGeomCode() const { return -1; }
    /// Whether the shape is flat (a plate).
    virtual bool IsPlanar() const { return false; }
    /// The area of all faces; flat shapes count both sides.
    virtual double GetSurfaceArea() const { return 0.0; }
    virtual double GetVolume() const { return 0.0; }
    /// The box of the placed shape, exact since placements keep axes on axes. The base
    /// leaves `box` as it is.
    virtual TBox3D& GetBoundingBox(TBox3D& box, const CTransform& placement) const;
    /// The placed shape as a convex solid in a new mesh handed to `mesh`. False, with `mesh`
    /// left alone, for a shape that has no solid.
    virtual bool GetVertices(std::unique_ptr<CShapeMesh>& mesh, const CTransform& placement) const;
    /// Whether the shape may take this size (the dialogs ask before they set it).
    virtual bool IsSizeValid(const TPoint3D& size) const;
    /// Takes the size as it is; callers check it with IsSizeValid first.
    virtual void SetSize(const TPoint3D& size);
    /// The size (z is 0 for flat kinds).
    virtual void GetSize(TPoint3D& size) const;
    /// The number of snap points offered when objects are placed and aligned.
    virtual int GetReferencePointCount() const { return 0; }
    /// Writes the snap point `index` (local frame) and its index into `ref`; false, writing
    /// nothing, for an index at or above GetReferencePointCount.
    virtual bool GetReferencePoint(unsigned int index, TRefPoint& ref) const;

    // IParamProperty: the size along x, y and z as the parameters 3, 4 and 5.
    bool IsParamSupported(int type) const override;
    bool GetParamValue(int type, double& value) const override;
    bool SetParamValue(int type, double value) override;

protected:
    CCompGeom(const CCompGeom&) = default;

    /// How many size components the kind offers as parameters: 0, 2 (x, y) or 3.
    virtual int GetSizeParamCount() const { return 0; }
    /// Whether a size set as a parameter is raised to GetMinObjectSize.
    virtual bool KeepsSizeParamsAboveMin() const { return false; }

    /// The schema of the object being loaded; a newer one than `current` fails with
    /// CArchiveException::badSchema. A direct Serialize call (no schema known) reads `current`.
    static unsigned int LoadSchema(CArchive& ar, unsigned int current);
    /// Stores or loads the CCompGeom class tag and the (empty) base part. Loading a tag of
    /// another class fails with CArchiveException::badClass.
    void SerializeBaseTag(CArchive& ar);
    /// Stores or loads the form of a shape that keeps only its size: the base tag (read from
    /// schema `firstTaggedSchema` on) and the three sizes. `size` changes only once all of it
    /// has been read.
    void SerializeSizeOnly(CArchive& ar, TPoint3D& size, unsigned int currentSchema,
                           unsigned int firstTaggedSchema);

    /// The box of two local corners under the placement.
    static TBox3D& GetPlacedBox(TBox3D& box, const CTransform& placement, const TPoint3D& lo,
                                const TPoint3D& hi);
    /// Snap point `index` from a list of points.
    static bool PickReferencePoint(std::span<const TPoint3D> points, unsigned int index,
                                   TRefPoint& ref);
    /// A new mesh holding `points` in their order.
    static std::unique_ptr<CShapeMesh> NewMesh(std::span<const TPoint3D> points);
    /// Adds a face loop, counter-clockwise seen from outside. A loop whose first three corners
    /// span no area (a shape without extent along an axis) adds nothing: it has no plane, and
    /// building one would divide by zero.
    static void AddMeshFace(CShapeMesh& mesh, std::span<const int> loop);
    static void AddMeshFace(CShapeMesh& mesh, std::initializer_list<int> loop)
    {
        AddMeshFace(mesh, std::span<const int>(loop.begin(), loop.size()));
    }
    /// Places the finished mesh and hands it to the caller; returns true.
    static bool PlaceMesh(std::unique_ptr<CShapeMesh> built, const CTransform& placement,
                          std::unique_ptr<CShapeMesh>& mesh);
};

/// A new shape for a geometry code (no references yet, every size 0); null for a code outside
/// 0-12. Codes 1 and 4 both make a CGeom_Box that keeps the code.
[[nodiscard]] CCompGeom* CreateCompGeom(int code);

/// The display name of a geometry code, from the string table; empty for a code outside 0-12.
CString LoadGeomKindName(int code);
