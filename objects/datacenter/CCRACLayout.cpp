// The CRAC unit's parameters, stored forms and build: shell and body, inlets drawing the flow
// and outlets supplying it with the unit's thermal model, the return duct up to the drop
// ceiling and the turning vanes in the raised floor.
#include "objects/datacenter/CCRACLayout.h"

#include "objects/datacenter/CRoomSettings.h"
#include "objects/datacenter/EquipmentBuild.h"

#include "model/ActiveDocument.h"
#include "model/IModelDocument.h"
#include "model/looks/CVisualProps.h"
#include "model/looks/CVisualPropsFaced.h"
#include "model/parametric/CParametricObj.h"
#include "model/parametric/CVisualPropsStorage.h"
#include "model/props/CModelProps.h"
#include "model/props/CProps_NUL.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/NodeFlags.h"

#include "common/looks/ITextureLookup.h"

#include "foundation/ArchiveSchema.h"
#include "foundation/CTransform.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"
#include "platform/CStringTable.h"

#include <algorithm>

// Holds a cooling unit's parameters, reads and writes them in two stored forms, and turns them
// into child parts of the owning object. Build replaces the generated children: it stores their
// looks, removes them, lets a short-lived CCRACBuild make the new ones, and restores the looks.
// Within a build the order matters, because the outlets need the inlets' ids, the supply power
// goes to the shell made first, and the duct walls need the height computed just before them. The
// room settings come from the active document and may be missing, which leaves out the vanes and
// the duct to the ceiling.
IMPLEMENT_SERIAL(CCRACLayout, CCoolMdlLayout, VERSIONABLE_SCHEMA | CCRACLayout::kSchema)

namespace
{

constexpr std::uint32_t kCracBodyFlags = 0x110000;
constexpr std::uint32_t kCracPartFlags = 0x250000;
constexpr double kCracWallThickness = 0.001;
/// An oldest-form inlet record: four doubles.
constexpr std::uint64_t kCracLegacyInletBytes = 4 * 8;

/// What a build works on: the unit's measures and the parts made so far.
class CCRACBuild
{
public:
    CCRACBuild(CCRACLayout& layout, CParametricObj& owner, IModelDocument* document)
        : m_layout(layout), m_owner(owner), m_document(document),
          m_room(GetRoomSettingsOf(document))
    {
    }

    void Run(bool firstBuild);

private:
    // Props for a part that takes the document's settings; the shell's own props are created
    // directly and skip that step.
    ObjRefHolder<CModelProps> NewProps(int code) const
    {
        ObjRefHolder<CModelProps> props(CreateModelProps(code));
        if (props && m_document)
            props->ApplyDocumentSettings(m_document);
        return props;
    }

    /// A part of the unit's colour, placed at `at` and turned by quarter turns about `axis`.
    CCompObj* AddPart(CModelProps* props, int geometry, const TPoint3D& size, const CString& name,
                      std::uint32_t flags, const TPoint3D& at, int axis, int turns)
    {
        // The local holder lets go on return, so the pointer handed back stays good only because
        // the owner keeps the child.
        const ObjRefHolder<CCompObj> part = CreateComponentWithProps(props, geometry, false);
        part->SetSize(size);
        part->SetName(name);
        CTransform placement;
        placement.SetTranslation(at);
        // An axis of -1 means the part is placed without a turn.
        if (axis != -1)
            placement.RotateQuarterTurns(axis, turns);
        part->SetTransform(placement);
        part->ModifyFlags(flags, 0);
        if (part->GetVisualProps())
            part->GetVisualProps()->SetColor(m_layout.Color);
        m_owner.AddGeneratedChild(part.Get());
        return part.Get();
    }

    void AddShellAndBody(bool firstBuild);
    void AddOpenings();
    void ComputeDuctHeight();
    void AddDuct();
    void AddVanes();

    CCRACLayout& m_layout;
    CParametricObj& m_owner;
    IModelDocument* m_document;
    const CRoomSettings* m_room;
    // Not owned: it points into the shell's props, is set by AddShellAndBody and read by
    // AddOpenings, and stays null if the cast fails.
    CProps_NUL* m_shellProps = nullptr;
};

void CCRACBuild::Run(bool firstBuild)
{
    AddShellAndBody(firstBuild);
    if (!m_layout.TurnedOff)
        AddOpenings();
    // Runs for a unit that is off too, so its duct stays in place. Without DuctToCeiling the
    // stored height is left as it is, and a value above zero still builds walls.
    ComputeDuctHeight();
    if (m_layout.DuctHeight > 0.0)
        AddDuct();
    if (m_room && m_room->FloorHeight > 0.0 && m_layout.TurningVanes)
        AddVanes();
}

void CCRACBuild::AddShellAndBody(bool firstBuild)
{
    const CCRACLayout& l = m_layout;
    // The box has its width along x, its height along y and its depth along z; the parts below are
    // placed in these axes.
    const TPoint3D size{l.Width, l.Height, l.Depth};
    const ObjRefHolder<CModelProps> empty(CreateModelProps(PROPS_NUL));
    m_shellProps = dynamic_cast<CProps_NUL*>(empty.Get());
    const ObjRefHolder<CCompObj> shell =
        CreateComponentWithProps(empty.Get(), CCoolMdlLayout::kShellGeometry, false);
    shell->SetSize(size);
    shell->SetName(LoadResStringOr(5349, "CRAC"));
    shell->SetLabel(m_owner.GetLabel());
    // Only the first build paints the faces. On a rebuild the looks come back through the store
    // and restore in Build.
    if (auto* look = dynamic_cast<CVisualPropsFaced*>(shell->GetVisualProps()); look && firstBuild)
    {
        for (int axis = 0; axis < 3; ++axis)
            for (int side = 0; side < 2; ++side)
                look->SetFaceColor(axis, side, l.Color);
        // The front shows the unit's picture when the textures library has it.
        const CString picture = LoadResStringOr(5406, "Standard/DC Components/CRAC 1");
        if (ITexture* texture = TRegistry<ITextureLookup>::Get().FindTexture(picture))
            look->SetFaceTexture(2, 1, texture, 0);
    }
    shell->ModifyFlags(CCoolMdlLayout::kShellFlags, 0);
    m_owner.AddGeneratedChild(shell.Get());

    const ObjRefHolder<CModelProps> solid = NewProps(PROPS_SBL);
    CCompObj* body = AddPart(solid.Get(), GEOM_BOX, size, LoadResStringOr(5301, "Device Body"),
                             kCracBodyFlags, TPoint3D(), -1, 0);
    // AddPart sets no label, so the body gets the owner's here, as the shell did above.
    body->SetLabel(m_owner.GetLabel());
}

void CCRACBuild::AddOpenings()
{
    const CCRACLayout& l = m_layout;
    const TPoint3D box{l.Width, l.Height, l.Depth};
    const double F = l.FlowRate;
    const int N = l.Inlets.GetCount();
    const int M = l.Outlets.GetCount();
    Array<GUID> inlets;
    for (int i = 0; i < N; ++i)
    {
        GUID id{};
        // Inlets take air out of the room, hence the minus sign, and share the flow equally:
        // 3.30361 over two inlets gives -1.651805 each. With no inlets the loop does not run, so
        // nothing is divided by zero.
        CCoolMdlLayout::CreateOpening(id, m_document, &m_owner, l.Inlets[i], box,
                                      NumberedPartName(5304, "Inlet-%d", i), -F / N, {},
                                      kCracPartFlags, l.Inlets[i].Angle);
        // The ids are collected because each outlet is created with the whole list of inlets,
        // which must therefore exist first.
        inlets.Add(id);
    }
    const TSupplyData supply = l.GetSupplyData(m_owner.GetName());
    // With a variable supply the shell carries the power from the supply data; otherwise its power
    // is left untouched.
    if (supply.variable && m_shellProps)
        m_shellProps->SetPower(supply.shellPower);
    for (int j = 0; j < M; ++j)
    {
        GUID id{};
        CCoolMdlLayout::CreateOpening(id, m_document, &m_owner, l.Outlets[j], box,
                                      NumberedPartName(5305, "Outlet-%d", j), F / M, inlets,
                                      kCracPartFlags, l.Alpha, supply);
    }
}

void CCRACBuild::ComputeDuctHeight()
{
    CCRACLayout& l = m_layout;
    if (!l.DuctToCeiling)
        return;
    // Without a drop ceiling there is nothing to reach, so the height becomes zero and Run builds
    // no walls.
    if (!m_room || !m_room->DropCeiling)
    {
        l.DuctHeight = 0.0;
        return;
    }
    const CNodeObj* root = m_document ? m_document->GetModelRoot() : nullptr;
    double y = 0.0;
    // The gap from the unit's top to the ceiling, both measured in the model root. With a ceiling
    // of 3.0 over a raised floor of 0.5 and a unit standing at y = 0.5 with height 1.93, it is 3.5
    // - 2.43 = 1.07. A unit taller than the room gives a negative height, and Run then adds no
    // duct.
    if (root && GetHeightInRoot(m_owner, *root, y))
        l.DuctHeight = (m_room->CeilingHeight + m_room->FloorHeight) - (y + l.Height);
    else
        l.DuctHeight = m_room->CeilingHeight - l.Height;
}

void CCRACBuild::AddDuct()
{
    const CCRACLayout& l = m_layout;
    struct Wall
    {
        double length;
        double x;
        double z;
        int axis;
        int turns;
    };
    // The walls stand on the four edges of the unit's top. The two side walls start at opposite
    // corners and turn opposite ways, three quarter turns and one, so both run along the depth and
    // close the rectangle.
    const Wall walls[4] = {{l.Width, 0.0, 0.0, 0, 0},
                           {l.Width, 0.0, l.Depth, 0, 0},
                           {l.Depth, 0.0, 0.0, 1, 3},
                           {l.Depth, l.Width, l.Depth, 1, 1}};
    for (int k = 0; k < 4; ++k)
    {
        const ObjRefHolder<CModelProps> plate = NewProps(PROPS_PLT);
        AddPart(plate.Get(), GEOM_RECT, {walls[k].length, l.DuctHeight, kCracWallThickness},
                NumberedPartName(5369, "Duct-%d", k), kCracPartFlags,
                {walls[k].x, l.Height, walls[k].z}, walls[k].axis, walls[k].turns);
    }
    // Opens the ceiling where the duct ends: a rectangle of the unit's width and depth, laid flat
    // by a quarter turn about x. With a duct of 1.07 on a unit of 1.93 it lies 3.0 above the
    // unit's base. It is numbered 4, after walls 0 to 3.
    if (m_room && m_room->DropCeiling)
    {
        const ObjRefHolder<CModelProps> cut = NewProps(PROPS_CUT);
        AddPart(cut.Get(), GEOM_CUTOUT_BOX, {l.Width, l.Depth, 0.0},
                NumberedPartName(5369, "Duct-%d", 4), kCracPartFlags,
                {0.0, l.DuctHeight + l.Height, 0.0}, 0, 1);
    }
}

void CCRACBuild::AddVanes()
{
    const CCRACLayout& l = m_layout;
    // The room is used unchecked: Run calls this only with a room whose raised floor is higher
    // than zero.
    const double h = m_room->FloorHeight;
    struct Vane
    {
        double length;
        double x;
        double z;
        int axis;
        int turns;
    };
    // Three plates, at the rear and on both sides. There is none at z = Depth, so the air under
    // the floor can leave towards the front.
    const Vane vanes[3] = {
        {l.Width, 0.0, 0.0, 0, 0}, {l.Depth, 0.0, 0.0, 1, 3}, {l.Depth, l.Width, l.Depth, 1, 1}};
    for (int k = 0; k < 3; ++k)
    {
        const ObjRefHolder<CModelProps> plate = NewProps(PROPS_PLT);
        // Placed at -h, the vanes fill the space under the raised floor: for a floor of 0.5 they
        // reach from 0.5 below the unit's base up to it.
        AddPart(plate.Get(), GEOM_RECT, {vanes[k].length, h, kCracWallThickness},
                NumberedPartName(5370, "Turning Vane-%d", k), kCracPartFlags,
                {vanes[k].x, -h, vanes[k].z}, vanes[k].axis, vanes[k].turns);
    }
}
} // namespace

CCRACLayout::CCRACLayout()
{
    Width = 1.685;
    Height = 1.93;
    Depth = 0.873;
    UseOperatingPoint = true;
    ReturnTemp = 297.0388889;
    SupplyTemp = 287.85;
    SupplyRisePer5K = 3.3;
    ReturnTemp1 = 297.0388889;
    ReturnTemp2 = 295.35;
    SensibleHeat1 = 36682.8;
    SensibleHeat2 = 34660.1;
    FlowRate = 3.30361;
    ConstantSupplyTemp = 287.85;
    ThermostatTemp = 297.0388889;
    Color = 0x342F30;
    const auto* room = GetRoomSettingsOf(GetActiveSorvikDoc());
    // Without an active document or room settings the new unit has no duct.
    DuctToCeiling = room && room->ReturnDucts;
    // The offset d runs along the width, so the two openings of width 0.4 cover 0.3 to 0.7 and
    // 1.112 to 1.512 of the 1.685 wide unit and do not overlap.
    for (const double d : {0.3, 1.112})
    {
        Inlets.Add(CFlow(CFlow::KIND_INLET, CFlow::SIDE_TOP, d, 0.061, 0.4, 0.334));
        Outlets.Add(CFlow(CFlow::KIND_OUTLET, CFlow::SIDE_BOTTOM, d, 0.061, 0.4, 0.334));
    }
}

// Fields are copied by name, so a new one must be added here as well as in IsSameAs and Serialize,
// or clones fall back to its default.
CCRACLayout::CCRACLayout(const CCRACLayout& other)
    : CCoolMdlLayout(other), TurningVanes(other.TurningVanes), Alpha(other.Alpha),
      DuctHeight(other.DuctHeight), DuctToCeiling(other.DuctToCeiling), Inlets(other.Inlets),
      Outlets(other.Outlets)
{
}

void CCRACLayout::GetCheckFacts(TLayoutCheckFacts& facts) const
{
    facts = TLayoutCheckFacts();
    facts.kind = TLayoutCheckFacts::KIND_CRAC;
}

CObjLayout* CCRACLayout::Clone() const
{
    return new CCRACLayout(*this);
}

bool CCRACLayout::IsSameAs(const CCRACLayout& o) const
{
    if (!IsBaseEqual(o) || !(DuctHeight == o.DuctHeight) || TurningVanes != o.TurningVanes ||
        !(Alpha == o.Alpha) || DuctToCeiling != o.DuctToCeiling)
        return false;
    return IsSameOpeningList(Inlets, o.Inlets) && IsSameOpeningList(Outlets, o.Outlets);
}

void CCRACLayout::Serialize(CArchive& ar)
{
    // Storing writes the current form only; the order of the fields must match the loading branch
    // for schema 1.
    if (ar.IsStoring())
    {
        SerializeBasePart(ar);
        ar << DuctHeight;
        StoreFlag(ar, TurningVanes);
        ar << Alpha;
        StoreFlag(ar, DuctToCeiling);
        ar << Inlets << Outlets;
        return;
    }
    const unsigned int schema = CheckArchiveSchema(ar, kSchema);
    SerializeBasePart(ar);
    // The lists are emptied first because a new layout already holds two default openings of each
    // kind, to which the oldest form would add its own.
    LegacyInlets.RemoveAll();
    Inlets.RemoveAll();
    Outlets.RemoveAll();
    ar >> DuctHeight;
    TurningVanes = LoadFlag(ar);
    ar >> Alpha;
    // The two forms part here: the current one has the duct flag and then both lists, the oldest
    // has its inlet records first and the duct flag after them.
    if (schema != 0)
    {
        DuctToCeiling = LoadFlag(ar);
        ar >> Inlets >> Outlets;
        return;
    }
    std::int32_t count = 0;
    ar >> count;
    if (count < 0)
        ar.ThrowException(CArchiveException::endOfFile);
    // The count is checked against the rest of the archive before any memory is reserved for it:
    // at 32 bytes a record, 1000 inlets need 32000 bytes.
    ar.CheckRemaining(static_cast<std::uint64_t>(count), kCracLegacyInletBytes);
    LegacyInlets.Reserve(count);
    for (std::int32_t i = 0; i < count; ++i)
    {
        TLegacyInlet inlet;
        ar >> inlet.D >> inlet.C >> inlet.B >> inlet.A;
        LegacyInlets.Add(inlet);
    }
    DuctToCeiling = LoadFlag(ar);
    // The oldest units blew out through their whole bottom face.
    Outlets.Add(CFlow(CFlow::KIND_OUTLET, CFlow::SIDE_BOTTOM, 0.0, 0.0, Width, Depth));
    Inlets.Reserve(LegacyInlets.GetCount());
    for (const TLegacyInlet& inlet : LegacyInlets)
        Inlets.Add(CFlow(CFlow::KIND_INLET, CFlow::SIDE_TOP, inlet.D, inlet.C, inlet.B, inlet.A));
    LegacyInlets.RemoveAll();
}

void CCRACLayout::Build(CParametricObj* owner)
{
    if (!owner)
        return;
    PaintUntexturedFaces(owner);
    // Must be read before the children are removed, since an owner without children is what marks
    // a first build.
    const bool firstBuild = owner->GetChildCount() == 0;
    // The old shell gets the name the new one will have before the looks are stored, so both go by
    // the same name even if it was changed or the language differs.
    if (!firstBuild)
        owner->GetChild(0)->SetName(LoadResStringOr(5349, "CRAC"));
    CVisualPropsStorage looks(owner);
    looks.Store();
    owner->RemoveGeneratedChildren();
    IModelDocument* const document = GetActiveSorvikDoc();
    CCRACBuild(*this, *owner, document).Run(firstBuild);
    owner->ModifyFlags(CCoolMdlLayout::kBuiltObjectFlags, 0);
    looks.Restore(false);
    // The new parts of a disabled unit must be disabled too.
    if (owner->HasFlags(NODE_DISABLED) && document)
    {
        // The flag is cleared first so that the document gets an enabled node to disable, along
        // with the parts just made.
        owner->ModifyFlags(0, NODE_DISABLED);
        document->SetNodeDisabled(owner, true);
    }
}
