// CTransform: the placement of a node in its parent, a translation plus an axis-preserving
// orientation, so that placed objects stay axis-aligned and placements compose and invert
// exactly. Also its JSON form, the OpenGL matrix and the quarter-turn helpers of the views.
#pragma once

#include "foundation/IJsonSerializer.h"
#include "foundation/TAxesOrientation.h"
#include "foundation/TPoint3D.h"

#include "platform/CString.h"

#include <nlohmann/json_fwd.hpp>

class CArchive;
class TBox3D;
struct TMatrix3x3;

/// A local point p lies at R(p) + t in the parent. Composition A ∘ B applies B first.
class CTransform : public IJsonSerializer
{
public:
    CTransform() = default;
    CTransform(const CTransform&) = default;
    CTransform& operator=(const CTransform&) = default;
    ~CTransform() = default;
    /// Throws std::invalid_argument when the orientation is no signed permutation.
    CTransform(const TPoint3D& translation, const TAxesOrientation& orientation);

    bool operator==(const CTransform& other) const
    {
        return m_translation == other.m_translation && m_orientation == other.m_orientation;
    }

    const TPoint3D& GetTranslation() const { return m_translation; }
    void SetTranslation(const TPoint3D& translation) { m_translation = translation; }
    const TAxesOrientation& GetOrientation() const { return m_orientation; }
    /// Throws std::invalid_argument when the orientation is no signed permutation.
    void SetOrientation(const TAxesOrientation& orientation);
    void SetIdentity();

    /// The parent point of a local point: R(p) + t.
    TPoint3D TransformPoint(const TPoint3D& p) const;

    // Composition; each changes this placement. Arguments may be this placement itself.
    /// this = a ∘ b.
    void SetProduct(const CTransform& a, const CTransform& b);
    /// this = this ∘ other.
    void Multiply(const CTransform& other);
    /// this = other ∘ this.
    void PreMultiply(const CTransform& other);
    /// this = this⁻¹.
    void Invert();
    /// this = other⁻¹ ∘ this ∘ other.
    void Conjugate(const CTransform& other);
    /// Moves the placement by a vector given in local coordinates: t += R(v).
    void Translate(const TPoint3D& v);
    /// this = this ∘ (k quarter turns about local axis a); the translation is kept. k is taken
    /// modulo 4; an axis outside 0..2 throws std::out_of_range.
    void RotateQuarterTurns(int a, int k);
    /// Cyclic exchange of the local axes (x, y, z) to (y, z, x): a quarter turn about y, then
    /// one about z. The translation is kept.
    void ApplyTurnYZ();
    /// The inverse exchange of ApplyTurnYZ. The translation is kept.
    void ApplyTurnXY();
    /// Orientation from three signed one-based axis numbers (-3..-1, 1..3, fractions cut
    /// off), one per parent axis. Numbers that do not form a signed permutation give false
    /// and leave the placement unchanged.
    [[nodiscard]] bool SetFromSignedAxes(double a, double b, double c);

    // Queries
    /// The parent axis along which local axis k (0..2) lies.
    int GetLocalAxis(int k) const;
    /// The 4×4 matrix for OpenGL, column-major; without translation when noTranslation is set.
    void GetMatrix(double (&m)[16], bool noTranslation) const;
    /// The rotation part as a row-major 3×3 matrix.
    void GetRotationMatrix(TMatrix3x3& m) const;
    /// Quarter turns (a, b, c), each 0..3, with R = Rz(c·90°) · Ry(b·90°) · Rx(a·90°); the
    /// orientation must be a rotation (no mirroring).
    void GetQuarterTurns(int (&out)[3]) const;
    /// The parent box of a local box. out may be box.
    void TransformBox(const TBox3D& box, TBox3D& out) const;

    // JSON form
    /// Reads "Trans" and the six orientation integers; members that are missing or of
    /// another type keep their value. Returns whether "RotZ_S" was read. Throws
    /// std::invalid_argument, changing nothing, when the result would not be a valid
    /// orientation.
    bool FromJson(const nlohmann::json& value) override;
    /// Writes "Trans" and "RotX_I", "RotX_S", "RotY_I", "RotY_S", "RotZ_I", "RotZ_S".
    void ToJson(nlohmann::json& value) const override;

private:
    TPoint3D m_translation;
    TAxesOrientation m_orientation;
};

/// The archive form: the translation as three doubles, then the orientation's 16-bit word.
void WriteTransform(CArchive& ar, const CTransform& placement);
/// Reads the archive form; a word whose axes are no permutation throws CArchiveException
/// (genericException) and leaves the placement unchanged.
void ReadTransform(CArchive& ar, CTransform& placement);

/// Two characters naming where local axis k points in the parent: '+' or '-', then the
/// parent axis letter, upper or lower case ("+Y", "-x").
CString FormatAxisDirection(const CTransform& placement, int k, bool upper);

/// The angle of k quarter turns in radians: 0, π/2, π or 3π/2 (k taken modulo 4).
double QuarterTurnAngle(int k);

/// One rotation (angle in radians, unit axis) equal to rotation 1 followed by rotation 2.
/// The outputs may be the inputs.
void ComposeAxisAngleRotations(double angle1, const TPoint3D& axis1, double angle2,
                               const TPoint3D& axis2, double& angle, TPoint3D& axis);
