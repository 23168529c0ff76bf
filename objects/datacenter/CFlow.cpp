// The opening record: its placement on the faces of the equipment box and its stored forms,
// the versioned one and the older one without version, angle and kind.
#include "objects/datacenter/CFlow.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"

#include <cmath>

// Turns an opening's face number, offsets and extents into geometry: a turned flat part for the
// builders and an unturned flat box for the views. Both read D and B along the face's first axis
// and C and A along its second, so the two must change together. The list operators pass each
// record through Serialize, whose field order is the stored format.
IMPLEMENT_SERIAL(CFlow, CObjBase, VERSIONABLE_SCHEMA | 11)

namespace
{
/// The smallest stored record: the older form's side and four dimensions.
constexpr std::uint64_t kSmallestRecordBytes = 4 + 4 * 8;
} // namespace

CFlow::CFlow(int kind, int side, double d, double c, double b, double a, double angle)
    : Side(side), Kind(kind), D(d), C(c), B(b), A(a), Angle(angle)
{
}

void CFlow::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << kVersion << Side << D << C << B << A << Angle << Kind;
        return;
    }
    std::int32_t first = 0;
    ar >> first;
    // Older records start with the side, 0 to 5, so a first number of 11 or more must be a
    // version. A first number of 3 is an older record on the top face.
    const bool versioned = first >= kVersion;
    if (versioned)
        ar >> Side;
    else
        Side = first;
    ar >> D >> C >> B >> A;
    if (versioned)
        ar >> Angle >> Kind;
}

bool CFlow::IsDifferent(const CFlow& other) const
{
    // Written as "not equal" so that a NaN makes the records differ.
    return Side != other.Side || Kind != other.Kind || !(D == other.D) || !(C == other.C) ||
           !(B == other.B) || !(A == other.A) || !(Angle == other.Angle);
}

bool CFlow::IsEmpty() const
{
    return D == 0.0 && C == 0.0 && B == 0.0 && A == 0.0;
}

bool CFlow::IsValid() const
{
    return D >= 0.0 && C >= 0.0 && B > 0.0 && A > 0.0;
}

void CFlow::GetPlacement(const TPoint3D& boxSize, TPoint3D& partSize, TPoint3D& origin,
                         int& turnAxis, int& quarterTurns) const
{
    partSize = TPoint3D{B, A, kPartThickness};
    switch (Side)
    {
    case SIDE_LEFT:
        origin = TPoint3D{0.0, C, D};
        turnAxis = 1;
        quarterTurns = 3;
        break;
    case SIDE_RIGHT:
        // The turn points the part's length towards falling z, so the origin sits at the far end:
        // D 0.2 and B 0.5 start at 0.7 and cover 0.2 to 0.7. Top and rear shift theirs for the
        // same reason.
        origin = TPoint3D{boxSize.x, C, D + B};
        turnAxis = 1;
        quarterTurns = 1;
        break;
    case SIDE_BOTTOM:
        origin = TPoint3D{D, 0.0, C};
        turnAxis = 0;
        quarterTurns = 1;
        break;
    case SIDE_TOP:
        origin = TPoint3D{D, boxSize.y, C + A};
        turnAxis = 0;
        quarterTurns = 3;
        break;
    case SIDE_REAR:
        origin = TPoint3D{D + B, C, 0.0};
        turnAxis = 1;
        quarterTurns = 2;
        break;
    case SIDE_FRONT:
        origin = TPoint3D{D, C, boxSize.z};
        turnAxis = -1;
        quarterTurns = 0;
        break;
    default:
        break;
    }
}

int CFlow::GetFaceAxis() const
{
    // The range test is needed because -1 / 2 is 0, which would pass for the left and right axis.
    return Side >= SIDE_LEFT && Side <= SIDE_FRONT ? Side / 2 : -1;
}

TBox3D CFlow::GetFaceBox(const TPoint3D& boxSize) const
{
    const int axis = GetFaceAxis();
    if (axis < 0)
        return TBox3D(TPoint3D(), TPoint3D());
    // The face's first and second axes, as the placement table has them.
    static constexpr int kFirst[3] = {2, 0, 0};
    static constexpr int kSecond[3] = {1, 2, 1};
    TPoint3D lo;
    TPoint3D hi;
    // Odd sides lie at the far end of their axis, even ones at 0.
    lo[axis] = hi[axis] = Side % 2 ? boxSize[axis] : 0.0;
    lo[kFirst[axis]] = std::fabs(D);
    hi[kFirst[axis]] = std::fabs(D) + B;
    lo[kSecond[axis]] = std::fabs(C);
    hi[kSecond[axis]] = std::fabs(C) + A;
    return TBox3D(lo, hi);
}

CArchive& operator<<(CArchive& ar, const Array<CFlow>& list)
{
    ar << static_cast<std::int32_t>(list.GetCount());
    for (const CFlow& flow : list)
        const_cast<CFlow&>(flow).Serialize(ar);
    return ar;
}

CArchive& operator>>(CArchive& ar, Array<CFlow>& list)
{
    std::int32_t count = 0;
    ar >> count;
    // Tested before the cast below, which would turn a negative count into a huge one.
    if (count < 0)
        ar.ThrowException(CArchiveException::endOfFile);
    ar.CheckRemaining(static_cast<std::uint64_t>(count), kSmallestRecordBytes);
    list.Reserve(list.GetCount() + count);
    for (std::int32_t i = 0; i < count; ++i)
    {
        // A fresh record each time, so an older one gets angle 0 and inlet, not the values of the
        // record before it.
        CFlow flow;
        flow.Serialize(ar);
        list.Add(flow);
    }
    return ar;
}

bool IsSameOpeningList(const Array<CFlow>& a, const Array<CFlow>& b)
{
    if (a.GetCount() != b.GetCount())
        return false;
    for (int i = 0; i < a.GetCount(); ++i)
        if (a[i].IsDifferent(b[i]))
            return false;
    return true;
}
