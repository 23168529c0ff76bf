// CChipObjLayout_Dip: a dual in-line package standing on the board: a plastic body raised by an
// air gap, a leadframe plane inside it carrying the die on a paddle, and two rows of bent
// leads. In compact mode the same make-up goes to the compact model and one two-resistor block
// takes the package's place.
#pragma once

#include "objects/packages/CLeadedChipLayout.h"

#include <vector>

struct TPackagePart;

class CChipObjLayout_Dip : public CLeadedChipLayout
{
    DECLARE_SERIAL(CChipObjLayout_Dip)

public:
    static constexpr unsigned int kSchema = 2;
    static constexpr int kType = 3;
    /// Metres in a mil, the unit of the library rows.
    static constexpr double kMil = 2.54e-5;

    /// The defaults, with sets made without a document.
    CChipObjLayout_Dip();
    /// Every member; every set cloned.
    CChipObjLayout_Dip(const CChipObjLayout_Dip& other);
    /// For a load: no sets, as the stored form brings its own (older forms make the defaults).
    static CObject* CreateObjectForLoading();
    ~CChipObjLayout_Dip() override;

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

    /// A library row, lengths in mils, over the defaults for the current document.
    void InitFromRow(const CString& name, double width, double moldWidth, double dipLength,
                     double moldThickness, int leadCount, double pitch);

    /// The variant 0 junction-to-side resistance.
    double JunctionSideResistance() const;
    /// The parts in build order (the leads' two blocks each, lead by lead), with the length
    /// and thickness the build gives the package.
    std::vector<TPackagePart> MakeParts() const;

    double MoldWidth = 0.00635;
    double DipLength = 0.01905;
    double AirGap = 0.000381;

private:
    struct TLoading
    {
    };
    explicit CChipObjLayout_Dip(TLoading);
    void SetOwnDefaults(IModelDocument* document);
    void Load(CArchive& ar, unsigned int schema);
    void LoadOldForm(CArchive& ar, unsigned int schema);
};
