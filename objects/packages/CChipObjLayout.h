// CChipObjLayout: what every IC package layout holds: the package name and outer size, the
// switches of the compact model (whether it is one, its variant, the cooling) and the compact
// model with its last resistances. Each package type derives its layout from it.
#pragma once

#include "objects/packages/CCompactModel.h"

#include "model/parametric/CObjLayout.h"

#include "platform/CString.h"

#include <vector>

class CDependentPropImpl;
class CModelProps;
class CParametricObj;
class IReportWriter;
struct TPackagePart;

class CChipObjLayout : public CObjLayout
{
    DECLARE_SERIAL(CChipObjLayout)

public:
    static constexpr unsigned int kSchema = 2;
    static constexpr double kDefaultWidth = 0.04;
    static constexpr double kDefaultLength = 0.04;
    static constexpr double kDefaultThickness = 0.003;
    static constexpr int kDefaultVariant = 1;
    /// The variant whose resistances the user enters: never computed.
    static constexpr int kCustomVariant = 3;

    /// Empty name, zero sizes, detailed, variant 1, forced convection, no heat sink.
    CChipObjLayout() = default;
    /// Name, sizes, switches and the compact model's results (not its box list).
    CChipObjLayout(const CChipObjLayout& other);
    CChipObjLayout& operator=(const CChipObjLayout&) = delete;
    ~CChipObjLayout() override = default;

    /// Schema 2: the CObjLayout tag, the name, length, width and thickness, the compact flag,
    /// the variant (schema 2 on), convection and heat sink, the compact model (schema 1 on).
    void Serialize(CArchive& ar) override;
    CObjLayout* Clone() const override;
    /// Outer size 0.04 x 0.04 x 0.003, detailed, variant 1, forced convection, no heat sink;
    /// the name stays.
    void SetDefaults(IModelDocument* document) override;
    void SetDefaultsWithSize(IModelDocument* document, double width, double length,
                             double height) override;
    bool GetMinSize(double& x, double& y, double& z) const override;
    bool IsAxisResizable(int axis) const override;
    bool IsEqual(const CObjLayout& other) const override;
    void WriteReport(IReportWriter* writer, CNodeObj* owner, IModelDocument* document) override;
    /// Both temperatures are the package body's (GetBodyProps); false without a body.
    bool GetTemperatureProp(TObjRef<IScalarProp>& prop) override;
    bool GetInitialTemperatureProp(TObjRef<IScalarProp>& prop) override;
    /// Whether the body is smaller than the threshold while it radiates and conducts; false
    /// without a body.
    bool IsSmallRadiatingBody(const double* threshold) const override;
    /// Under the same condition, the body set stops radiating.
    void SwitchOffSmallBodyRadiation(const double* threshold) override;

    /// The package type (0 two-resistor, 1 DELPHI, 2 BGA, 3 DIP, 4 QFP, 5 TO-220); -1 here.
    virtual int GetType() const;
    /// The same, by the name the rest of the program knows it under.
    int GetLayoutKind() const { return GetType(); }
    /// Whether each size is at least the layout's minimum for its axis.
    virtual bool IsWidthValid() const;
    virtual bool IsLengthValid() const;
    virtual bool IsThicknessValid() const;

    /// The set whose heat source carries the package power (a die's, a resistor's); null when
    /// the layout keeps the power itself or has none.
    virtual CModelProps* GetPowerProps() const { return nullptr; }
    /// The package body's set (a mold's), whose temperatures and radiation are the package's;
    /// null here.
    virtual CModelProps* GetBodyProps() const { return nullptr; }
    /// The largest extent of the package body.
    virtual double GetBodyExtent() const { return 0.0; }
    /// The power value a layout keeps itself (the DELPHI network's); null for the others.
    virtual CDependentPropImpl* GetOwnPower() { return nullptr; }

    /// A section of the body's width, length and thickness.
    void WriteBodyRows(IReportWriter& writer, int section) const;
    /// The name and sizes (in this order of arguments) of a library row; the switches reset.
    void InitBase(const CString& name, double length, double width, double thickness);
    /// The comparison of this part alone.
    bool EqualBase(const CChipObjLayout& other) const;

    CString Name;
    double Width = 0.0;
    double Length = 0.0;
    double Thickness = 0.0;
    int CompactFlag = 0;
    int CompactVariant = kDefaultVariant;
    int Convection = 0;
    int HeatSink = 0;
    CCompactModel Compact;

protected:
    /// Runs the compact model for the layout's switches; a failure is told to the user, once.
    /// True when the resistances come from this run.
    bool RunCompactModel();
    /// The build of a package made of plain parts: in the detailed model each part in order;
    /// in compact mode (unless the variant is the custom one) the parts' boxes are run through
    /// the compact model, then one resistor block of the outer size takes the package's place.
    /// `junctionSide` is the variant 0 junction-to-side resistance. The looks are kept by name.
    void BuildPackageParts(CParametricObj* owner, const std::vector<TPackagePart>& parts,
                           const CModelProps* body, const CModelProps* die, double junctionSide);
    /// The compact model's resistor block: the last resistances, the variant's network, the
    /// body's emissivity and initial temperature, the die's heat source.
    void AddCompactResistorBlock(CParametricObj* owner, const CModelProps* body,
                                 const CModelProps* die, double junctionSide);
    /// The message of the last failed compact run; empty after a good one.
    const CString& GetCompactFailure() const { return m_compactFailure; }

private:
    CString m_compactFailure;
};
