// CHollowBoxLayout: the parameters of a hollow box (up to six walls of a rectangular enclosure
// of a given outer size, one common material and thickness or one per wall) and the generator
// of its walls, which share a common material's heat power by area.
#pragma once

#include "model/parametric/CObjLayout.h"

#include "foundation/ObjRefHolder.h"
#include "foundation/TPoint3D.h"

#include "platform/CString.h"

class CModelProps;

class CHollowBoxLayout : public CObjLayout
{
    DECLARE_SERIAL(CHollowBoxLayout)

public:
    static constexpr unsigned int kSchema = 3;
    static constexpr int kWallCount = 6;
    /// Index of the common material and thickness.
    static constexpr int kCommon = 6;
    static constexpr int kAllWalls = 0x3f;
    static constexpr double kMinSize = 0.001;

    /// Null sets, zero thicknesses and size, no walls, one common material.
    CHollowBoxLayout();
    /// Every parameter, the seven sets cloned.
    CHollowBoxLayout(const CHollowBoxLayout& other);
    CHollowBoxLayout& operator=(const CHollowBoxLayout&) = delete;
    ~CHollowBoxLayout() override;

    void Serialize(CArchive& ar) override;
    CObjLayout* Clone() const override;
    void SetDefaults(IModelDocument* document) override;
    void Build(CParametricObj* owner) override;
    bool IsSmallRadiatingBody(const double* threshold) const override;
    void SwitchOffSmallBodyRadiation(const double* threshold) override;
    bool GetMinSize(double& x, double& y, double& z) const override;
    bool IsAxisResizable(int axis) const override;
    bool IsEqual(const CObjLayout& other) const override;
    void WriteReport(IReportWriter* writer, CNodeObj* owner, IModelDocument* document) override;

    /// The bit of wall `wall` (0 x-min ... 5 z-max) in Walls.
    static int WallBit(int wall) { return 1 << wall; }
    /// The axis (0 x, 1 y, 2 z) a wall's thickness runs along.
    static int WallAxis(int wall) { return wall / 2; }
    /// The wall's name from the string table ("x-min" ...).
    static CString WallName(int wall);
    /// The index of the material and thickness wall `wall` uses: the common one with SameWalls.
    int SourceIndex(int wall) const { return SameWalls != 0 ? kCommon : wall; }

    /// Material per wall x-min, x-max, y-min, y-max, z-min, z-max, then the common one.
    ObjRefHolder<CModelProps> WallProps[7];
    double WallThickness[7] = {0, 0, 0, 0, 0, 0, 0};
    /// Outer size.
    TPoint3D Size;
    /// Bit mask of the walls present: 1 x-min, 2 x-max, 4 y-min, 8 y-max, 16 z-min, 32 z-max.
    int Walls = 0;
    /// 1: every wall takes the common material and thickness.
    int SameWalls = 1;

private:
    /// Indices of the sets in use: the common one, or the six walls'.
    template <class Fn> void ForEachSetInUse(Fn&& fn) const;
};
