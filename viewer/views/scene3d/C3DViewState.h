// C3DViewState: the 3-D view's camera as an archive record: the rotation matrix (column-major,
// as GL takes it), the zoom, the pan and the show-overheated flag. Records of older schemas give
// the rotation as an angle about an axis.
#pragma once

#include "platform/CObject.h"

#include <cstdint>

class C3DViewState : public CObject
{
    DECLARE_SERIAL(C3DViewState)

public:
    static constexpr unsigned int kSchema = 4;

    C3DViewState() = default;
    ~C3DViewState() override = default;

    /// Writes the present record; reads every schema up to kSchema and refuses a newer one with
    /// the archive's bad-schema error.
    void Serialize(CArchive& ar) override;

    double m_rotation[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double m_zoom = 0.8;
    double m_panX = 0;
    double m_panY = 0;
    /// Records of schemas 0 to 2 carry no flag: they show overheated objects, as a new view.
    std::int32_t m_showOverheated = 1;
};
