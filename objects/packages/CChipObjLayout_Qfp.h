// CChipObjLayout_Qfp: a quad flat package: a plastic body on a small air gap, a leadframe plane
// carrying the die on a paddle, and gull-wing leads on all four sides, numbered counter-clockwise.
// In compact mode the same make-up goes to the compact model and one two-resistor block takes
// the package's place.
#pragma once

#include "objects/packages/CLeadedChipLayout.h"

#include <vector>

struct TPackagePart;

class CChipObjLayout_Qfp : public CLeadedChipLayout
{
    DECLARE_SERIAL(CChipObjLayout_Qfp)

public:
    static constexpr unsigned int kSchema = 2;
    static constexpr int kType = 4;

    /// Leads per side: along x (bottom and top) and along y (left and right).
    struct TLeadSides
    {
        int alongX = 0;
        int alongY = 0;
    };

    /// The defaults, with sets made without a document.
    CChipObjLayout_Qfp();
    /// Every member; every set cloned.
    CChipObjLayout_Qfp(const CChipObjLayout_Qfp& other);
    /// For a load: no sets, as the stored form brings its own (older forms make the defaults).
    static CObject* CreateObjectForLoading();
    ~CChipObjLayout_Qfp() override;

    /// Schema 2: the CChipObjLayout part under its tag, the sizes and the lead count, then the
    /// sets (mold, die, lead, paddle). Schemas 0 and 1 store conductivities and the die power
    /// in place of the sets.
    void Serialize(CArchive& ar) override;
    CObjLayout* Clone() const override;
    void SetDefaults(IModelDocument* document) override;
    void Build(CParametricObj* owner) override;
    bool IsEqual(const CObjLayout& other) const override;
    int GetType() const override { return kType; }
    double GetBodyExtent() const override;

    /// A library row, lengths in millimetres (the lead span is both lead lengths together),
    /// over the defaults for the current document.
    void InitFromRow(const CString& name, double bodyWidth, double bodyLength,
                     double moldThickness, int leadCount, double leadWidth, double pitch,
                     double leadSpan);

    double BodyWidth() const { return Width - 2 * LeadLength; }
    double BodyLength() const { return Length - 2 * LeadLength; }
    /// How many leads each side takes: a square body shares them equally, an oblong one
    /// gives its long sides more.
    TLeadSides GetLeadSides() const;
    /// The variant 0 junction-to-side resistance.
    double JunctionSideResistance() const;
    /// The parts in build order (each lead's three segments, side by side).
    std::vector<TPackagePart> MakeParts() const;

    double AirGap = 0.00025;
    double LeadLength = 0.0016;

private:
    struct TLoading
    {
    };
    explicit CChipObjLayout_Qfp(TLoading);
    void SetOwnDefaults(IModelDocument* document);
    void Load(CArchive& ar, unsigned int schema);
    void LoadOldForm(CArchive& ar, unsigned int schema);
};
