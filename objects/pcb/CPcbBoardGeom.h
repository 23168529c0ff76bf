// CPcbBoardGeom: the shape of an older parametric board: its thickness, its rectangular
// outline and its rectangular cut-outs, all in metres in the board's plane.
#pragma once

#include "platform/CObject.h"
#include "platform/CString.h"

#include <memory>
#include <vector>

class CPcbBoardOutline_Rect : public CObject
{
    DECLARE_SERIAL(CPcbBoardOutline_Rect)

public:
    /// Minimum x, minimum y, maximum x, maximum y.
    void Serialize(CArchive& ar) override;

    double MinX = 0.0;
    double MinY = 0.0;
    double MaxX = 0.0;
    double MaxY = 0.0;
};

class CPcbBoardCutout_Rect : public CObject
{
    DECLARE_SERIAL(CPcbBoardCutout_Rect)

public:
    /// The name, then minimum x, minimum y, maximum x, maximum y.
    void Serialize(CArchive& ar) override;

    CString Name;
    double MinX = 0.0;
    double MinY = 0.0;
    double MaxX = 0.0;
    double MaxY = 0.0;
};

class CPcbBoardGeom : public CObject
{
    DECLARE_SERIAL(CPcbBoardGeom)

public:
    CPcbBoardGeom();
    /// A deep copy: outline and every cut-out.
    CPcbBoardGeom(const CPcbBoardGeom& other);
    CPcbBoardGeom& operator=(const CPcbBoardGeom&) = delete;
    ~CPcbBoardGeom() override;

    /// An outline from (0, 0) to (size, size), no cut-outs, 2 mm thick.
    void SetDefaults(double size);

    /// The thickness, the outline, the cut-out count (32 bits) and each cut-out as an object.
    void Serialize(CArchive& ar) override;

    double Thickness = 0.002;
    std::unique_ptr<CPcbBoardOutline_Rect> Outline;
    std::vector<std::unique_ptr<CPcbBoardCutout_Rect>> Cutouts;
};
