// CViewUndoState: one camera state of a project view (3-D zoom and rotation, or 2-D zoom and
// pan), the record of a view's camera history and of each panel in a configuration file. One
// record serves both view kinds; a view fills and reads only its own fields.
#pragma once

#include "platform/CObject.h"

class CViewUndoState : public CObject
{
    DECLARE_SERIAL(CViewUndoState)

public:
    /// The schema this program writes; schema 0 is read too.
    static constexpr unsigned int kSchema = 1;

    /// The empty state: no view kind, identity matrices, unit zooms, the box (-1, -1)-(1, 1).
    CViewUndoState();

    /// The fields in their order, each in the archive's native form. Schema 0 stored the
    /// rotation as an angle (radians) and an axis instead of a matrix.
    void Serialize(CArchive& ar) override;

    /// The view kind; -1 for a state no view filled.
    int m_nViewKind;
    /// Column-major.
    double m_zoomMatrix[16];
    double m_dZoomFactor;
    /// x0, y0, x1, y1 (stored in the order x0, x1, y0, y1).
    double m_fullBox[4];
    double m_zoomBox[4];
    int m_bZoomMatrix;
    /// Column-major.
    double m_rotation[16];
    double m_scroll3D[2];
    double m_lookAt[3];
    double m_dModelSize;
    double m_scroll2D[2];
    double m_dZoom2D;
    double m_pan2D[2];
};
