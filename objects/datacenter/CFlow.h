// CFlow: one rectangular air opening on a face of a piece of cooling equipment: the face, inlet
// or outlet, its place and extent on the face and the tilt of its air. Layouts keep lists of
// them by value; the builders turn each into a flat flow-source part of the equipment.
#pragma once

#include "model/CObjBase.h"

#include "foundation/Array.h"
#include "foundation/TBox3D.h"
#include "foundation/TPoint3D.h"

#include <cstdint>

class CArchive;

class CFlow : public CObjBase
{
    DECLARE_SERIAL(CFlow)

public:
    /// The record's own version, stored before its fields; older records have none.
    static constexpr std::int32_t kVersion = 11;
    /// Thickness of the flat part an opening becomes, m.
    static constexpr double kPartThickness = 0.001;

    enum ESide : std::int32_t
    {
        SIDE_LEFT = 0,
        SIDE_RIGHT = 1,
        SIDE_BOTTOM = 2,
        SIDE_TOP = 3,
        SIDE_REAR = 4,
        SIDE_FRONT = 5,
    };
    enum EKind : std::int32_t
    {
        KIND_INLET = 0,
        KIND_OUTLET = 1,
    };

    CFlow() = default;
    /// Every field; the copy draws an object id of its own, and assignment keeps the target's.
    CFlow(const CFlow& other) = default;
    CFlow& operator=(const CFlow& other) = default;
    CFlow(int kind, int side, double d, double c, double b, double a, double angle = 0.0);
    ~CFlow() override = default;

    /// Stores the current form; reads it and the older form without version, angle and kind
    /// (which then keep their values).
    void Serialize(CArchive& ar) override;

    /// Any field differs (doubles exactly; a NaN always differs).
    bool IsDifferent(const CFlow& other) const;
    /// All four dimensions exactly 0: the blank last row of an opening grid.
    bool IsEmpty() const;
    /// Offsets not negative, extents positive.
    bool IsValid() const;

    /// The flat part of the opening on a box of the given size: its size (B, A, 1 mm), its
    /// origin and the quarter turns (about axis `turnAxis`, -1 none) that lay its local z out of
    /// the face. For an unknown side only the size is set.
    void GetPlacement(const TPoint3D& boxSize, TPoint3D& partSize, TPoint3D& origin,
                      int& turnAxis, int& quarterTurns) const;

    /// The axis of the face's normal: 0 for the left and right faces, 1 for the bottom and
    /// top, 2 for the rear and front; -1 for an unknown side.
    int GetFaceAxis() const;
    /// The opening as a flat box on the face of a box of the given size (offsets taken as
    /// their magnitudes), as the views draw it; an empty box at the origin for an unknown side.
    TBox3D GetFaceBox(const TPoint3D& boxSize) const;

    std::int32_t Side = 0;
    std::int32_t Kind = 0;
    /// Offset along the face's first axis, m.
    double D = 0.0;
    /// Offset along the face's second axis, m.
    double C = 0.0;
    /// Extent along the face's first axis, m.
    double B = 0.0;
    /// Extent along the face's second axis, m.
    double A = 0.0;
    /// Tilt of the air direction, rad.
    double Angle = 0.0;
};

/// Both lists hold the same records in the same order (CFlow::IsDifferent).
bool IsSameOpeningList(const Array<CFlow>& a, const Array<CFlow>& b);

/// A count, then each record's stored form.
CArchive& operator<<(CArchive& ar, const Array<CFlow>& list);
/// Appends the stored records to the list; a count that the bytes left cannot hold is refused
/// (end of file) before anything is allocated.
CArchive& operator>>(CArchive& ar, Array<CFlow>& list);
