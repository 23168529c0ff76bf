// C3DViewState: the archive record of the 3-D view's camera.
#include "viewer/views/scene3d/C3DViewState.h"

#include "viewer/fields/TMatrix4x4.h"

#include "foundation/ArchiveSchema.h"

#include "platform/CArchive.h"

// Writes the camera in the present layout and reads that one or an older angle-and-axis record,
// which it turns into the same matrix.
IMPLEMENT_SERIAL(C3DViewState, CObject, VERSIONABLE_SCHEMA | C3DViewState::kSchema)

void C3DViewState::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        for (double element : m_rotation)
            ar << element;
        ar << m_zoom << m_panX << m_panY << m_showOverheated;
        return;
    }
    unsigned int schema = CheckArchiveSchema(ar, kSchema);
    // A direct call (no schema handed out) reads the present record.
    if (schema == 0xFFFFFFFFu)
        schema = kSchema;
    if (schema == kSchema)
    {
        for (double& element : m_rotation)
            ar >> element;
        ar >> m_zoom >> m_panX >> m_panY >> m_showOverheated;
        return;
    }
    // Older records share these five values; then schema 0 has one extra integer, schemas from 2
    // the pan and schema 3 the flag. The reads must keep this order.
    double angle = 0;
    double axis[3] = {0, 0, 1};
    ar >> angle >> axis[0] >> axis[1] >> axis[2] >> m_zoom;
    if (schema == 0)
    {
        std::int32_t ignored = 0;
        ar >> ignored;
    }
    if (schema >= 2)
        ar >> m_panX >> m_panY;
    else
        m_panX = m_panY = 0;
    if (schema >= 3)
        ar >> m_showOverheated;
    else
        m_showOverheated = 1;
    static const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Turning the identity by the angle gives the whole matrix that a present record would hold.
    RotateMatrixAboutAxis(m_rotation, identity, angle, axis);
}
