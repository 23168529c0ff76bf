// CLeadedChipLayout: what the leaded packages (DIP, QFP, TO-220 family) have in common: a
// plastic mold over a leadframe plane, a die on a paddle with its attach layer, and rows of
// metal leads. It holds the sets and sizes of that make-up, compares and clones them, and
// builds the parts every leaded package shares; each package places its body and lead rows.
#pragma once

#include "objects/packages/CChipObjLayout.h"

#include "model/parametric/TPartNameFormat.h"

#include "foundation/ObjRefHolder.h"
#include "foundation/TPoint3D.h"

#include <vector>

class CArchive;
class CModelProps;
class IModelDocument;
struct TOldDieValues;
struct TPackagePart;

class CLeadedChipLayout : public CChipObjLayout
{
public:
    /// The most leads a package may have: a bound on the work a damaged file can ask for.
    static constexpr int kMaxLeads = 100000;

    /// A leaded package keeps the size its rows give it: no axis is resized.
    bool IsAxisResizable(int /*axis*/) const override { return false; }
    CModelProps* GetPowerProps() const override { return DieProps.Get(); }
    CModelProps* GetBodyProps() const override { return MoldProps.Get(); }

    /// The leadframe's conductivity: lead and mold by the package's share of metal in the plane.
    double LeadframeConductivity() const;

    double MoldThickness = 0.0;
    ObjRefHolder<CModelProps> MoldProps;
    double DieWidth = 0.0;
    double DieLength = 0.0;
    double DieThickness = 0.0;
    ObjRefHolder<CModelProps> DieProps;
    int LeadCount = 0;
    double LeadWidth = 0.0;
    double LeadThickness = 0.0;
    double LeadPitch = 0.0;
    ObjRefHolder<CModelProps> LeadProps;
    double PaddleWidth = 0.0;
    double PaddleLength = 0.0;
    double PaddleThickness = 0.0;
    ObjRefHolder<CModelProps> PaddleProps;
    double AttachThickness = 0.0;
    double AttachConductivity = 0.0;

protected:
    /// The conductivities of the older stored forms, which kept plain values in place of sets.
    struct TOldLeadedValues
    {
        double moldEmissivity = 0.0;
        double moldK = 0.0;
        double moldTemperature = 0.0;
        double leadK = 0.0;
        double paddleK = 0.0;
    };

    /// Lays the leads out as parts: every lead in the lead set with the lead conductivity.
    class TLeadRows
    {
    public:
        TLeadRows(const CLeadedChipLayout& layout, std::vector<TPackagePart>& parts);
        /// A bent lead of two blocks: the upper one ("Lead up k") leaving the body, the lower
        /// one ("Lead down k") down to the board.
        void AddBentLead(int number, const TPoint3D& upCorner, const TPoint3D& upSize,
                         const TPoint3D& downCorner, const TPoint3D& downSize);
        /// A gull-wing lead of three segments ("Lead k (1)" to "(3)").
        void AddGullWingLead(int number, const TPoint3D (&corners)[3], const TPoint3D (&sizes)[3]);

    private:
        const CLeadedChipLayout& m_layout;
        std::vector<TPackagePart>& m_parts;
        TPoint3D m_conductivity;
        TPartNameFormat m_up;
        TPartNameFormat m_down;
        TPartNameFormat m_segment;
    };

    CLeadedChipLayout() = default;
    /// Every member; every set cloned.
    CLeadedChipLayout(const CLeadedChipLayout& other);
    ~CLeadedChipLayout() override;

    /// The share of lead metal in the leadframe plane.
    virtual double LeadframeMetalShare() const;
    /// The mold, die, lead and paddle sets of a new package.
    void MakeLeadedSets(IModelDocument* document);
    /// The base part and every shared member equal, every shared set equal.
    bool EqualLeaded(const CLeadedChipLayout& other) const;
    /// The variant 0 junction-to-side resistance over a footprint of w by l.
    double SideResistance(double w, double l) const;

    /// The mold part at the corner.
    TPackagePart MoldPart(const TPoint3D& corner, const TPoint3D& size) const;
    /// The leadframe plane at the corner, of the lead thickness.
    TPackagePart LeadframePart(const TPoint3D& corner, double width, double length) const;
    /// The die at its corner, the paddle below it and the attach layer between them.
    void AddDieStack(std::vector<TPackagePart>& parts, IModelDocument* document,
                     const TPoint3D& die, const TPoint3D& paddleCorner) const;

    /// Keeps the outer size (the base part's, read before) over `reset`.
    template <class Fn> void KeepingOuterSize(Fn&& reset)
    {
        const double width = Width, length = Length, thickness = Thickness;
        reset();
        Width = width;
        Length = length;
        Thickness = thickness;
    }
    /// Reads the power binding of an older form and moves its plain values into the sets.
    void ApplyOldValues(CArchive& ar, unsigned int schema, const TOldLeadedValues& values,
                        TOldDieValues& die);
    /// Refuses a lead count no package has: a damaged file, before a build walks it.
    void CheckLeadCount(CArchive& ar) const;
};
