// The rack's parameters, stored form and build: shell and body, inlets and outlets per server,
// per band of a whole-rack entry or per face, open slots, the exhaust duct and the cable
// cutout, every part placed so that the rack starts at its object's origin.
#include "objects/datacenter/CRackLayout.h"

#include "objects/datacenter/CRoomSettings.h"
#include "objects/datacenter/EquipmentBuild.h"
#include "objects/datacenter/LeakageResistance.h"

#include "model/ActiveDocument.h"
#include "model/looks/CVisualProps.h"
#include "model/looks/CVisualPropsFaced.h"
#include "model/parametric/CParametricObj.h"
#include "model/parametric/CVisualPropsStorage.h"
#include "model/props/CModelProps.h"
#include "model/props/CProps_NUL.h"
#include "model/props/CProps_PPR.h"
#include "model/props/PorousLossCoefficients.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"

#include "common/looks/ITextureLookup.h"

#include "foundation/ArchiveSchema.h"
#include "foundation/CTransform.h"
#include "foundation/TBox3D.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"
#include "platform/CStringTable.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

// Turns a rack's parameters into child parts of its owner object, and stores, compares and reports
// those parameters. Build saves the owner's looks, replaces the generated children through a
// short-lived CRackBuild, then shifts the result and restores the looks. CRackBuild works with the
// front at z = 0, the rear at z = -D and the bottom at y = 0. Its passes share the intake area,
// the outlet area, the total flow and a part counter, so the order in Run matters: areas are
// summed first, the per-entry pass takes closed strips out of the outlet area, and outlets then
// divide the flow over what remains.
IMPLEMENT_SERIAL(CRackLayout, CCoolMdlLayout, VERSIONABLE_SCHEMA | CRackLayout::kSchema)

namespace
{

constexpr std::uint32_t kPartFlags = 0x100000;
constexpr std::uint32_t kDuctFlags = 0x250000;
constexpr double kOutletRisePer5K = 5.0;
constexpr double kPorousThickness = 0.05;
/// Entries that end this close to the rack top stretch to it, m.
constexpr double kTopSnap = 0.01;
/// Smallest stored entry: the older form's type and three doubles.
constexpr std::uint64_t kSmallestServerBytes = 4 + 3 * 8;

/// What a build works on: the rack's measures and the parts made so far.
class CRackBuild
{
public:
    // Keeps references only, so the layout and the owner must outlive the build. D is the total
    // depth: with a rear door of 0.14224 m a 1.016 m deep rack puts its rear parts at z =
    // -1.15824. The document may be null, in which case NewProps applies no document settings.
    CRackBuild(const CRackLayout& layout, CParametricObj& owner, IModelDocument* document)
        : m_layout(layout), m_owner(owner), m_document(document), W(layout.Width),
          H(layout.Height), D(layout.GetTotalDepth())
    {
    }

    void Run(bool firstBuild);

private:
    ObjRefHolder<CModelProps> NewProps(int code) const
    {
        ObjRefHolder<CModelProps> props(CreateModelProps(code));
        if (props && m_document)
            props->ApplyDocumentSettings(m_document);
        return props;
    }

    /// A part added to the rack, placed at `at` and turned by quarter turns about `axis`.
    CCompObj* AddPart(CModelProps* props, int geometry, const TPoint3D& size, const CString& name,
                      std::uint32_t flags, const TPoint3D& at, int axis = -1, int turns = 0,
                      bool colored = true)
    {
        const ObjRefHolder<CCompObj> part = CreateComponentWithProps(props, geometry, false);
        part->SetSize(size);
        part->SetName(name);
        // `at` is the corner the part's sides start from, also when it is turned. A rear face is
        // therefore anchored at x = W, and its width runs back towards x = 0 after two quarter
        // turns about y.
        CTransform placement;
        placement.SetTranslation(at);
        if (axis != -1)
            placement.RotateQuarterTurns(axis, turns);
        part->SetTransform(placement);
        if (flags)
            part->ModifyFlags(flags, 0);
        // The shell and the open-slot cut volume pass false; the shell gets its colours per face,
        // and only on the first build.
        if (colored && part->GetVisualProps())
            part->GetVisualProps()->SetColor(m_layout.Color);
        // The local holder lets go on return, so the raw pointer handed back relies on the owner's
        // child list keeping the part.
        m_owner.AddGeneratedChild(part.Get());
        return part.Get();
    }

    // Callers pass a negative flow, as the air leaves the room here. The new identifier goes into
    // m_inlets so that outlets made later can be linked to it.
    void AddInlet(int k, const TPoint3D& at, const TPoint3D& size, double flow, int axis,
                  int turns)
    {
        GUID id{};
        CCoolMdlLayout::CreateFlowSource(id, m_document, &m_owner,
                                         NumberedPartName(5304, "Inlet-%d", k), size, at, flow, {},
                                         axis, turns, kPartFlags, 0.0, 0.0, 0.0, 0.0, 0.0);
        m_inlets.Add(id);
    }

    // Uses m_supplyTemp, so AreasAndFlow must have run. `linked` has to hold its inlets already,
    // as nothing adds them afterwards.
    void AddOutlet(int k, const TPoint3D& at, const TPoint3D& size, double flow, int axis,
                   int turns, const Array<GUID>& linked)
    {
        GUID id{};
        CCoolMdlLayout::CreateFlowSource(id, m_document, &m_owner,
                                         NumberedPartName(5305, "Outlet-%d", k), size, at, flow,
                                         linked, axis, turns, kPartFlags, 0.0, m_supplyTemp,
                                         CRackLayout::kInletTemp, kOutletRisePer5K, 0.0);
    }

    bool Has(std::int32_t bit) const { return (m_layout.FlowConfig & bit) != 0; }
    const RackServer& Entry(int i) const { return m_layout.Servers[i]; }
    int Count() const { return m_layout.Servers.GetCount(); }

    /// Whether entry i closes its run: the run's height (from `y`, its start) is in `run`.
    bool EndsRun(int i, double y, double& run) const
    {
        const double h = Entry(i).Height;
        const bool last = i == Count() - 1;
        // A last entry that nearly reaches the top is stretched to it: with H = 2.0, a server of
        // 0.495 starting at 1.5 gets a run of 0.5, so no thin strip is left above it.
        if (last && std::fabs(H - (y + h)) < kTopSnap)
        {
            run = H - y;
            return true;
        }
        run += h;
        // Servers never merge, so each closes its own run. Neighbours of another type do: two open
        // slots of 0.0445 return false with run = 0.0445, then true with run = 0.089, and become
        // one opening.
        return !(!last && Entry(i).Type != RackServer::TYPE_SERVER &&
                 Entry(i + 1).Type == Entry(i).Type);
    }

    void AddShellAndBody(bool firstBuild);
    void AreasAndFlow();
    void PerEntryPass();
    void PerEntryOutlets();
    void Bands();
    void WholeFaces();
    void ExhaustDuct();
    void Cutout();

    const CRackLayout& m_layout;
    CParametricObj& m_owner;
    IModelDocument* m_document;
    const double W;
    const double H;
    const double D;
    // Never reset between passes, so inlet and outlet numbers do not overlap: with four entries
    // the per-entry pass counts 1 to 4 and the rear outlets 5 to 8.
    int k = 0;
    // Intake and outlet areas in m². They are the divisors when the flow is shared by area, and
    // m_to shrinks in PerEntryPass as strips of the rear turn out to be closed.
    double m_from = 0.0;
    double m_to = 0.0;
    double m_flow = 0.0;
    double m_supplyTemp = CRackLayout::kInletTemp;
    bool m_single = false;
    bool m_perServer = false;
    // Set once some strip of the rear gives off no server air, which rules out a single outlet
    // over the full rear face.
    bool m_rearGaps = false;
    bool m_rearOutletsMade = false;
    Array<GUID> m_inlets;
};

void CRackBuild::Run(bool firstBuild)
{
    // A lone whole-rack entry has no positions inside the rack to follow, so it is left to Bands
    // and WholeFaces instead of the per-entry passes.
    m_single = Count() == 1 && Entry(0).Type == RackServer::TYPE_WHOLE_RACK;
    m_perServer = Has(CRackLayout::FROM_FRONT) && !m_single;
    AddShellAndBody(firstBuild);
    AreasAndFlow();
    if (m_perServer)
        PerEntryPass();
    // Needs the reduced m_to and the complete inlet list from PerEntryPass. Without gaps the rear
    // stays one open face, and WholeFaces makes its single outlet.
    if (m_perServer && Has(CRackLayout::TO_REAR) && m_rearGaps)
        PerEntryOutlets();
    Bands();
    WholeFaces();
    if (m_layout.ExhaustDuct)
        ExhaustDuct();
    if (m_layout.CableCutout)
        Cutout();
}

void CRackBuild::AddShellAndBody(bool firstBuild)
{
    // Only servers and whole-rack entries heat the shell, and the rear door's share is taken off:
    // 10000 W behind a door that removes 70 percent leaves 3000 W. A rack that is turned off gives
    // 0 W.
    double heat = 0.0;
    if (!m_layout.TurnedOff)
        for (const RackServer& entry : m_layout.Servers)
            if (entry.Type == RackServer::TYPE_SERVER || entry.Type == RackServer::TYPE_WHOLE_RACK)
                heat += entry.HeatLoad;
    const ObjRefHolder<CModelProps> empty(CreateModelProps(PROPS_NUL));
    if (auto* props = dynamic_cast<CProps_NUL*>(empty.Get()))
        props->SetPower(heat * m_layout.GetHeatFactor());
    // The shell must be the first part added: Build addresses it as child 0 when it renames it on
    // a rebuild.
    CCompObj* shell = AddPart(empty.Get(), CCoolMdlLayout::kShellGeometry, {W, H, D},
                              LoadResStringOr(5351, "Rack"), CCoolMdlLayout::kShellFlags,
                              {0.0, 0.0, -D}, -1, 0, false);
    shell->SetLabel(m_owner.GetLabel());
    // Only a first build sets the default face colours and picture. On a rebuild Build puts the
    // stored looks back, so the user's own choices survive.
    if (auto* look = dynamic_cast<CVisualPropsFaced*>(shell->GetVisualProps()); look && firstBuild)
    {
        for (int axis = 0; axis < 3; ++axis)
            for (int side = 0; side < 2; ++side)
                look->SetFaceColor(axis, side, m_layout.Color);
        // The front shows the rack's picture when the textures library has it.
        const CString picture = LoadResStringOr(5405, "Standard/DC Components/Rack 1");
        if (ITexture* texture = TRegistry<ITextureLookup>::Get().FindTexture(picture))
            look->SetFaceTexture(2, 1, texture, 0);
    }

    const ObjRefHolder<CModelProps> solid = NewProps(PROPS_SBL);
    CCompObj* body = AddPart(solid.Get(), GEOM_BOX, {W, H, D}, LoadResStringOr(5335, "Body"),
                             kPartFlags, {0.0, 0.0, -D});
    body->SetLabel(m_owner.GetLabel());
}

void CRackBuild::AreasAndFlow()
{
    using L = CRackLayout;
    const double front = W * H;
    const double top = W * D;
    m_from = (Has(L::FROM_FRONT) ? front : 0.0) + (Has(L::FROM_REAR) ? front : 0.0) +
             (Has(L::FROM_TOP) ? top : 0.0) + (Has(L::FROM_BOTTOM) ? top : 0.0);
    // With a duct, air leaves the top only through the duct's opening, so that smaller area is
    // what counts when the flow is divided among the outlet faces.
    const double duct = m_layout.ExhaustDuct ? m_layout.DuctB * m_layout.DuctA : top;
    m_to = (Has(L::TO_FRONT) ? front : 0.0) + (Has(L::TO_REAR) ? front : 0.0) +
           (Has(L::TO_TOP) ? duct : 0.0) + (Has(L::TO_BOTTOM) ? top : 0.0);
    double heat = 0.0;
    for (const RackServer& entry : m_layout.Servers)
    {
        m_flow += entry.FlowRate;
        heat += entry.HeatLoad * m_layout.GetHeatFactor();
    }
    // The rise is heat / (density * heat capacity * flow), so doubling the flow halves it. With no
    // flow, or when turned off, it stays 0, which also avoids a division by zero, and the outlet
    // temperature equals kInletTemp.
    double rise = 0.0;
    if (m_layout.TurnedOff)
        m_flow = 0.0;
    else if (m_flow != 0.0)
        rise = heat / CCoolMdlLayout::kAirDensity / CRackLayout::kAirHeatCapacity / m_flow;
    m_supplyTemp = CRackLayout::kInletTemp + rise;
}

void CRackBuild::PerEntryPass()
{
    const bool toRear = Has(CRackLayout::TO_REAR);
    double y = 0.0;
    double run = 0.0;
    for (int i = 0; i < Count(); ++i)
    {
        // Counts every entry, also those that get no part, so in this pass the number is the
        // position in the list. A merged run of open slots carries the number of its last entry.
        ++k;
        const RackServer& entry = Entry(i);
        if (entry.Type == RackServer::TYPE_BLANKING_PANEL)
        {
            // The panel's strip of the rear is closed. No run can be pending here, because EndsRun
            // closes a run before the type changes, so y may advance by this height alone.
            if (toRear)
                m_to -= entry.Height * W;
            m_rearGaps = true;
            y += entry.Height;
            continue;
        }
        if (!EndsRun(i, y, run))
            continue;
        if (entry.Type == RackServer::TYPE_SERVER)
        {
            // Each inlet takes its own entry's flow rather than a share by area.
            if (!m_layout.TurnedOff && std::fabs(entry.FlowRate) > FLT_MIN)
                AddInlet(k, {0.0, y, 0.0}, {W, run, 0.0}, -entry.FlowRate, -1, 0);
            else
            {
                // A server without air gets no rear outlet either, so its strip must leave the
                // area over which the others divide the flow.
                if (toRear)
                    m_to -= run * W;
                m_rearGaps = true;
            }
        }
        else if (entry.Type == RackServer::TYPE_OPEN)
        {
            // An open slot becomes a box cut through the full depth, permeable sheets at rear and
            // front, and a closed plate on the left and right. The offsets 1000 to 4000 keep the
            // names of its five parts apart.
            const ObjRefHolder<CModelProps> cut = NewProps(PROPS_CUT);
            AddPart(cut.Get(), GEOM_BOX, {W, run, D}, NumberedPartName(5373, "Rack Server-%d", k),
                    0, {0.0, y, -D}, -1, 0, false);
            // Both permeable sides share one set.
            const ObjRefHolder<CModelProps> sides = NewProps(PROPS_PPR);
            if (auto* porous = dynamic_cast<CProps_PPR*>(sides.Get()))
                porous->Values().type = RESISTANCE_COEFFICIENTS;
            AddPart(sides.Get(), GEOM_RECT, {W, run, 0.0},
                    NumberedPartName(5373, "Rack Server-%d", 1000 + k), 0, {0.0, y, -D});
            AddPart(sides.Get(), GEOM_RECT, {W, run, 0.0},
                    NumberedPartName(5373, "Rack Server-%d", 2000 + k), 0, {0.0, y, 0.0});
            const ObjRefHolder<CModelProps> left = NewProps(PROPS_PLT);
            AddPart(left.Get(), GEOM_RECT, {D, run, 0.0},
                    NumberedPartName(5373, "Rack Server-%d", 3000 + k), 0, {0.0, y, -D}, 1, 3);
            const ObjRefHolder<CModelProps> right = NewProps(PROPS_PLT);
            AddPart(right.Get(), GEOM_RECT, {D, run, 0.0},
                    NumberedPartName(5373, "Rack Server-%d", 4000 + k), 0, {W, y, -D}, 1, 3);
            if (toRear)
                m_to -= run * W;
            m_rearGaps = true;
        }
        y += run;
        run = 0.0;
    }
    // The strip above the last entry counts as closed only when the rear is split up anyway;
    // otherwise the outlet covers the whole face, and its whole area must stay in m_to.
    if (toRear && m_rearGaps)
        m_to -= (H - y) * W;
}

// Repeats the walk of PerEntryPass so that each outlet sits at its server's height. The flow is
// shared by area, not by the server's own flow: with W = 0.6 and H = 2.0, a panel of 0.5 and three
// servers of 0.5 leave m_to = 1.2 - 0.3 = 0.9, so each outlet gets 0.3 / 0.9, a third of the
// total.
void CRackBuild::PerEntryOutlets()
{
    // Tells WholeFaces to start after the rear bit, so the rear gets no second outlet.
    m_rearOutletsMade = true;
    double y = 0.0;
    double run = 0.0;
    for (int i = 0; i < Count(); ++i)
    {
        ++k;
        const RackServer& entry = Entry(i);
        if (entry.Type == RackServer::TYPE_BLANKING_PANEL)
        {
            y += entry.Height;
            continue;
        }
        if (!EndsRun(i, y, run))
            continue;
        // A rear face closed everywhere leaves no area to share the flow over.
        if (entry.Type == RackServer::TYPE_SERVER && !m_layout.TurnedOff &&
            std::fabs(entry.FlowRate) > FLT_MIN && m_to > 0.0)
            AddOutlet(k, {W, y, -D}, {W, run, 0.0}, m_flow * W * run / m_to, 1, 2, m_inlets);
        y += run;
        run = 0.0;
    }
}

// Splits a front-to-rear whole rack into stacked inlet and outlet pairs. The default height of
// 1.9812 gives six bands of 0.3048 and one of 0.1524; with only front and rear open, 0.65 m³/s
// divides into six times 0.1 and once 0.05.
void CRackBuild::Bands()
{
    // An infinite or NaN height would get past the area tests, so it is refused separately.
    if (m_layout.TurnedOff || !m_single ||
        (m_layout.FlowConfig & CRackLayout::kFrontToRear) != CRackLayout::kFrontToRear ||
        std::fabs(m_flow) <= FLT_MIN || m_from <= 0.0 || m_to <= 0.0 || !std::isfinite(H))
        return;
    // A rack of any height (a file may give any) gets at most kMaxBands bands: a taller one
    // gets taller bands rather than a part count without bound.
    const double band = std::max(CRackLayout::kBandHeight, H / CRackLayout::kMaxBands);
    double y = 0.0;
    for (int i = 0; i < CRackLayout::kMaxBands; ++i)
    {
        // At H = 40 the band height is 40 / 64 = 0.625 rather than 0.3048.
        double b = band;
        // The band that would pass the top is cut to fit, and the last permitted one takes all
        // that is left, so rounding cannot leave an uncovered strip.
        if (y + b > H || i == CRackLayout::kMaxBands - 1)
            b = H - y;
        // A remainder of less than 1 cm gets no parts, which avoids sliver-thin flow sources.
        if (b < kTopSnap || H - y <= kTopSnap)
            break;
        ++k;
        // Links each outlet to the inlet of its own band only, so air leaves at the height where
        // it entered.
        m_inlets.RemoveAll();
        AddInlet(k, {0.0, y, 0.0}, {W, b, 0.0}, -m_flow * W * b / m_from, -1, 0);
        AddOutlet(k, {W, y, -D}, {W, b, 0.0}, W * m_flow * b / m_to, 1, 2, m_inlets);
        y += b;
    }
}

// Gives one flow source to each configured face not served yet. Bits are visited in ascending
// order, which puts the intake faces before the outlet faces, so m_inlets is filled by the time an
// outlet links to it.
void CRackBuild::WholeFaces()
{
    if (m_layout.TurnedOff)
        return;
    // The bits below the start are passed over: per-server inlets begin the walk at the rear
    // outlet (32), and per-entry rear outlets begin it at the top outlet (64).
    std::int32_t first = 1;
    if (m_rearOutletsMade)
        first = 64;
    else if (m_perServer)
        first = 32;
    // Front and rear belong to Bands in this configuration; only the top and bottom faces are left
    // for this loop.
    const bool banded =
        m_single &&
        (m_layout.FlowConfig & CRackLayout::kFrontToRear) == CRackLayout::kFrontToRear;
    for (std::int32_t bit = first; bit <= 128; bit <<= 1)
    {
        if (!Has(bit))
            continue;
        if (banded && (bit == 1 || bit == 2 || bit == 16 || bit == 32))
            continue;
        ++k;
        if (std::fabs(m_flow) <= FLT_MIN)
            continue;
        const bool from = bit < 16;
        // A configuration without a face on this side (older files) has no area to share the
        // flow over: that side gets no part.
        if ((from ? m_from : m_to) <= 0.0)
            continue;
        // Outlet bits are the intake bits shifted by four, so 64 (TO_TOP) becomes 4 (FROM_TOP),
        // and one switch places both kinds.
        const int face = from ? bit : bit >> 4;
        TPoint3D at;
        TPoint3D size;
        int axis = -1;
        int turns = 0;
        switch (face)
        {
        case CRackLayout::FROM_FRONT:
            at = {0.0, 0.0, 0.0};
            size = {W, H, 0.0};
            break;
        case CRackLayout::FROM_REAR:
            at = {W, 0.0, -D};
            size = {W, H, 0.0};
            axis = 1;
            turns = 2;
            break;
        case CRackLayout::FROM_TOP:
            // Only air leaving by the top goes through the duct; an intake at the top still covers
            // the full width and depth.
            if (!from && m_layout.ExhaustDuct)
            {
                at = {W - m_layout.DuctD - m_layout.DuctB, H,
                      m_layout.DuctC + m_layout.DuctA - D};
                size = {m_layout.DuctB, m_layout.DuctA, 0.0};
            }
            else
            {
                at = {0.0, H, 0.0};
                size = {W, D, 0.0};
            }
            // Three quarter turns about x make the rectangle's second side run towards the rear,
            // hence the anchor at its front edge. The bottom face uses one turn, runs towards the
            // front and is anchored at the rear.
            axis = 0;
            turns = 3;
            break;
        default:
            at = {0.0, 0.0, -D};
            size = {W, D, 0.0};
            axis = 0;
            turns = 1;
            break;
        }
        // Shares go by area: with W = 0.6, H = 2.0 and D = 1.0, intakes at front (1.2 m²) and top
        // (0.6 m²) take two thirds and one third of the flow.
        if (from)
            AddInlet(k, at, size, -m_flow * size.x * size.y / m_from, axis, turns);
        else
            AddOutlet(k, at, size, size.x * m_flow * size.y / m_to, axis, turns, m_inlets);
    }
}

void CRackBuild::ExhaustDuct()
{
    const CRackLayout& l = m_layout;
    // DuctD is measured from the right side: W = 0.6, DuctD = 0.1 and DuctB = 0.4 put the duct's
    // left wall at x = 0.1.
    const double x0 = W - l.DuctD - l.DuctB;
    struct Wall
    {
        double length;
        double x;
        double z;
        int axis;
        int turns;
    };
    // Rear, front, left and right wall. z is counted from the rear face, and D is subtracted on
    // placing. The side walls turn in opposite directions, so the left one starts at the rear edge
    // and the right one at the front edge.
    const Wall walls[4] = {{l.DuctB, x0, l.DuctC, -1, 0},
                           {l.DuctB, x0, l.DuctC + l.DuctA, -1, 0},
                           {l.DuctA, x0, l.DuctC, 1, 3},
                           {l.DuctA, W - l.DuctD, l.DuctC + l.DuctA, 1, 1}};
    for (int j = 0; j < 4; ++j)
    {
        const ObjRefHolder<CModelProps> plate = NewProps(PROPS_PLT);
        AddPart(plate.Get(), GEOM_RECT, {walls[j].length, l.DuctHeight, 0.001},
                NumberedPartName(5369, "Duct-%d", j), kDuctFlags, {walls[j].x, H, walls[j].z - D},
                walls[j].axis, walls[j].turns);
    }
    // Under a dropped ceiling the duct also needs an opening at its upper end, H + DuctHeight.
    // This depends on the room's settings, so the rack has to be rebuilt when they change.
    const CRoomSettings* room = GetRoomSettingsOf(m_document);
    if (room && room->DropCeiling)
    {
        const ObjRefHolder<CModelProps> cut = NewProps(PROPS_CUT);
        AddPart(cut.Get(), GEOM_CUTOUT_BOX, {l.DuctB, l.DuctA, 0.0},
                NumberedPartName(5369, "Duct-%d", 4), kDuctFlags,
                {x0, H + l.DuctHeight, l.DuctC - D}, 0, 1);
    }
}

void CRackBuild::Cutout()
{
    const double g = m_layout.CutoutPercentOpen * 0.01;
    const ObjRefHolder<CModelProps> porous =
        CreateLeakageResistance(g, kPorousThickness, false, m_document);
    // The cutout is a square of the given area: the default 0.064516 m² gives sides of 0.254 m. It
    // lies at the rack's bottom level and extends backwards from the rear face.
    const double s = std::sqrt(m_layout.CutoutArea);
    AddPart(porous.Get(), GEOM_RECT, {s, s, 0.0}, LoadResStringOr(5387, "Cable Cutout"), kDuctFlags,
            {0.0, 0.0, -D}, 0, 3);
}
} // namespace

// The inherited FlowRate is not what the build uses; it sums the entries' own flows. The
// whole-rack entry starts with none, so a new rack has no flow sources until a flow is entered.
CRackLayout::CRackLayout()
{
    UseOperatingPoint = true;
    ReturnTemp = 297.05;
    SupplyTemp = 287.97;
    SupplyRisePer5K = 1.37;
    ReturnTemp1 = 297.05;
    ReturnTemp2 = 295.35;
    SensibleHeat1 = 27200.0;
    SensibleHeat2 = 23500.0;
    FlowRate = 2.4777;
    Width = 0.6096;
    Height = 1.9812;
    Depth = 1.016;
    Color = 0x342F30;
    RackServer whole;
    whole.Type = RackServer::TYPE_WHOLE_RACK;
    whole.Height = 1.9812;
    Servers.Add(whole);
}

std::span<const CRackLayout::TFace> CRackLayout::GetFaces()
{
    // Static storage keeps the returned span valid after the call.
    static constexpr TFace kFaces[] = {
        {FROM_FRONT, 2, true, true},  {FROM_REAR, 2, false, true}, {FROM_TOP, 1, true, true},
        {FROM_BOTTOM, 1, false, true}, {TO_FRONT, 2, true, false}, {TO_REAR, 2, false, false},
        {TO_TOP, 1, true, false},     {TO_BOTTOM, 1, false, false},
    };
    return kFaces;
}

// Heights add up in list order: entries of 0.5 and 0.25 give tops at 0.5 and 0.75. The sums are
// not limited to the rack's Height.
std::vector<double> CRackLayout::GetEntryTops() const
{
    std::vector<double> tops;
    double top = 0.0;
    for (const RackServer& entry : Servers)
    {
        if (entry.Type == RackServer::TYPE_WHOLE_RACK)
            continue;
        top += entry.Height;
        tops.push_back(top);
    }
    return tops;
}

CObjLayout* CRackLayout::Clone() const
{
    return new CRackLayout(*this);
}

double CRackLayout::GetTotalDepth() const
{
    return RearDoor ? Depth + RearDoorThickness : Depth;
}

// The default 70 percent gives 0.3; a stored 130 percent is capped and gives 0.
double CRackLayout::GetHeatFactor() const
{
    if (!RearDoor)
        return 1.0;
    // A door cannot take more heat than the servers give off.
    return 1.0 - std::min(HeatRemoval, 100.0) * 0.01;
}

void CRackLayout::GetCheckFacts(TLayoutCheckFacts& facts) const
{
    // Starts from fresh facts, so nothing from an earlier use of the caller's object remains.
    facts = TLayoutCheckFacts();
    facts.kind = TLayoutCheckFacts::KIND_RACK;
    facts.servers.reserve(static_cast<std::size_t>(Servers.GetCount()));
    for (const RackServer& entry : Servers)
        facts.servers.push_back({entry.Type, entry.HeatLoad, entry.FlowRate});
}

// Entries are compared in order, so the same servers stacked differently count as a change. A NaN
// in any compared field makes even a copy unequal.
bool CRackLayout::IsSameAs(const CRackLayout& o) const
{
    if (!IsBaseEqual(o) || !(DuctA == o.DuctA) || !(DuctB == o.DuctB) || !(DuctC == o.DuctC) ||
        !(DuctD == o.DuctD) || !(DuctHeight == o.DuctHeight) || ExhaustDuct != o.ExhaustDuct ||
        !(MaxInletTemp == o.MaxInletTemp) || FlowConfig != o.FlowConfig ||
        RearDoor != o.RearDoor || !(HeatRemoval == o.HeatRemoval) ||
        CableCutout != o.CableCutout || !(CutoutArea == o.CutoutArea) ||
        !(CutoutPercentOpen == o.CutoutPercentOpen) ||
        !(RearDoorThickness == o.RearDoorThickness) ||
        Servers.GetCount() != o.Servers.GetCount())
        return false;
    for (int i = 0; i < Servers.GetCount(); ++i)
    {
        const RackServer& a = Servers[i];
        const RackServer& b = o.Servers[i];
        if (a.Type != b.Type || a.FlowGiven != b.FlowGiven || !(a.Height == b.Height) ||
            !(a.FlowRate == b.FlowRate) || !(a.HeatLoad == b.HeatLoad) ||
            !(a.TempRise == b.TempRise))
            return false;
    }
    return true;
}

// Loading must follow the storing order exactly. Fields added by later schemas stand at the end,
// so an older file simply stops earlier, and a field it lacks keeps the value the object already
// has.
void CRackLayout::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        SerializeBasePart(ar);
        ar << DuctA << DuctB << DuctC << DuctD << DuctHeight << MaxInletTemp << FlowConfig;
        StoreFlag(ar, RearDoor);
        ar << HeatRemoval;
        StoreFlag(ar, CableCutout);
        ar << CutoutArea << static_cast<std::int32_t>(Servers.GetCount());
        for (const RackServer& entry : Servers)
            ar << kServerVersion << entry.Type << entry.Height << entry.FlowRate
               << entry.HeatLoad << entry.FlowGiven << entry.TempRise;
        StoreFlag(ar, ExhaustDuct);
        ar << RearDoorThickness << CutoutPercentOpen;
        return;
    }
    const unsigned int schema = CheckArchiveSchema(ar, kSchema);
    SerializeBasePart(ar);
    Servers.RemoveAll();
    ar >> DuctA >> DuctB >> DuctC >> DuctD >> DuctHeight >> MaxInletTemp >> FlowConfig;
    RearDoor = LoadFlag(ar);
    ar >> HeatRemoval;
    CableCutout = LoadFlag(ar);
    std::int32_t count = 0;
    ar >> CutoutArea >> count;
    if (count < 0)
        ar.ThrowException(CArchiveException::endOfFile);
    // Checks the count against the bytes left before memory is reserved: at 28 bytes per entry, a
    // damaged count of a billion fails here instead of causing a huge allocation.
    ar.CheckRemaining(static_cast<std::uint64_t>(count), kSmallestServerBytes);
    Servers.Reserve(count);
    for (std::int32_t i = 0; i < count; ++i)
    {
        RackServer entry;
        std::int32_t first = 0;
        ar >> first;
        // The first number is either a version (10 or more) or, in the older form, the entry's
        // type itself, which the enum keeps at 0 to 3. New types must therefore stay below 10.
        if (first >= 10)
        {
            ar >> entry.Type >> entry.Height >> entry.FlowRate >> entry.HeatLoad >>
                entry.FlowGiven;
            // Version 10 has no temperature rise, so such an entry keeps kDefaultTempRise.
            if (first > 10)
                ar >> entry.TempRise;
        }
        else
        {
            entry.Type = first;
            ar >> entry.Height >> entry.FlowRate >> entry.HeatLoad;
        }
        Servers.Add(entry);
    }
    // Schema 0 stored no duct flag; there a positive duct height stands for an installed duct.
    if (schema >= 1 && schema <= kSchema)
        ExhaustDuct = LoadFlag(ar);
    else
        ExhaustDuct = DuctHeight > 0.0;
    if (schema >= 2 && schema <= kSchema)
        ar >> RearDoorThickness;
    if (schema >= 3 && schema <= kSchema)
        ar >> CutoutPercentOpen;
}

// Replaces the generated children with new ones made from the current parameters. The looks have
// to be stored before the old children go and restored once the new ones are in place.
void CRackLayout::Build(CParametricObj* owner)
{
    if (!owner)
        return;
    PaintUntexturedFaces(owner);
    // Must be read before the children are removed, or every build would count as the first.
    const bool firstBuild = owner->GetChildCount() == 0;
    if (!firstBuild)
        owner->GetChild(0)->SetName(LoadResStringOr(GetEquipmentTypeNameId(EQUIPMENT_RACK), "Rack"));
    CVisualPropsStorage looks(owner);
    looks.Store();
    owner->RemoveGeneratedChildren();
    CRackBuild(*this, *owner, GetActiveSorvikDoc()).Run(firstBuild);
    owner->ModifyFlags(CCoolMdlLayout::kBuiltObjectFlags, 0);
    // Parts may reach beyond the rack's own box, such as the cutout behind the rear, so the shift
    // comes from the union of all children: a smallest z of -1.27 moves everything forward by
    // 1.27.
    TBox3D box;
    if (owner->UnionChildBoxes(0, owner->GetChildCount(), box, CTransform()))
    {
        CTransform shift;
        shift.SetTranslation(TPoint3D{-box.min.x, -box.min.y, -box.min.z});
        owner->TransformChildren(0, owner->GetChildCount(), shift);
    }
    looks.Restore(false);
}
