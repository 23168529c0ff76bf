// The cooling device's parameters: the table of built-in device models, the stored form, and
// the build of shell, body, inlets and outlets with the device kept on the floor or below the
// ceiling of the room.
#include "objects/datacenter/CCoolDeviceLayout.h"

#include "objects/datacenter/CRoomSettings.h"
#include "objects/datacenter/EquipmentBuild.h"

#include "model/ActiveDocument.h"
#include "model/IModelDocument.h"
#include "model/looks/CVisualProps.h"
#include "model/looks/CVisualPropsFaced.h"
#include "model/parametric/CParametricObj.h"
#include "model/parametric/CVisualPropsStorage.h"
#include "model/props/CModelProps.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CPackageObj.h"

#include "common/looks/ITextureLookup.h"

#include "foundation/ArchiveSchema.h"
#include "foundation/CTransform.h"

#include "platform/CArchive.h"
#include "platform/CStringTable.h"

#include <cmath>

// Keeps the fixed table of cooling device models and turns the chosen one into tree parts.
// ResetToModel copies a model's row and openings into the layout's public fields, and Build reads
// those fields rather than the table, so a size or flow changed after a reset shows at the next
// build. Build replaces the owner's generated children with a shell, a body and, unless the device
// has failed, its flow openings, and then corrects the owner's height in the room. Comparing Model
// with BuiltModel decides whether the looks of the old parts survive that rebuild.
IMPLEMENT_SERIAL(CCoolDeviceLayout, CCoolMdlLayout, VERSIONABLE_SCHEMA | 0)

namespace
{
// Set on the body and on each inlet and outlet; the shell takes kShellFlags instead.
constexpr std::uint32_t kDevicePartFlags = 0x150000;
/// A device this far past the ceiling, or this close to the floor, is moved, m.
constexpr double kDeviceLevelTolerance = 1e-5;
/// Supply data of the outlets of a device whose cooling failed: the air leaves as it came.
constexpr double kDeviceFailedCoolingTemp = 300.0;
// A supply rise of 5 degrees per 5 degrees of return is one to one. Together with equal supply and
// return temperatures of 300, a return of 310 gives a supply of 310.
constexpr double kDeviceFailedCoolingRise = 5.0;

// One row per model, indexed by Model. That index is what Serialize stores, so reordering the rows
// would turn saved devices into other models.
struct TDeviceModel
{
    double width;
    double height;
    double depth;
    double flowRate;
    // False for models 0 to 8, which are described by two measured points as well, and true from
    // model 9 on.
    bool operatingPoint;
    double supplyTemp;
    double returnTemp;
    double rise;
};

// The array has a fixed size: raising kModelCount without adding a row would leave a model of all
// zeros, while a row too many does not compile.
constexpr TDeviceModel kDeviceModels[CCoolDeviceLayout::kModelCount] = {
    {0.3, 1.991, 1.069, 0.56633693184, false, 288.75, 295.35, 3.9},
    {0.3, 1.991, 1.069, 0.56633693184, false, 289.95, 297.05, 3.9},
    {0.3, 1.991, 1.069, 1.36864758528, false, 296.35, 302.55, 2.08},
    {0.6, 1.991, 1.069, 3.25643735808, false, 294.85, 302.55, 2.18},
    {0.3, 1.991, 1.069, 1.08075964493, false, 290.53, 297.05, 3.92},
    {0.3, 1.991, 1.069, 1.08075964493, false, 290.8, 297.05, 3.99},
    {0.3, 1.991, 1.069, 1.08075964493, false, 290.53, 297.05, 3.92},
    {0.3, 1.991, 1.069, 1.08075964493, false, 290.8, 297.05, 3.99},
    {0.6, 1.991, 1.069, 2.17095823872, false, 288.78, 297.05, 1.97},
    {0.3, 1.991, 1.069, 0.99108963072, true, 293.95, 309.816666667, 1.6},
    {0.3, 1.991, 1.069, 1.179868608, true, 294.388888889, 309.816666667, 1.1},
    {0.3, 1.991, 1.069, 1.55742656256, true, 295.472222222, 309.816666667, 1.8},
    {0.3, 1.991, 1.069, 1.8877897728, true, 296.666666667, 309.816666667, 1.6},
    {0.6096, 0.355, 1.016, 0.393132220186, true, 292.344444444, 309.816666667, 1.4},
    {0.6096, 0.355, 1.016, 0.4719474432, true, 292.283333333, 309.816666667, 1.05},
    {0.6096, 0.5715, 1.8288, 1.0618817472, true, 293.15, 306.483333333, 1.8},
    {0.6096, 0.5715, 1.8288, 1.27425809664, true, 295.311111111, 306.483333333, 2.9},
    {0.6096, 0.5715, 1.8288, 1.0618817472, true, 292.688888889, 306.483333333, 1.6},
    {0.6096, 0.5715, 1.8288, 1.27425809664, true, 293.494444444, 306.483333333, 1.5},
};

/// The two measured points of the models that give them (0 to 8).
struct TTwoPoints
{
    // Each return temperature belongs to the sensible heat of the same number. The points are not
    // sorted: model 1 gives the warmer one first, 4650 at 297.05 and then 4230 at 295.35.
    double returnTemp1;
    double returnTemp2;
    double sensibleHeat1;
    double sensibleHeat2;
};
// Unsized on purpose of the lookup: ResetToModel takes the number of entries as the limit for
// models with two points, so entries must start at model 0 and leave no gap.
constexpr TTwoPoints kDeviceTwoPoints[] = {
    {295.35, 297.05, 4530, 4740},   {297.05, 295.35, 4650, 4230}, {302.55, 305.35, 10200, 12900},
    {302.55, 305.35, 30300, 37200}, {297.05, 299.85, 8520, 9360}, {297.05, 299.85, 8160, 8970},
    {297.05, 299.85, 8520, 9120},   {297.05, 299.85, 8160, 8850}, {297.05, 299.85, 21700, 26900},
};

/// The family's texture and the face (axis, side) it lies on.
void FamilyTexture(CCoolDeviceLayout::EFamily family, CString& path, int& axis, int& side)
{
    switch (family)
    {
    case CCoolDeviceLayout::FAMILY_CHAMFERED:
        path = LoadResStringOr(5407, "Standard/DC Components/XDV fan");
        axis = 2;
        side = 1;
        break;
    case CCoolDeviceLayout::FAMILY_NECK:
        path = LoadResStringOr(5408, "Standard/DC Components/XDO fan");
        axis = 1;
        side = 0;
        break;
    default:
        path = LoadResStringOr(5409, "Standard/DC Components/InRow 1");
        axis = 2;
        side = 1;
        break;
    }
}

/// Keeps a box-family device on the floor when it pokes through the room's top, and hangs a
/// device of the other families below the ceiling when it stands on the floor or pokes
/// through the ceiling.
void CorrectHeight(const CCoolDeviceLayout& layout, CParametricObj& owner, IModelDocument* document)
{
    const CRoomSettings* room = GetRoomSettingsOf(document);
    const auto* root =
        document ? dynamic_cast<const CPackageObj*>(document->GetModelRoot()) : nullptr;
    double y = 0.0;
    if (!room || !root || !GetHeightInRoot(owner, *root, y))
        return;
    // Y is the full height of the room, f the floor level and c the ceiling level, all measured in
    // the root. With a raised floor of 0.6 and a drop ceiling 2.7 above it, f is 0.6 and c is 3.3;
    // without either, f is 0 and c is Y.
    const double Y = root->GetSize().y;
    const double f = room->RaisedFloor ? room->FloorHeight : 0.0;
    const double c = room->DropCeiling ? f + room->CeilingHeight : Y;
    double target = y;
    if (layout.GetFamily() == CCoolDeviceLayout::FAMILY_BOX)
    {
        // Measured against the full room height, not the drop ceiling. In a room 3 high, a box of
        // 1.991 at y = 1.2 would end at 3.191, so it goes down to f; at y = 0.5 it ends at 2.491
        // and stays.
        if (y + layout.Height - Y > kDeviceLevelTolerance)
            target = f;
    }
    else if (std::fabs(f - y) <= kDeviceLevelTolerance ||
             y + layout.Height - c > kDeviceLevelTolerance)
        target = c - layout.Height;
    // The exact comparison is enough, because target is still a plain copy of y when no rule
    // applied.
    if (target != y)
        MoveAlongRootY(owner, *root, target - y);
}
} // namespace

// The colour and the thermostat temperature are set here because ResetToModel does not touch them.
// Model is already 0 from its initialiser, so the reset fills in the size, flow and openings of
// that model.
CCoolDeviceLayout::CCoolDeviceLayout()
{
    Color = 0x615D51;
    ConstantSupplyTemp = 285.75;
    ThermostatTemp = 297.05;
    ResetToModel();
}

CCoolDeviceLayout::CCoolDeviceLayout(const CCoolDeviceLayout& other)
    : CCoolMdlLayout(other), Model(other.Model), BuiltModel(other.BuiltModel), Inlets(other.Inlets),
      Outlets(other.Outlets), Status(other.Status)
{
}

CObjLayout* CCoolDeviceLayout::Clone() const
{
    return new CCoolDeviceLayout(*this);
}

CCoolDeviceLayout::EFamily CCoolDeviceLayout::GetFamily(int model)
{
    // These ranges must agree with the opening cases in ResetToModel and with the table rows; a
    // model added at the end of the table would fall into the neck family.
    if (model == 13 || model == 14)
        return FAMILY_CHAMFERED;
    if (model >= 15 && model < kModelCount)
        return FAMILY_NECK;
    return FAMILY_BOX;
}

bool CCoolDeviceLayout::IsSameAs(const CCoolDeviceLayout& other) const
{
    return IsBaseEqual(other) && Model == other.Model && Status == other.Status &&
           IsSameOpeningList(Inlets, other.Inlets) && IsSameOpeningList(Outlets, other.Outlets);
}

void CCoolDeviceLayout::ResetToModel()
{
    // Leaves each field as it was, openings included, so a loaded device with an unknown model
    // keeps its stored values.
    if (Model < 0 || Model >= kModelCount)
        return;
    const TDeviceModel& m = kDeviceModels[Model];
    Width = m.width;
    Height = m.height;
    Depth = m.depth;
    FlowRate = m.flowRate;
    ConstantSupply = false;
    ConstantSupplyTemp = m.supplyTemp;
    SupplyTemp = m.supplyTemp;
    UseOperatingPoint = m.operatingPoint;
    ReturnTemp = m.returnTemp;
    SupplyRisePer5K = m.rise;
    // Models 9 and up have no entry here and keep whatever the four fields held before. The supply
    // report does not read them while UseOperatingPoint is set.
    if (Model < static_cast<int>(std::size(kDeviceTwoPoints)))
    {
        const TTwoPoints& p = kDeviceTwoPoints[Model];
        ReturnTemp1 = p.returnTemp1;
        ReturnTemp2 = p.returnTemp2;
        SensibleHeat1 = p.sensibleHeat1;
        SensibleHeat2 = p.sensibleHeat2;
    }
    // Without emptying the lists a second reset would add to the old openings, and Build, which
    // divides the flow by their count, would spread it over too many.
    Inlets.RemoveAll();
    Outlets.RemoveAll();
    const double W = Width;
    const double H = Height;
    const double D = Depth;
    constexpr int in = CFlow::KIND_INLET;
    constexpr int out = CFlow::KIND_OUTLET;
    constexpr int rear = CFlow::SIDE_REAR;
    constexpr int front = CFlow::SIDE_FRONT;
    switch (Model)
    {
    case 0:
    case 1:
        Inlets.Add(CFlow(in, rear, 0.0, 0.0, 0.3, 1.0));
        Outlets.Add(CFlow(out, front, 0.0, 0.0, 0.3, 1.0));
        break;
    case 4:
    case 5:
    case 6:
    case 7:
        // The opening starts at a quarter of the height and covers the other three quarters: for H
        // = 1.991, from 0.49775 over 1.49325.
        Inlets.Add(CFlow(in, rear, 0.0, 0.25 * H, 0.3, 0.75 * H));
        Outlets.Add(CFlow(out, front, 0.0, 0.25 * H, 0.3, 0.75 * H));
        break;
    case 8:
        // Same idea with thirds: the opening starts at H / 3 and covers the remaining two thirds
        // across the full width of 0.6.
        Inlets.Add(CFlow(in, rear, 0.0, H / 3.0, 0.6, 2.0 * H / 3.0));
        Outlets.Add(CFlow(out, front, 0.0, H / 3.0, 0.6, 2.0 * H / 3.0));
        break;
    case 13:
    case 14:
        Inlets.Add(CFlow(in, rear, 0.0, 0.0, W, H, 0.0));
        Outlets.Add(CFlow(out, front, 0.0, 0.0, W, H, -0.5));
        break;
    case 15:
    case 16:
    case 17:
    case 18:
        // Air enters through both large faces and leaves through one slot centred in the depth:
        // for D = 1.8288 it starts at 0.64008 and is 0.54864 long, leaving 0.35 of the depth on
        // either side.
        Inlets.Add(CFlow(in, rear, 0.0, 0.0, W, H, -0.5));
        Inlets.Add(CFlow(in, front, 0.0, 0.0, W, H, -0.5));
        Outlets.Add(CFlow(out, CFlow::SIDE_BOTTOM, 0.0, 0.35 * D, W, 0.3 * D));
        break;
    default:
        // 2, 3 and 9 to 12: through the whole rear and front faces.
        Inlets.Add(CFlow(in, rear, 0.0, 0.0, W, H));
        Outlets.Add(CFlow(out, front, 0.0, 0.0, W, H));
        break;
    }
}

// Both branches must keep the same order of fields. The constructor has already put the openings
// of model 0 in the lists, so loading empties them first.
void CCoolDeviceLayout::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        SerializeBasePart(ar);
        ar << Model << Status << Inlets << Outlets;
        return;
    }
    CheckArchiveSchema(ar, 0);
    SerializeBasePart(ar);
    Inlets.RemoveAll();
    Outlets.RemoveAll();
    ar >> Model;
    // BuiltModel is not stored. Setting it equal to the loaded model makes the next build treat
    // the loaded parts as matching and keep their looks.
    BuiltModel = Model;
    ar >> Status >> Inlets >> Outlets;
}

void CCoolDeviceLayout::Build(CParametricObj* owner)
{
    if (!owner)
        return;
    PaintUntexturedFaces(owner);
    const CString typeName = LoadResStringOr(5350, "Cooling Device");
    // Has to be worked out before the old children are removed and before BuiltModel is updated,
    // since it depends on both.
    const bool keepLooks = owner->GetChildCount() > 0 && Model == BuiltModel;
    if (owner->GetChildCount() > 0)
        owner->GetChild(0)->SetName(typeName);
    CVisualPropsStorage looks(owner);
    // The looks are read from the old parts, so this must come before RemoveGeneratedChildren.
    if (keepLooks)
        looks.Store();
    owner->RemoveGeneratedChildren();
    IModelDocument* const document = GetActiveSorvikDoc();
    const TPoint3D size{Width, Height, Depth};

    const ObjRefHolder<CModelProps> empty(CreateModelProps(PROPS_NUL));
    const ObjRefHolder<CCompObj> shell =
        CreateComponentWithProps(empty.Get(), CCoolMdlLayout::kShellGeometry, false);
    shell->SetSize(size);
    shell->SetName(typeName);
    shell->SetLabel(owner->GetLabel());
    // Default colours and the family picture are applied only to fresh parts; otherwise the stored
    // looks are put back at the end.
    if (!keepLooks)
    {
        BuiltModel = Model;
        if (auto* look = dynamic_cast<CVisualPropsFaced*>(shell->GetVisualProps()))
        {
            for (int axis = 0; axis < 3; ++axis)
                for (int side = 0; side < 2; ++side)
                    look->SetFaceColor(axis, side, Color);
            CString path;
            int axis = 2;
            int side = 1;
            FamilyTexture(GetFamily(), path, axis, side);
            // Without the picture the face stays textured with none, in the device's colour.
            look->SetFaceTexture(axis, side, TRegistry<ITextureLookup>::Get().FindTexture(path), 0);
        }
    }
    shell->ModifyFlags(CCoolMdlLayout::kShellFlags, 0);
    // The shell is added ahead of the body and the openings, in line with the renaming of child 0
    // at the start of a rebuild.
    owner->AddGeneratedChild(shell.Get());

    ObjRefHolder<CModelProps> solid(CreateModelProps(PROPS_SBL));
    if (solid && document)
        solid->ApplyDocumentSettings(document);
    const ObjRefHolder<CCompObj> body = CreateComponentWithProps(solid.Get(), GEOM_BOX, false);
    body->SetSize(size);
    body->SetName(LoadResStringOr(5324, "Device Body"));
    body->SetLabel(owner->GetLabel());
    if (body->GetVisualProps())
        body->GetVisualProps()->SetColor(Color);
    body->ModifyFlags(kDevicePartFlags, 0);
    owner->AddGeneratedChild(body.Get());

    // Inlets are built before outlets because each outlet is given the ids of all the inlets.
    if (Status != STATUS_FAILED)
    {
        // The flow is shared equally, negative for inlets and positive for outlets, so the totals
        // cancel. Model 15 moves 1.0618817472: each of its two inlets gets -0.5309408736 and its
        // single outlet the whole amount. An empty list skips its loop, so there is no division by
        // zero.
        const double F = FlowRate;
        const int N = Inlets.GetCount();
        const int M = Outlets.GetCount();
        Array<GUID> inletIds;
        for (int i = 0; i < N; ++i)
        {
            GUID id{};
            CreateOpening(id, document, owner, Inlets[i], size,
                          NumberedPartName(5304, "Inlet-%d", i), -F / N, {}, kDevicePartFlags,
                          Inlets[i].Angle);
            inletIds.Add(id);
        }
        TSupplyData supply;
        if (Status == STATUS_COOLING_FAILED)
        {
            supply.supplyTemp = kDeviceFailedCoolingTemp;
            supply.returnTemp = kDeviceFailedCoolingTemp;
            supply.risePer5K = kDeviceFailedCoolingRise;
        }
        else
            supply = GetSupplyData(owner->GetName());
        for (int j = 0; j < M; ++j)
        {
            GUID id{};
            CreateOpening(id, document, owner, Outlets[j], size,
                          NumberedPartName(5305, "Outlet-%d", j), F / M, inletIds, kDevicePartFlags,
                          Outlets[j].Angle, supply);
        }
    }
    owner->ModifyFlags(CCoolMdlLayout::kBuiltObjectFlags, 0);
    // Must wait until the new parts exist, as they are what receives the stored looks.
    if (keepLooks)
        looks.Restore(false);
    CorrectHeight(*this, *owner, document);
}
