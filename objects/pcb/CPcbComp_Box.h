// CPcbComp_Box: a component type of the older parametric board: what a placed component is
// (kind, box in its own frame, power, conductivity, resistances, look and emissivity). Types
// are counted and shared between the project's list of types and the placements using them.
#pragma once

#include "model/CObjBase.h"

#include "foundation/ObjRefHolder.h"

#include "platform/CString.h"

class CVisualProps;

class CPcbComp_Box : public CObjBase
{
    DECLARE_SERIAL(CPcbComp_Box)

public:
    static constexpr unsigned int kSchema = 3;
    /// The kinds, in the order of the editor's list.
    enum EKind
    {
        kSolidBlock = 0,
        kPlate = 1,
        kHeatSource = 2,
        kCylinder = 3,
    };

    /// The defaults of SetDefaults.
    CPcbComp_Box();
    /// Every value copied; the look is a clone of its own.
    CPcbComp_Box(const CPcbComp_Box& other);
    CPcbComp_Box& operator=(const CPcbComp_Box&) = delete;
    ~CPcbComp_Box() override;

    /// A new type (new id, no references) with every value copied and a cloned look.
    [[nodiscard]] CPcbComp_Box* Clone() const;
    /// Empty name, a solid block of 5 mm each way, no power, the default solid conductivity
    /// isotropic, no resistances, a new look of its kind, emissivity 0.9 radiating.
    void SetDefaults();
    /// Same name (case-sensitive), kind, box, power, conductivities, resistances and
    /// emissivity; neither the look nor the isotropic switch counts.
    bool IsEqual(const CPcbComp_Box& other) const;
    /// Shape code of the built component: box, rectangle or cylinder.
    int GetGeomCode() const;
    /// Property kind of the built component: solid block, plate or volumetric heat source.
    int GetPropsCode() const;

    CVisualProps* GetVisualProps() const { return m_look.Get(); }
    /// Takes a reference to the look (which may be null) and gives the old one back.
    void SetVisualProps(CVisualProps* look);

    /// Schema 3; older schemas keep a look of another form (1, 2) or none (0), and lack the
    /// emissivity (0, 1); a fresh look of the kind and 0.9 radiating stand in.
    void Serialize(CArchive& ar) override;

    CString Name;
    int Type = kSolidBlock;
    double Min[3] = {0.0, 0.0, 0.0};
    double Max[3] = {0.005, 0.005, 0.005};
    double Power = 0.0;
    double K[3] = {0.0, 0.0, 0.0};
    int Isotropic = 1;
    double JunctionToCase = 0.0;
    double CaseToBoard = 0.0;
    double Emissivity = 0.9;
    int EmissivityEnabled = 1;

private:
    ObjRefHolder<CVisualProps> m_look;
};

/// Geometry code and property kind of the looks of a type's kind.
int PcbCompGeomCode(int kind);
int PcbCompPropsCode(int kind);
