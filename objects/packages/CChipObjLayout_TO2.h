// CChipObjLayout_TO2: the transistor outline family (TO-220, -252, -263): a power package lying
// flat on the board with a plastic body over a metal tab that reaches out behind it, a die on a
// paddle inside, and a row of leads that leave the front face and bend down to the board. In
// compact mode the same make-up goes to the compact model and one two-resistor block takes the
// package's place.
#pragma once

#include "objects/packages/CLeadedChipLayout.h"

#include "foundation/ObjRefHolder.h"

#include <vector>

class CModelProps;
struct TPackagePart;

class CChipObjLayout_TO2 : public CLeadedChipLayout
{
    DECLARE_SERIAL(CChipObjLayout_TO2)

public:
    static constexpr unsigned int kSchema = 2;
    static constexpr int kType = 5;
    /// Packages narrower than this get a paddle and die in proportion to their width.
    static constexpr double kNarrowWidth = 0.008;

    /// The defaults, with sets made without a document.
    CChipObjLayout_TO2();
    /// Every member; every set cloned.
    CChipObjLayout_TO2(const CChipObjLayout_TO2& other);
    /// For a load: no sets, as the stored form brings its own (older forms make the defaults).
    static CObject* CreateObjectForLoading();
    ~CChipObjLayout_TO2() override;

    /// Schema 2: the CChipObjLayout part under its tag, the sizes and the lead count, then the
    /// sets (mold, seating plane, die, lead, paddle). Schemas 0 and 1 store conductivities and
    /// the die power in place of the sets.
    void Serialize(CArchive& ar) override;
    CObjLayout* Clone() const override;
    void SetDefaults(IModelDocument* document) override;
    void Build(CParametricObj* owner) override;
    bool IsEqual(const CObjLayout& other) const override;
    int GetType() const override { return kType; }
    double GetBodyExtent() const override;

    /// A library row, lengths in millimetres, over the defaults for the current document.
    void InitFromRow(const CString& name, double length, double width, double moldLength,
                     double moldThickness, double seatingWidth, double seatingLength,
                     double seatingThickness, double moldGap, int leadCount, double leadWidth,
                     double leadThickness, double leadPitch);

    /// The Y of the mold's front face: the length of the leads outside the mold.
    double MoldFront() const { return Length - (SeatingLength + MoldGap); }
    /// The variant 0 junction-to-side resistance.
    double JunctionSideResistance() const;
    /// The parts in build order (each lead's upper then lower block, lead by lead).
    std::vector<TPackagePart> MakeParts() const;

    double PackageWidth = 0.01;
    double MoldLength = 0.01;
    double SeatingWidth = 0.01;
    double SeatingLength = 0.014;
    double SeatingThickness = 0.0013;
    double MoldGap = 0.002;
    ObjRefHolder<CModelProps> SeatingProps;

protected:
    /// A quarter lead metal, the rest mold.
    double LeadframeMetalShare() const override;

private:
    struct TLoading
    {
    };
    explicit CChipObjLayout_TO2(TLoading);
    void SetOwnDefaults(IModelDocument* document);
    void Load(CArchive& ar, unsigned int schema);
    void LoadOldForm(CArchive& ar, unsigned int schema);
};
