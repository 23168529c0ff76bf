// CCompArrayLayout: the parameters of a components array (one property set and shape repeated
// nx x ny x nz times at a fixed pitch per axis) and the generator of its components, each with
// its own copy of the set.
#pragma once

#include "model/parametric/CObjLayout.h"

#include "foundation/ObjRefHolder.h"
#include "foundation/TPoint3D.h"

class CModelProps;
struct TArrayGrid;

class CCompArrayLayout : public CObjLayout
{
    DECLARE_SERIAL(CCompArrayLayout)

public:
    static constexpr unsigned int kSchema = 4;
    /// The most components an array builds: a bound on the work a damaged file can ask for.
    static constexpr long long kMaxElements = 1000000;

    /// No set, zero size and pitch, geometry -1, zero counts.
    CCompArrayLayout();
    /// Every field but the legacy flag; the set cloned.
    CCompArrayLayout(const CCompArrayLayout& other);
    CCompArrayLayout& operator=(const CCompArrayLayout&) = delete;
    ~CCompArrayLayout() override;

    void Serialize(CArchive& ar) override;
    CObjLayout* Clone() const override;
    void SetDefaults(IModelDocument* document) override;
    void Build(CParametricObj* owner) override;
    bool GetTemperatureProp(TObjRef<IScalarProp>& prop) override;
    bool GetInitialTemperatureProp(TObjRef<IScalarProp>& prop) override;
    bool IsSmallRadiatingBody(const double* threshold) const override;
    void SwitchOffSmallBodyRadiation(const double* threshold) override;
    /// (nx dx, ny dy, nz dz).
    bool GetMinSize(double& x, double& y, double& z) const override;
    /// False when the axis holds one component or its pitch is negative.
    bool IsAxisResizable(int axis) const override;
    bool IsEqual(const CObjLayout& other) const override;
    void WriteReport(IReportWriter* writer, CNodeObj* owner, IModelDocument* document) override;
    /// An array of a kind that is no longer one (2-D heat sources, cooling pipes).
    bool IsInvalid() const override { return LegacyFlag != 0; }

    /// The counts, pitches and element size as one grid.
    TArrayGrid GetGrid() const;

    ObjRefHolder<CModelProps> Props;
    TPoint3D ElementSize;
    int GeomCode = -1;
    int CountX = 0;
    int CountY = 0;
    int CountZ = 0;
    TPoint3D Pitch;
    /// Set only when an old file held a kind that arrays no longer build; not stored.
    int LegacyFlag = 0;
};
