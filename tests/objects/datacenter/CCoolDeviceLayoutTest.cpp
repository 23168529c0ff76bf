// The cooling device: every built-in model built from the table (size, flow, openings, the
// textured face of its family), its status values and thermal model, looks kept or made anew,
// the move below the ceiling or onto the floor, the stored form, and the shell's triangles and
// edges in their order, closed and facing out.
#include "objects/datacenter/CCoolDeviceLayout.h"

#include "objects/datacenter/CCoolDevice.h"

#include "tests/objects/datacenter/EquipmentTestSupport.h"
#include "tests/objects/datacenter/RoomDocFixture.h"
#include "tests/platform/ArchiveBytes.h"

#include "grid/elements/CSolvElem.h"

#include "model/looks/CVisualProps.h"
#include "model/looks/CVisualPropsFaced.h"
#include "model/tree/CPackageObj.h"

#include "common/looks/ITexture.h"
#include "common/looks/ITextureLookup.h"

#include "foundation/ObjRefCounterImpl.h"
#include "foundation/TObjRef.h"

#include "platform/CArchive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace
{
/// A texture known by its full name.
class CDeviceTexture : public ObjRefCounterImpl<ITexture>
{
public:
    explicit CDeviceTexture(const char* name) : m_name(name) {}
    void GetFullName(CString& fullName) const override { fullName = m_name; }

private:
    CString m_name;
};

/// The textures library the builds look pictures up in.
class CDeviceTextureLibrary : public ITextureLookup
{
public:
    // The library keeps a counted reference, so a texture lives until Remove or the end of the
    // library. Adding a known name replaces its texture.
    void Add(const char* name) { m_textures[name] = TObjRef<ITexture>(new CDeviceTexture(name)); }
    void Remove(const char* name) { m_textures.erase(name); }
    // The pointer is borrowed from the library, and null stands for an unknown name. The lookup is
    // by the exact full name.
    ITexture* FindTexture(const CString& fullName) override
    {
        const auto it = m_textures.find(fullName.str());
        return it == m_textures.end() ? nullptr : it->second.Get();
    }

private:
    std::map<std::string, TObjRef<ITexture>> m_textures;
};

struct ModelRow
{
    int model;
    double w, h, d;
    double flow;
    // Whether the model starts with the operating point or with the two-point model.
    bool operatingPoint;
    int inlets;
    int outlets;
    /// The textured face (axis x 2 + side) and its picture.
    int face;
    const char* texture;
};

const char* const kInRow = "Standard/DC Components/InRow 1";
const char* const kXdv = "Standard/DC Components/XDV fan";
const char* const kXdo = "Standard/DC Components/XDO fan";

// The expected values are written out here and not read from the layout's own table, so a slip in
// that table is noticed. Face 5 is axis 2, positive side, the front; face 2 is axis 1, negative
// side, the bottom. The row's position equals its model number.
const ModelRow kRows[] = {
    {0, 0.3, 1.991, 1.069, 0.56633693184, false, 1, 1, 5, kInRow},
    {1, 0.3, 1.991, 1.069, 0.56633693184, false, 1, 1, 5, kInRow},
    {2, 0.3, 1.991, 1.069, 1.36864758528, false, 1, 1, 5, kInRow},
    {3, 0.6, 1.991, 1.069, 3.25643735808, false, 1, 1, 5, kInRow},
    {4, 0.3, 1.991, 1.069, 1.08075964493, false, 1, 1, 5, kInRow},
    {5, 0.3, 1.991, 1.069, 1.08075964493, false, 1, 1, 5, kInRow},
    {6, 0.3, 1.991, 1.069, 1.08075964493, false, 1, 1, 5, kInRow},
    {7, 0.3, 1.991, 1.069, 1.08075964493, false, 1, 1, 5, kInRow},
    {8, 0.6, 1.991, 1.069, 2.17095823872, false, 1, 1, 5, kInRow},
    {9, 0.3, 1.991, 1.069, 0.99108963072, true, 1, 1, 5, kInRow},
    {10, 0.3, 1.991, 1.069, 1.179868608, true, 1, 1, 5, kInRow},
    {11, 0.3, 1.991, 1.069, 1.55742656256, true, 1, 1, 5, kInRow},
    {12, 0.3, 1.991, 1.069, 1.8877897728, true, 1, 1, 5, kInRow},
    {13, 0.6096, 0.355, 1.016, 0.393132220186, true, 1, 1, 5, kXdv},
    {14, 0.6096, 0.355, 1.016, 0.4719474432, true, 1, 1, 5, kXdv},
    {15, 0.6096, 0.5715, 1.8288, 1.0618817472, true, 2, 1, 2, kXdo},
    {16, 0.6096, 0.5715, 1.8288, 1.27425809664, true, 2, 1, 2, kXdo},
    {17, 0.6096, 0.5715, 1.8288, 1.0618817472, true, 2, 1, 2, kXdo},
    {18, 0.6096, 0.5715, 1.8288, 1.27425809664, true, 2, 1, 2, kXdo},
};

/// The face of an opening's flat part, from its box on the device.
TBox3D OpeningBox(const CFlow& flow, const TPoint3D& size)
{
    return flow.GetFaceBox(size);
}

// Model has to be set before ResetToModel, which takes size, flow and openings from it. The status
// follows the reset, so the build sees the value passed in.
ObjRefHolder<CCoolDevice> BuildDevice(int model, int status = 0)
{
    ObjRefHolder<CCoolDevice> device(new CCoolDevice);
    CCoolDeviceLayout& l = *device->GetDeviceLayout();
    l.Model = model;
    l.ResetToModel();
    l.Status = status;
    device->Regenerate();
    return device;
}

// The shell is child 0, so the device must have been built. The result is null when the shell has
// no look of the faced kind, and callers check for that.
const CVisualPropsFaced* ShellLook(const CCoolDevice& device)
{
    return dynamic_cast<const CVisualPropsFaced*>(
        device.GetChild(0)->AsCompObj()->GetVisualProps());
}

TPoint3D Sub(const TPoint3D& a, const TPoint3D& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// For two sides of a triangle the result points along its normal by the right-hand rule, and its
// length is twice the area.
TPoint3D CrossOf(const TPoint3D& a, const TPoint3D& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

class CCoolDeviceLayoutTest : public CRoomDocFixture
{
};

/// The three pictures of the families in the textures library.
class CCoolDeviceBuildTest : public ::testing::Test
{
protected:
    CCoolDeviceBuildTest()
    {
        for (const char* name : {kInRow, kXdv, kXdo})
            textures.Add(name);
    }

    // Declared before the registration, so the library outlives it when the members are destroyed
    // in reverse order.
    CDeviceTextureLibrary textures;
    TScopedRegistration<ITextureLookup> texturesRegistration{textures};
};
} // namespace

TEST_F(CCoolDeviceBuildTest, EveryModelBuildsFromTheTable)
{
    for (const ModelRow& row : kRows)
    {
        SCOPED_TRACE(row.model);
        const ObjRefHolder<CCoolDevice> device = BuildDevice(row.model);
        const CCoolDeviceLayout& l = *device->GetDeviceLayout();
        EXPECT_EQ(TPoint3D(l.Width, l.Height, l.Depth), TPoint3D(row.w, row.h, row.d));
        EXPECT_EQ(l.FlowRate, row.flow);
        EXPECT_EQ(l.UseOperatingPoint, row.operatingPoint);
        // After a reset the two supply temperatures agree, for models with and without an
        // operating point alike.
        EXPECT_EQ(l.SupplyTemp, l.ConstantSupplyTemp);
        // The layout remembers which model it was last built for; a later build uses this to tell
        // whether the looks may stay.
        EXPECT_EQ(l.BuiltModel, row.model);
        // Models below 13 stand on the floor with mode 0, and the hanging ones use mode 2.
        EXPECT_EQ(device->GetPlacementMode(), row.model < 13 ? 0 : 2);
        ASSERT_EQ(l.Inlets.GetCount(), row.inlets);
        ASSERT_EQ(l.Outlets.GetCount(), row.outlets);

        // Parts in order: shell, body, inlets, outlets.
        std::vector<std::string> order;
        // Read from the device's own children, because the collected parts are looked up by name
        // and would not show the order.
        for (int i = 0; i < device->GetChildCount(); ++i)
            order.push_back(device->GetChild(i)->GetName().str());
        std::vector<std::string> expected = {"Cooling Device", "Device Body"};
        for (int i = 0; i < row.inlets; ++i)
            expected.push_back("Inlet-" + std::to_string(i));
        for (int j = 0; j < row.outlets; ++j)
            expected.push_back("Outlet-" + std::to_string(j));
        EXPECT_EQ(order, expected);

        const EquipmentParts parts = CollectEquipmentParts(*device);
        EXPECT_EQ(parts.at("Cooling Device").geom, 12);
        EXPECT_EQ(parts.at("Device Body").flags & 0x150000, 0x150000u);
        const TPoint3D size(row.w, row.h, row.d);
        for (int i = 0; i < row.inlets; ++i)
        {
            const TEquipmentPart& inlet = parts.at("Inlet-" + std::to_string(i));
            EXPECT_TRUE(inlet.sink);
            // The inlets share the flow equally. Model 15 has two, so each takes 1.0618817472 / 2
            // x 1.2 = 0.63712904832, while its single outlet carries the whole 1.27425809664.
            EXPECT_NEAR(inlet.massFlow, row.flow / row.inlets * 1.2, 1e-12);
            // This shows that the built part agrees with the layout's opening. Whether the opening
            // itself is in the right place is checked with plain numbers in a later test.
            ExpectBox(inlet.box, OpeningBox(l.Inlets[i], size));
        }
        const TEquipmentPart& outlet = parts.at("Outlet-0");
        EXPECT_NEAR(outlet.massFlow, row.flow * 1.2, 1e-12);
        ExpectBox(outlet.box, OpeningBox(l.Outlets[0], size));
        EXPECT_EQ(outlet.inlets.size(), static_cast<std::size_t>(row.inlets));

        // The family's picture on its face, the device's colour on the others.
        const CVisualPropsFaced* look = ShellLook(*device);
        ASSERT_NE(look, nullptr);
        // A face number splits into axis = face / 2 and side = face % 2, so exactly one of the six
        // may be textured.
        for (int face = 0; face < 6; ++face)
        {
            SCOPED_TRACE(face);
            EXPECT_EQ(look->IsFaceTextured(face / 2, face % 2), face == row.face);
            if (face != row.face)
            {
                EXPECT_EQ(look->GetFaceColor(face / 2, face % 2), 0x615D51u);
            }
        }
        // The pointer belongs to the look and is checked before its name is read.
        ITexture* texture = look->GetFaceTexture(row.face / 2, row.face % 2);
        ASSERT_NE(texture, nullptr);
        CString name;
        texture->GetFullName(name);
        EXPECT_EQ(name, row.texture);
    }
}

TEST_F(CCoolDeviceBuildTest, AMissingPictureLeavesTheFaceTexturedInTheColour)
{
    // The picture is taken away before the build, which must carry on without it.
    textures.Remove(kXdo);
    const ObjRefHolder<CCoolDevice> device = BuildDevice(16);
    const CVisualPropsFaced* look = ShellLook(*device);
    ASSERT_NE(look, nullptr);
    // Axis 1, side 0 is the bottom, the face this family puts its picture on. It stays in texture
    // mode although there is no texture to show.
    EXPECT_TRUE(look->IsFaceTextured(1, 0));
    EXPECT_EQ(look->GetFaceTexture(1, 0), nullptr);
    // A new colour reaches the plain faces only; the bottom keeps its texture mode.
    device->GetDeviceLayout()->Color = 0x0000FF;
    device->Regenerate();
    EXPECT_TRUE(ShellLook(*device)->IsFaceTextured(1, 0));
    // The top is one of the plain faces, so it follows the layout's new colour.
    EXPECT_EQ(ShellLook(*device)->GetFaceColor(1, 1), 0x0000FFu);
}

TEST(CCoolDeviceBuild, OpeningsOfTheFamiliesLieOnTheirFaces)
{
    // Model 4: on the upper three quarters of the rear and front faces.
    ObjRefHolder<CCoolDevice> device = BuildDevice(4);
    EquipmentParts parts = CollectEquipmentParts(*device);
    // The lower quarter of the face stays closed: 1.991 / 4 = 0.49775. The inlet lies at the rear,
    // z = 0, and the outlet at the front, z = 1.069.
    ExpectBox(parts.at("Inlet-0").box, Box(0, 0.49775, 0, 0.3, 1.991, 0));
    ExpectBox(parts.at("Outlet-0").box, Box(0, 0.49775, 1.069, 0.3, 1.991, 1.069));
    // Model 15: the outlet on the neck's bottom, fed by both inlets.
    device = BuildDevice(15);
    parts = CollectEquipmentParts(*device);
    // The neck spans 0.35 to 0.65 of the depth: 0.35 x 1.8288 = 0.64008 and 0.65 x 1.8288 =
    // 1.18872.
    ExpectBox(parts.at("Outlet-0").box, Box(0, 0, 0.64008, 0.6096, 0, 1.18872));
    EXPECT_EQ(LinkedNames(parts, parts.at("Outlet-0")),
              (std::vector<std::string>{"Inlet-0", "Inlet-1"}));
    // The second inlet takes the whole front face of the unit.
    ExpectBox(parts.at("Inlet-1").box, Box(0, 0, 1.8288, 0.6096, 0.5715, 1.8288));
    // Tilted air of the hanging families.
    EXPECT_NEAR(parts.at("Inlet-0").direction.y, std::sin(-0.5), 1e-12);
    parts = CollectEquipmentParts(*BuildDevice(13));
    // In this family the inlet draws its air in level along +z, and the outlet is the tilted one:
    // cos(-0.5) is about 0.878.
    EXPECT_EQ(parts.at("Inlet-0").direction, TPoint3D(0, 0, 1));
    EXPECT_NEAR(parts.at("Outlet-0").direction.z, std::cos(-0.5), 1e-12);
}

TEST(CCoolDeviceBuild, StatusAndThermalModelReachTheOutlets)
{
    struct Case
    {
        const char* title;
        int status;
        bool constant;
        bool thermostat;
        double supply;
        double returnTemp;
        double slope;
        double thermostatTemp;
        int parts;
    };
    // The supply temperature at the first point is its return temperature less heat / (1.2 x 1007
    // x flow). The divisor is about 684.36, so the air is cooled by 4530 / 684.36 = 6.619 K.
    const double ts = 295.35 - 4530.0 / (1.2 * 1007.0 * 0.56633693184);
    const double ts2 = 297.05 - 4740.0 / (1.2 * 1007.0 * 0.56633693184);
    // The change in supply temperature per 5 K of return temperature. The second point gives about
    // 290.124, so (288.731 - 290.124) x 5 / -1.7 = 4.097; the outlets carry a fifth of that as
    // their slope, 0.8195 per kelvin.
    const double rise = (ts - ts2) * 5.0 / (295.35 - 297.05);
    // A thermostat temperature of 0 here means that the value is not checked. The constant and the
    // failed cases have the thermostat switched on as well, to show that they ignore the two-point
    // data. With failed cooling a slope of 1 lets the supply follow the return degree for degree.
    const Case cases[] = {
        {"model 0, two points", 0, false, false, ts, 295.35, rise * 0.2, 0.0, 4},
        {"two points with thermostat", 0, false, true, ts, 295.35, rise * 0.2, 297.05, 4},
        {"constant supply", 0, true, true, 288.75, 0.0, 0.0, 0.0, 4},
        {"cooling failed: the air leaves as it came", 1, false, true, 300, 300, 1.0, 0.0, 4},
        {"cooling and fans failed: no openings", 2, false, false, 0, 0, 0, 0, 2},
    };
    // Plain numbers guard the formulas above, which would otherwise repeat a mistake made in the
    // build.
    EXPECT_NEAR(ts, 288.7306918, 1e-7);
    EXPECT_NEAR(rise * 0.2, 0.8194968, 1e-7);
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.title);
        // A new device already has the data of model 0, so no reset is needed before the build.
        ObjRefHolder<CCoolDevice> device(new CCoolDevice);
        CCoolDeviceLayout& l = *device->GetDeviceLayout();
        l.Status = test.status;
        l.ConstantSupply = test.constant;
        l.ThermostaticControl = test.thermostat;
        device->Regenerate();
        const EquipmentParts parts = CollectEquipmentParts(*device);
        ASSERT_EQ(static_cast<int>(parts.size()), test.parts);
        // With the fans failed just the shell and the body exist, and looking up an outlet would
        // throw.
        if (test.parts == 2)
            continue;
        const TEquipmentPart& outlet = parts.at("Outlet-0");
        EXPECT_NEAR(outlet.supplyTemp, test.supply, 1e-9);
        EXPECT_NEAR(outlet.returnTemp, test.returnTemp, 1e-9);
        EXPECT_NEAR(outlet.slope, test.slope, 1e-9);
        if (test.thermostatTemp > 0)
        {
            EXPECT_EQ(outlet.thermostatTemp, test.thermostatTemp);
        }
        // The inlet stays at the default temperature in every case that has one.
        EXPECT_EQ(parts.at("Inlet-0").supplyTemp, CProps_FSR::kDefaultAirTemperature);
    }
}

TEST(CCoolDeviceBuild, LooksSurviveOnlyWhileTheModelStays)
{
    // The user's picture on the shell's left face survives a rebuild of the same model.
    ObjRefHolder<CCoolDevice> device = BuildDevice(0);
    // The test holds its own reference, so the comparison by pointer below stays valid whatever
    // the look does with the picture.
    const TObjRef<ITexture> picture(new CDeviceTexture("Mine/Logo"));
    auto* look =
        dynamic_cast<CVisualPropsFaced*>(device->GetChild(0)->AsCompObj()->GetVisualProps());
    ASSERT_NE(look, nullptr);
    // Face (0, 0) is one the model leaves plain, so a picture found there can have come from the
    // user alone.
    look->SetFaceTexture(0, 0, picture.Get(), 0);
    device->Regenerate();
    // The look is fetched anew after each build, since a build may have put another one in its
    // place.
    EXPECT_EQ(ShellLook(*device)->GetFaceTexture(0, 0), picture.Get());
    // Another model of the same size makes fresh looks.
    device->GetDeviceLayout()->Model = 1;
    // Models 0 and 1 have the same size and the same family picture, so it is the change of model
    // number, not of shape, that discards the user's picture.
    device->GetDeviceLayout()->ResetToModel();
    device->Regenerate();
    EXPECT_FALSE(ShellLook(*device)->IsFaceTextured(0, 0));
    // Switching to model 13: its size and the picture on the front.
    device->GetDeviceLayout()->Model = 13;
    device->GetDeviceLayout()->ResetToModel();
    device->Regenerate();
    EXPECT_EQ(device->GetSize(), TPoint3D(0.6096, 0.355, 1.016));
    // The front carries the picture of the new family, and BuiltModel has moved on, so the next
    // build of model 13 would keep its looks.
    EXPECT_TRUE(ShellLook(*device)->IsFaceTextured(2, 1));
    EXPECT_EQ(device->GetDeviceLayout()->BuiltModel, 13);
}

TEST(CCoolDeviceBuild, ModelsOutsideTheTableChangeNothingAndBuildAsABox)
{
    // One below the first model, one past the last, which is 18, and one far outside.
    for (const int model : {-1, 19, 1000})
    {
        SCOPED_TRACE(model);
        ObjRefHolder<CCoolDevice> device(new CCoolDevice);
        CCoolDeviceLayout& l = *device->GetDeviceLayout();
        const CCoolDeviceLayout before(l);
        l.Model = model;
        l.ResetToModel();
        // The number is put back before comparing, so that IsEqual covers what the reset might
        // have touched and not the number set by the test.
        l.Model = before.Model;
        EXPECT_TRUE(l.IsEqual(before));
        EXPECT_EQ(l.Inlets.GetCount(), before.Inlets.GetCount());
        l.Model = model;
        // Size and openings are still those of the new device, so the build gives a shell, a body,
        // one inlet and one outlet on a plain box.
        device->Regenerate();
        EXPECT_EQ(device->GetPlacementMode(), 0);
        EXPECT_EQ(device->GetFacetCount(), 12);
        EXPECT_EQ(device->GetChildCount(), 4);
    }
    // A library row names the device and sets the model alone.
    ObjRefHolder<CCoolDevice> device(new CCoolDevice);
    // The row does not reset the layout: the width stays 0.3 and becomes 0.6096 when ResetToModel
    // is called.
    device->SetFromLibraryRow("XDO", 15);
    EXPECT_EQ(device->GetName(), "XDO");
    EXPECT_EQ(device->GetDeviceLayout()->Model, 15);
    EXPECT_EQ(device->GetDeviceLayout()->Width, 0.3);
}

TEST_F(CCoolDeviceLayoutTest, DevicesKeepToTheFloorOrHangBelowTheCeiling)
{
    struct Case
    {
        const char* title;
        int model;
        double roomHeight;
        double y;
        double expected;
    };
    // The hanging position is room height less unit height: 3.0 - 0.5715 = 2.4285. At 2.8 the
    // overhead unit would reach 3.3715 and at 1.0 it reaches 1.5715, so the latter stays. The
    // in-row unit at 1.0 would reach 2.991 in a room of 2.5 and goes to the floor; at 0.3 it ends
    // at 2.291 and fits.
    const Case cases[] = {
        {"an overhead unit standing on the floor hangs below the ceiling", 15, 3.0, 0.0, 2.4285},
        {"an overhead unit through the ceiling comes down", 15, 3.0, 2.8, 2.4285},
        {"an overhead unit in the room stays", 15, 3.0, 1.0, 1.0},
        {"an in-row unit through the top comes down to the floor", 0, 2.5, 1.0, 0.0},
        {"an in-row unit that fits stays", 0, 2.5, 0.3, 0.3},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.title);
        TPoint3D roomSize = doc.GetPackageRoot()->GetSize();
        // The room's plan is kept and its height alone changed, so the position in x and z stays
        // valid.
        roomSize.y = test.roomHeight;
        room->CreateFloorAndCeiling(roomSize, 0.0);
        // The expected heights follow from this value, so the test stops here if the room did not
        // take it.
        ASSERT_NEAR(doc.GetPackageRoot()->GetSize().y, test.roomHeight, 1e-12);
        auto* device = Place(new CCoolDevice, "D", TPoint3D(0.5, test.y, 0.5));
        device->GetDeviceLayout()->Model = test.model;
        device->GetDeviceLayout()->ResetToModel();
        // The move happens in the build, which by now knows the model and its size; when placed,
        // the device was still a default one.
        device->Regenerate();
        EXPECT_NEAR(HeightOf(*device), test.expected, 1e-12);
        // The correction is vertical; the device must not slide sideways.
        EXPECT_EQ(device->GetTransform().GetTranslation().x, 0.5);
        // Taken out so that the next case has the room to itself.
        interior->RemoveChild(device);
    }
}

TEST(CCoolDeviceLayoutForms, StoredDeviceKeepsItsLooksAndClonesKeepTheBuiltModel)
{
    CCoolDeviceLayout layout;
    layout.Model = 9;
    layout.ResetToModel();
    layout.Status = 1;
    // Setting and resetting a model builds nothing, so BuiltModel is still the value of a new
    // layout.
    EXPECT_EQ(layout.BuiltModel, 1);
    const Bytes bytes = StoreBytes([&](CArchive& ar) { ar.WriteObject(&layout); });
    const ObjRefHolder<CCoolDeviceLayout> back = ReadLayoutAs<CCoolDeviceLayout>(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Model, 9);
    // Reading sets BuiltModel to the stored model. Otherwise the first build after loading would
    // take the model as changed and replace the looks that came with the device.
    EXPECT_EQ(back->BuiltModel, 9);
    EXPECT_EQ(back->Status, 1);
    EXPECT_TRUE(back->IsEqual(layout));
    ASSERT_EQ(back->Outlets.GetCount(), 1);
    EXPECT_FALSE(back->Outlets[0].IsDifferent(layout.Outlets[0]));
    ObjRefHolder<CObjLayout> clone(layout.Clone());
    // A clone copies the value as it stands, 1, and does not derive it from the model, 9.
    EXPECT_EQ(dynamic_cast<CCoolDeviceLayout*>(clone.Get())->BuiltModel, 1);
}

TEST(CCoolDeviceShell, TrianglesAndEdgesOfEachFamily)
{
    struct Case
    {
        int model;
        int triangles;
        int edges;
        /// Side profile (y, z) for the enclosed volume; empty for the box.
        std::vector<std::pair<double, double>> profile;
    };
    // The edge counts are those of a prism, three per corner of the side profile: 3 x 4 = 12, 3 x
    // 5 = 15 and 3 x 12 = 36. The profiles are fractions of the unit's height and depth, so one
    // list serves all sizes of a family.
    const Case cases[] = {
        {0, 12, 12, {}},
        {13, 20, 15, {{0, 0}, {0, 0.75}, {0.7, 1}, {1, 1}, {1, 0}}},
        {15,
         44,
         36,
         {{1, 0},
          {1, 1},
          {0.7, 1},
          {0.3, 0.7},
          {0.1, 0.7},
          {0.1, 0.65},
          {0, 0.65},
          {0, 0.35},
          {0.1, 0.35},
          {0.1, 0.3},
          {0.3, 0.3},
          {0.7, 0}}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.model);
        const ObjRefHolder<CCoolDevice> device = BuildDevice(test.model);
        const TPoint3D s = device->GetSize();
        ASSERT_EQ(device->GetFacetCount(), test.triangles);
        ASSERT_EQ(device->GetEdgeCount(), test.edges);
        // Closed: the area vectors cancel, and the enclosed volume is the prism's.
        TPoint3D areaSum;
        // Each triangle adds the signed volume of the tetrahedron it forms with the origin. For a
        // closed surface facing outwards the sum is the enclosed volume; a triangle turned the
        // wrong way spoils it.
        double volume = 0.0;
        for (int i = 0; i < test.triangles; ++i)
        {
            SCOPED_TRACE(i);
            SurfaceFacet facet;
            ASSERT_TRUE(device->GetFacet(i, facet));
            EXPECT_EQ(facet.kind, 2);
            const TPoint3D a(facet.vertices[0][0], facet.vertices[0][1], facet.vertices[0][2]);
            const TPoint3D b(facet.vertices[1][0], facet.vertices[1][1], facet.vertices[1][2]);
            const TPoint3D c(facet.vertices[2][0], facet.vertices[2][1], facet.vertices[2][2]);
            const TPoint3D n(facet.normal[0], facet.normal[1], facet.normal[2]);
            // The cross product keeps its full length of twice the area. The sums need that
            // weight, and the comparison with the normal divides it out again.
            const TPoint3D twice = CrossOf(Sub(b, a), Sub(c, a));
            const double area2 =
                std::sqrt(twice.x * twice.x + twice.y * twice.y + twice.z * twice.z);
            // A triangle without area has no direction, and the divisions below would be by zero.
            ASSERT_GT(area2, 0.0);
            // Counter-clockwise about the unit normal.
            EXPECT_NEAR(twice.x / area2, n.x, 1e-12);
            EXPECT_NEAR(twice.y / area2, n.y, 1e-12);
            EXPECT_NEAR(twice.z / area2, n.z, 1e-12);
            // Over a closed surface these vectors add up to zero, so a gap or a doubled triangle
            // usually shows here.
            areaSum = TPoint3D(areaSum.x + twice.x, areaSum.y + twice.y, areaSum.z + twice.z);
            volume += (a.x * twice.x + a.y * twice.y + a.z * twice.z) / 6.0;
        }
        EXPECT_NEAR(areaSum.x, 0.0, 1e-12);
        EXPECT_NEAR(areaSum.y, 0.0, 1e-12);
        EXPECT_NEAR(areaSum.z, 0.0, 1e-12);
        // The share of the bounding box that the profile fills. The box has no profile and fills
        // it all.
        double section = 1.0;
        if (!test.profile.empty())
        {
            section = 0.0;
            const std::size_t n = test.profile.size();
            // The area by the shoelace sum, with the modulo joining the last corner to the first.
            // For model 13 the sum is -1.825, so the section is 0.9125: the full square less the
            // chamfer, 0.7 x 0.25 / 2.
            for (std::size_t k = 0; k < n; ++k)
            {
                const auto& [y0, z0] = test.profile[k];
                const auto& [y1, z1] = test.profile[(k + 1) % n];
                section += y0 * z1 - y1 * z0;
            }
            // The sign depends on which way round the corners are listed, and the lists need not
            // agree on that.
            section = std::fabs(section) / 2.0;
        }
        EXPECT_NEAR(volume, s.x * s.y * s.z * section, 1e-12);

        SurfaceEdge untouched;
        untouched.flag = 9;
        // The index one past the last edge must be refused without writing to the caller's edge.
        EXPECT_FALSE(device->GetEdge(test.edges, untouched));
        EXPECT_EQ(untouched.flag, 9);
    }
}

TEST(CCoolDeviceShell, BoxEdgesAreEachSharedByTwoTriangles)
{
    const ObjRefHolder<CCoolDevice> device = BuildDevice(2);
    std::map<std::pair<std::string, std::string>, int> uses;
    // Corners are compared as text with six decimals, so tiny rounding differences do not split
    // one corner into two, and the map gets keys it can order.
    auto key = [](const TPoint3D& p)
    { return std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z); };
    for (const TShellTriangle& t : device->GetShellTriangles())
        for (int k = 0; k < 3; ++k)
        {
            std::string a = key(t.vertices[k]);
            std::string b = key(t.vertices[(k + 1) % 3]);
            // The two triangles at an edge run along it in opposite directions. Putting the
            // smaller key first makes both count for the same entry.
            if (b < a)
                std::swap(a, b);
            ++uses[{a, b}];
        }
    // The diagonals that split the faces count too: 12 triangles x 3 sides / 2 = 18 edges, the 12
    // of the box and 6 diagonals. A count of 1 would mean a gap.
    for (const auto& [edge, count] : uses)
        EXPECT_EQ(count, 2) << edge.first << " " << edge.second;
}

TEST(CCoolDeviceShell, ChamferAndNeckFacesInTheirPlaces)
{
    const ObjRefHolder<CCoolDevice> xdv = BuildDevice(13);
    SurfaceEdge edge;
    // Edge 1 is the sloping side of the chamfer at x = 0. It runs from 0.75 of the depth, 0.762,
    // on the bottom to 0.7 of the height, 0.7 x 0.355 = 0.2485, at the front.
    ASSERT_TRUE(xdv->GetEdge(1, edge));
    EXPECT_EQ(TPoint3D(edge.ends[0][0], edge.ends[0][1], edge.ends[0][2]), TPoint3D(0, 0, 0.762));
    EXPECT_NEAR(edge.ends[1][1], 0.2485, 1e-15);
    EXPECT_EQ(edge.ends[1][2], 1.016);
    const std::vector<TShellTriangle> chamfer = xdv->GetShellTriangles();
    // The slope covers 0.2485 in y and 1.016 / 4 = 0.254 in z. Swapping the two and negating one
    // gives the outward normal, down and to the front: about (-0.715, 0.699) once divided by its
    // length.
    const double ny = -0.254;
    const double nz = 0.7 * 0.355;
    const double length = std::sqrt(ny * ny + nz * nz);
    // The last two of the 20 triangles. They slope but count as face 5, so they take the look of
    // the front.
    for (const int i : {18, 19})
    {
        EXPECT_EQ(chamfer[i].face, 5);
        EXPECT_NEAR(chamfer[i].normal.y, ny / length, 1e-12);
        EXPECT_NEAR(chamfer[i].normal.z, nz / length, 1e-12);
    }
    // The device is a temporary that ends with this statement, so the triangles are kept in a
    // vector of their own.
    const std::vector<TShellTriangle> neck = BuildDevice(15)->GetShellTriangles();
    for (const int i : {20, 21})
    {
        // The underside of the neck counts as the bottom, the face with this family's picture, and
        // spans the same depth as the outlet's box.
        EXPECT_EQ(neck[i].face, 2);
        for (const TPoint3D& v : neck[i].vertices)
        {
            EXPECT_EQ(v.y, 0.0);
            EXPECT_GE(v.z, 0.64008 - 1e-12);
            EXPECT_LE(v.z, 1.18872 + 1e-12);
        }
    }
    // The 2-D views paint the neck's side as twelve points, a box as none.
    EXPECT_EQ(CCoolDevice::GetSideProfile2D(15, TPoint3D(1, 1, 1)).size(), 12u);
    EXPECT_TRUE(CCoolDevice::GetSideProfile2D(4, TPoint3D(1, 1, 1)).empty());
}
