// The camera state record and its archive form.
#include "views/CViewUndoState.h"

#include "foundation/ArchiveSchema.h"

#include "platform/CArchive.h"

#include <cmath>
#include <cstdint>

// Holds one camera state and moves it to and from an archive. Serialize writes the fields in a
// fixed order and reads them back in that order through the small array and box helpers. The
// rotation is written as a matrix; records of schema 0 hold an angle and an axis instead, which
// SetRotation converts on reading. Field order and array sizes make up the record's format, so
// changing either needs a new schema and a branch that still reads the old one.
IMPLEMENT_SERIAL(CViewUndoState, CObject, VERSIONABLE_SCHEMA | CViewUndoState::kSchema)

namespace
{
void SetIdentity(double (&m)[16])
{
    // Elements 0, 5, 10 and 15 form the diagonal of a 4 by 4 matrix.
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0 : 0.0;
}

/// The rotation by `angle` about the axis, column-major; the identity for a zero axis.
void SetRotation(double (&m)[16], double angle, double x, double y, double z)
{
    // Supplies the fourth row and column, which the code below leaves alone, and the result for an
    // unusable axis.
    SetIdentity(m);
    const double length = std::sqrt(x * x + y * y + z * z);
    if (!(length > 0.0) || !std::isfinite(length))
        return;
    // The formula below holds for an axis of length 1; any other length would distort the view as
    // well as turn it.
    x /= length;
    y /= length;
    z /= length;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double t = 1.0 - c;
    // Column j holds the image of axis j.
    m[0] = t * x * x + c;
    // A quarter turn about z has c = 0, s = 1 and t = 1, so m[1] is 1 and m[4] is -1: x turns to
    // y, and y to -x.
    m[1] = t * x * y + s * z;
    m[2] = t * x * z - s * y;
    m[4] = t * x * y - s * z;
    m[5] = t * y * y + c;
    m[6] = t * y * z + s * x;
    m[8] = t * x * z + s * y;
    m[9] = t * y * z - s * x;
    m[10] = t * z * z + c;
}

// N comes from the array's declaration and no count is written, so resizing a field changes the
// archive form.
template <std::size_t N> void Store(CArchive& ar, const double (&values)[N])
{
    for (const double value : values)
        ar << value;
}

template <std::size_t N> void Load(CArchive& ar, double (&values)[N])
{
    for (double& value : values)
        ar >> value;
}

/// Boxes are x0, y0, x1, y1 in memory and x0, x1, y0, y1 in the archive.
void StoreBox(CArchive& ar, const double (&box)[4])
{
    ar << box[0] << box[2] << box[1] << box[3];
}

void LoadBox(CArchive& ar, double (&box)[4])
{
    ar >> box[0] >> box[2] >> box[1] >> box[3];
}
} // namespace

CViewUndoState::CViewUndoState()
    : m_nViewKind(-1),
      m_dZoomFactor(1.0), m_fullBox{-1.0, -1.0, 1.0, 1.0}, m_zoomBox{-1.0, -1.0, 1.0, 1.0},
      m_bZoomMatrix(0), m_scroll3D{0.0, 0.0}, m_lookAt{0.0, 0.0, 0.0},
      m_dModelSize(2.0), m_scroll2D{0.0, 0.0}, m_dZoom2D(1.0), m_pan2D{0.0, 0.0}
{
    SetIdentity(m_zoomMatrix);
    SetIdentity(m_rotation);
}

void CViewUndoState::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        // Integers pass through a fixed 32-bit type, so the record does not depend on the size of
        // the member's type.
        ar << static_cast<std::int32_t>(m_nViewKind);
        Store(ar, m_zoomMatrix);
        ar << m_dZoomFactor;
        StoreBox(ar, m_fullBox);
        StoreBox(ar, m_zoomBox);
        ar << static_cast<std::int32_t>(m_bZoomMatrix);
        Store(ar, m_rotation);
        Store(ar, m_scroll3D);
        Store(ar, m_lookAt);
        ar << m_dModelSize;
        Store(ar, m_scroll2D);
        ar << m_dZoom2D;
        Store(ar, m_pan2D);
        return;
    }
    const unsigned int schema = CheckArchiveSchema(ar, kSchema);
    // Read into a copy first: a cut record leaves this state as it was.
    CViewUndoState read;
    std::int32_t kind = 0;
    ar >> kind;
    read.m_nViewKind = kind;
    Load(ar, read.m_zoomMatrix);
    ar >> read.m_dZoomFactor;
    LoadBox(ar, read.m_fullBox);
    LoadBox(ar, read.m_zoomBox);
    std::int32_t zoomMatrix = 0;
    ar >> zoomMatrix;
    read.m_bZoomMatrix = zoomMatrix;
    if (schema == 0)
    {
        // The angle comes before the axis in these records, and together they take 4 values where
        // the matrix takes 16; the wrong branch would shift all the fields after it.
        double angle = 0.0;
        double axis[3] = {};
        ar >> angle;
        Load(ar, axis);
        SetRotation(read.m_rotation, angle, axis[0], axis[1], axis[2]);
    }
    else
    {
        Load(ar, read.m_rotation);
    }
    Load(ar, read.m_scroll3D);
    Load(ar, read.m_lookAt);
    ar >> read.m_dModelSize;
    Load(ar, read.m_scroll2D);
    ar >> read.m_dZoom2D;
    Load(ar, read.m_pan2D);
    *this = read;
}
