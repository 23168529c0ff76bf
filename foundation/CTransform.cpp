// CTransform: composition algebra of placements, matrices, quarter turns and the JSON form.
#include "foundation/CTransform.h"

#include "foundation/ArchiveValues.h"
#include "foundation/JsonHelpers.h"
#include "foundation/TBox3D.h"
#include "foundation/TMatrix3x3.h"

#include "platform/CArchive.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace
{
using TEntry = TAxesOrientation::TEntry;

// Guards the constructor, SetOrientation and FromJson before they store an orientation. The
// methods below use entry[i].axis as an array index without a check of their own, so an invalid
// orientation must not get into a placement. `what` opens the exception text and tells which entry
// point refused.
void RequireValid(const TAxesOrientation& orientation, const char* what)
{
    if (!orientation.IsValid())
        throw std::invalid_argument(std::string(what) +
                                    ": the axes are no signed permutation of x, y and z");
}

constexpr const char* kAxisKeys[3][2] = {
    {"RotX_I", "RotX_S"},
    {"RotY_I", "RotY_S"},
    {"RotZ_I", "RotZ_S"},
};
} // namespace

CTransform::CTransform(const TPoint3D& translation, const TAxesOrientation& orientation)
    : m_translation(translation), m_orientation(orientation)
{
    RequireValid(orientation, "CTransform");
}

void CTransform::SetOrientation(const TAxesOrientation& orientation)
{
    RequireValid(orientation, "CTransform::SetOrientation");
    m_orientation = orientation;
}

void CTransform::SetIdentity()
{
    m_translation = {};
    m_orientation.SetIdentity();
}

TPoint3D CTransform::TransformPoint(const TPoint3D& p) const
{
    TPoint3D w;
    m_orientation.Apply(p, w);
    return w + m_translation;
}

// Follows from a(b(p)) = Ra(Rb(p) + tb) + ta: the new orientation is Ra Rb and the new translation
// is b's translation taken through a.
void CTransform::SetProduct(const CTransform& a, const CTransform& b)
{
    // Worked out before a member changes, because a or b may be this placement; with the
    // orientation replaced first, Multiply would rotate b's translation by the product.
    const TPoint3D translation = a.TransformPoint(b.m_translation);
    m_orientation = TAxesOrientation::Compose(a.m_orientation, b.m_orientation);
    m_translation = translation;
}

void CTransform::Multiply(const CTransform& other)
{
    SetProduct(*this, other);
}

void CTransform::PreMultiply(const CTransform& other)
{
    SetProduct(other, *this);
}

// Solving q = R(p) + t for p gives R⁻¹(q) + R⁻¹(-t). The orientation is inverted first because the
// new translation needs the inverse, not the old R.
void CTransform::Invert()
{
    m_orientation = m_orientation.Inverse();
    m_orientation.Apply(-m_translation, m_translation);
}

void CTransform::Conjugate(const CTransform& other)
{
    // The inverse is taken from a copy before Multiply changes this placement, which may be
    // `other` itself.
    CTransform inverse = other;
    inverse.Invert();
    Multiply(other);
    PreMultiply(inverse);
}

void CTransform::Translate(const TPoint3D& v)
{
    TPoint3D w;
    m_orientation.Apply(v, w);
    m_translation += w;
}

// Composing on the right turns about the local axis; with the operands exchanged the turn would be
// about the parent's axis.
void CTransform::RotateQuarterTurns(int a, int k)
{
    m_orientation = TAxesOrientation::Compose(m_orientation, TAxesOrientation::QuarterTurn(a, k));
}

void CTransform::ApplyTurnYZ()
{
    RotateQuarterTurns(1, 1);
    RotateQuarterTurns(2, 1);
}

// Three quarter turns are one turn back. Back about y, then back about x, sends local x to z, y to
// x and z to y, which undoes the exchange x to y, y to z, z to x.
void CTransform::ApplyTurnXY()
{
    RotateQuarterTurns(1, 3);
    RotateQuarterTurns(0, 3);
}

bool CTransform::SetFromSignedAxes(double a, double b, double c)
{
    TAxesOrientation orientation;
    const double numbers[3] = {a, b, c};
    for (int i = 0; i < 3; ++i)
    {
        const double magnitude = std::fabs(numbers[i]);
        // Also keeps NaN and huge values away from the integer conversion.
        if (!(magnitude >= 1.0 && magnitude < 4.0))
            return false;
        // Converts a one-based number to a zero-based axis and a sign: -2.7 has magnitude 2.7, is
        // cut to 2 and becomes axis 1 with sign -1.
        orientation.entry[i] = {static_cast<std::int32_t>(magnitude) - 1, numbers[i] < 0 ? -1 : 1};
    }
    // The range test alone lets repeated axes through, such as (1, 1, 3). The member is assigned
    // only after this check.
    if (!orientation.IsValid())
        return false;
    m_orientation = orientation;
    return true;
}

// Searches the orientation backwards: entry i names the local axis that feeds parent coordinate i,
// so the index of the entry holding k is the parent axis wanted. An axis outside 0..2 matches no
// entry and throws.
int CTransform::GetLocalAxis(int k) const
{
    for (int i = 0; i < 3; ++i)
    {
        if (m_orientation.entry[i].axis == k)
            return i;
    }
    throw std::out_of_range("CTransform::GetLocalAxis: no local axis " + std::to_string(k));
}

void CTransform::GetMatrix(double (&m)[16], bool noTranslation) const
{
    for (double& element : m)
        element = 0.0;
    // Entry i is row i of the rotation, and its axis is the column. Column-major storage puts that
    // element at 4 * column + row: entry[0] = {1, -1} sets m[4] to -1, so parent x is minus local
    // y.
    for (int i = 0; i < 3; ++i)
        m[4 * m_orientation.entry[i].axis + i] = m_orientation.entry[i].sign;
    if (!noTranslation)
    {
        m[12] = m_translation.x;
        m[13] = m_translation.y;
        m[14] = m_translation.z;
    }
    m[15] = 1.0;
}

void CTransform::GetRotationMatrix(TMatrix3x3& m) const
{
    m = TMatrix3x3();
    // The same elements as in GetMatrix, with row and column as separate indices.
    for (int i = 0; i < 3; ++i)
        m.m[i][m_orientation.entry[i].axis] = m_orientation.entry[i].sign;
}

void CTransform::GetQuarterTurns(int (&out)[3]) const
{
    const TEntry* e = m_orientation.entry;
    // The turn about z, once the x and y turns are known, from where local x or y ended up.
    const auto turnsAboutZ = [e]
    {
        // Valid for b = 0 only. Local x stays on the parent's x axis after 0 or 2 turns; after one
        // turn it points along +y, so entry[1] is {0, 1}, and otherwise three turns remain.
        if (e[0].axis == 0)
            return e[0].sign == 1 ? 0 : 2;
        return (e[1].axis == 0 && e[1].sign == 1) ? 1 : 3;
    };
    int a = 0;
    int b = 0;
    int c = 0;
    // The bottom row of Rz · Ry · Rx starts with -sin b, so local x along parent z means b is 1 or
    // 3. The turns about x and z then act about the same line and cannot be told apart; c stays 0
    // and a carries the whole turn.
    if (e[2].axis == 0)
    {
        b = e[2].sign == -1 ? 1 : 3;
        if (e[1].axis == 2)
            a = e[1].sign == -1 ? 1 : 3;
        else if (e[1].axis == 1)
            a = e[1].sign == 1 ? 0 : 2;
        else
            a = 3;
    }
    else
    {
        // With b = 0 the bottom row is (0, sin a, cos a): local y along +z means one turn about x,
        // along -z three.
        if (e[2].axis == 1)
            a = e[2].sign == 1 ? 1 : 3;
        else
            a = e[2].sign == 1 ? 0 : 2;
        c = turnsAboutZ();
        // Half turns about x and z together are the half turn about y.
        if (a == 2 && c == 2)
        {
            a = 0;
            b = 2;
            c = 0;
        }
    }
    out[0] = a;
    out[1] = b;
    out[2] = c;
}

// A signed permutation keeps edges parallel to the axes, so two opposite corners are enough. A
// negative sign exchanges the ends, x from 1..3 becoming -1..-3, so p need not be the lower
// corner. Both are computed before `out` is written, which lets it be the same box.
void CTransform::TransformBox(const TBox3D& box, TBox3D& out) const
{
    const TPoint3D p = TransformPoint(box.min);
    const TPoint3D q = TransformPoint(box.max);
    out.SetCorners(p, q);
}

bool CTransform::FromJson(const nlohmann::json& value)
{
    // Reading goes into copies that start from the present values, so a partial object is checked
    // together with what it leaves alone: axis 1 for "RotX_I" over the axes 0, 1, 2 gives 1, 1, 2
    // and is refused.
    TPoint3D translation = m_translation;
    TAxesOrientation orientation = m_orientation;
    JsonGetDoubles3(value, "Trans", translation);
    bool read = false;
    for (int i = 0; i < 3; ++i)
    {
        read = JsonGetInt(value, kAxisKeys[i][0], orientation.entry[i].axis);
        read = JsonGetInt(value, kAxisKeys[i][1], orientation.entry[i].sign);
    }
    RequireValid(orientation, "placement read from JSON");
    m_translation = translation;
    m_orientation = orientation;
    return read;
}

void CTransform::ToJson(nlohmann::json& value) const
{
    JsonSetDoubles3(value, "Trans", m_translation);
    for (int i = 0; i < 3; ++i)
    {
        value[kAxisKeys[i][0]] = m_orientation.entry[i].axis;
        value[kAxisKeys[i][1]] = m_orientation.entry[i].sign;
    }
}

void WriteTransform(CArchive& ar, const CTransform& placement)
{
    WritePoint3D(ar, placement.GetTranslation());
    ar << placement.GetOrientation().ToArchiveWord();
}

void ReadTransform(CArchive& ar, CTransform& placement)
{
    TPoint3D translation;
    ReadPoint3D(ar, translation);
    std::uint16_t word = 0;
    ar >> word;
    TAxesOrientation orientation;
    // Six axis bits that are no permutation can only come from a damaged file.
    if (!TAxesOrientation::FromArchiveWord(word, orientation))
        ar.ThrowException(CArchiveException::genericException);
    // The placement is assigned only after both parts have been read and the word accepted.
    placement = CTransform(translation, orientation);
}

CString FormatAxisDirection(const CTransform& placement, int k, bool upper)
{
    // Local y after a quarter turn about z lies along minus parent x: entry[0] is {1, -1}, so i is
    // 0 and the text is "-X" or "-x".
    const int i = placement.GetLocalAxis(k);
    const char text[3] = {placement.GetOrientation().entry[i].sign == 1 ? '+' : '-',
                          (upper ? "XYZ" : "xyz")[i], '\0'};
    return CString(text);
}

double QuarterTurnAngle(int k)
{
    static constexpr double kAngles[4] = {0.0, std::numbers::pi / 2, std::numbers::pi,
                                          3 * std::numbers::pi / 2};
    // The remainder of a negative number is negative in C++, so 4 is added before the second
    // remainder: k = -1 gives -1, then 3, hence 3π/2.
    return kAngles[((k % 4) + 4) % 4];
}

void ComposeAxisAngleRotations(double angle1, const TPoint3D& axis1, double angle2,
                               const TPoint3D& axis2, double& angle, TPoint3D& axis)
{
    const double s1 = std::sin(angle1 / 2);
    // A half-angle sine near 0 means a turn of 0 or a multiple of 2π, which changes nothing, so
    // the other rotation is handed on with its axis exactly as given.
    if (std::fabs(s1) < 1e-15)
    {
        angle = angle2;
        axis = axis2;
        return;
    }
    const double s2 = std::sin(angle2 / 2);
    if (std::fabs(s2) < 1e-15)
    {
        angle = angle1;
        axis = axis1;
        return;
    }
    // Quaternions q1 = (w1, a1) and q2 = (w2, a2); rotation 1 first means the product q2 ⊗ q1.
    const double w1 = std::cos(angle1 / 2);
    const double w2 = std::cos(angle2 / 2);
    const TPoint3D a1 = axis1 * s1;
    const TPoint3D a2 = axis2 * s2;
    const double w = w2 * w1 - DotProduct(a2, a1);
    const TPoint3D v = a1 * w2 + a2 * w1 + CrossProduct(a2, a1);
    const double n = std::sqrt(DotProduct(v, v));
    if (n > 1e-15)
    {
        // With n positive atan2 lies between 0 and π, so the angle lies between 0 and 2π. Two
        // quarter turns about one axis give w = 0.5 - 0.5 = 0 and n = 1, hence 2 · π/2 = π.
        angle = 2 * std::atan2(n, w);
        axis = {v.x / n, v.y / n, v.z / n};
    }
    else
    {
        // The two rotations cancel out. Dividing by n would be meaningless, and any axis fits an
        // angle of 0, so the first is kept.
        angle = 0.0;
        axis = axis1;
    }
}
