// Tests of components: the factories by kind and geometry code, sizes, boxes and mass from the
// parts, parameters routed to their owners, tree images, the subtree kind test, copies, and the
// archive and JSON forms with the conversion of older looks.
#include "model/tree/CCompObj.h"

#include "common/looks/IColorLookupTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/shapes/CGeom_Box.h"
#include "model/tree/CGroupObj.h"
#include "model/props/CModelProps.h"
#include "model/props/CProps_HS2.h"
#include "model/props/CProps_HS3.h"
#include "model/props/CScalarPropImpl.h"
#include "model/looks/CVisualProps.h"
#include "model/looks/CVisualPropsFaced.h"
#include "model/looks/CVisualPropsSolid.h"
#include "model/props/PropsKindTable.h"

#include "tests/model/ModelTestSupport.h"

#include "foundation/CShapeMesh.h"
#include "foundation/CTransform.h"

#include "platform/CArchiveException.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>

namespace
{
/// A property set of any kind code, with an optional density, that may take over sizing and
/// offers parameter 7 and objective function 9.
class CTestCompProps : public CModelProps
{
public:
    // The kind code is free to choose, so tests can pair a shape with kinds that have no property
    // set class here, or with no valid kind at all.
    explicit CTestCompProps(int typeCode) : m_nType(typeCode) {}
    CTestCompProps(const CTestCompProps&) = default;

    CModelProps* Clone() const override { return new CTestCompProps(*this); }
    int GetTypeCode() const override { return m_nType; }
    // The property object is built on the address of m_density, so a test can switch the density
    // on and change it after the component has been made. With no density the out reference is
    // cleared as well as false returned.
    bool GetDensityProp(TObjRef<IScalarProp>& prop) override
    {
        prop = m_bHasDensity ? new CScalarPropImpl(&m_density) : nullptr;
        return m_bHasDensity;
    }
    bool GetDensityProp(TObjRef<IScalarPropConst>& prop) const override
    {
        prop = m_bHasDensity ? new CScalarPropConstImpl(&m_density) : nullptr;
        return m_bHasDensity;
    }
    bool ControlsSize() const override { return m_bControlsSize; }
    // Records who asked before it touches the shape, so a test can tell a size routed through the
    // set from one put on the shape directly.
    void ApplySize(const TPoint3D& size, CCompObj* component, CCompGeom* shape) override
    {
        m_pAppliedTo = component;
        // Doubles the size so that the test sees which way it went.
        shape->SetSize(TPoint3D(2 * size.x, 2 * size.y, 2 * size.z));
    }
    // Code 7 must be one that the component does not answer itself, otherwise a request for it
    // would not get as far as the set.
    bool IsParamSupported(int type) const override { return type == 7; }
    bool GetParamValue(int type, double& value) const override
    {
        if (type != 7)
            return false;
        value = m_param;
        return true;
    }
    bool SetParamValue(int type, double value) override
    {
        if (type != 7)
            return false;
        m_param = value;
        return true;
    }
    bool IsObjFuncSupported(int index) const override { return index == 9; }

    int m_nType;
    bool m_bHasDensity = false;
    double m_density = 0.0;
    bool m_bControlsSize = false;
    // Not owned. It stays null until ApplySize runs, which is how a test proves that the set was
    // left out.
    CCompObj* m_pAppliedTo = nullptr;
    double m_param = 0.0;
};

/// A component of the test set's kind on a new shape of the geometry code.
ObjRefHolder<CCompObj> MakeTestComponent(int typeCode, int geomCode,
                                         CTestCompProps** props = nullptr)
{
    auto* set = new CTestCompProps(typeCode);
    // The pointer handed back is borrowed. The component keeps the set, so it may be used only
    // while the returned holder, or another reference, keeps the component alive.
    if (props)
        *props = set;
    // With the plain flag false, the look is chosen from the pairing of shape and kind.
    return CreateComponentWithProps(set, geomCode, false);
}

const char* ClassOf(const CObject* object)
{
    // A missing part becomes a printable name, so the case tables can expect "(null)" and
    // EXPECT_STREQ needs no special case for a null pointer.
    return object ? object->GetRuntimeClass()->m_lpszClassName : "(null)";
}

/// The first bytes of a stored component: its tag, the node tag and the node part.
Bytes HeaderBytes(std::uint16_t schema, const char* name, std::int32_t flags)
{
    // The node part must match byte for byte what a plain node of schema 3 writes; the name and
    // the flags vary, while the placement is the identity at the origin and the label is empty.
    return Cat({NewClass("CCompObj", schema), NewClass("CNodeObj", 3), Text(name), Int(flags),
                PlacementBytes(0, 0, 0, kIdentityWord), Word(0), Bytes(16, 0), Text("")});
}

/// A stored component of an older schema: node part (tagged from schema 2 on, the first form
/// before), a box of the size, no property set, and from schema 1 on a stored look.
Bytes OldComponentBytes(std::uint16_t schema, const CVisualProps* look)
{
    ObjRefHolder<CGeom_Box> box(new CGeom_Box);
    box->SetSize(TPoint3D(1, 2, 3));
    Bytes bytes = NewClass("CCompObj", schema);
    const Bytes placement = PlacementBytes(0.5, 0, 0, kIdentityWord);
    // From schema 2 on, the node part has its own class tag and ends with a label, here "L". The
    // first form stops after the placement, so a component loaded from it has an empty label.
    if (schema >= 2)
        bytes = Cat({bytes, NewClass("CNodeObj", 3), Text("Old"), Int(0), placement, Word(0),
                     Bytes(16, 0), Text("L")});
    else
        bytes = Cat({bytes, Text("Old"), Int(0), placement});
    // The zero word is the archive's null object and stands where the property set would be. The
    // reader must accept it and carry on to the look.
    bytes = Cat({bytes, StoreObject(box.Get()), Word(0)});
    // For schema 0 the look argument is ignored, so one caller can loop over the schemas with the
    // same arguments.
    if (schema >= 1)
        bytes = Cat({bytes, StoreObject(look)});
    return bytes;
}
} // namespace

// Goes through the real factory, so each kind used here needs its property set class linked into
// the test program. The test set is used elsewhere for kinds where that is not given.
TEST(CCompObj, CreateComponentBuildsShapeKindAndLook)
{
    struct Case
    {
        int propsCode;
        int geomCode;
        const char* shapeClass;
        const char* lookClass;
        // Expected tree image, with -1 for a pairing that has none.
        int image;
    };
    const Case cases[] = {
        {PROPS_SBL, GEOM_BOX, "CGeom_Box", "CVisualPropsFaced", 0},
        {PROPS_SBL, GEOM_CYLINDER, "CGeom_Cylinder", "CVisualPropsSolid", 25},
        {PROPS_RGN, GEOM_BOX, "CGeom_Box", "CVisualProps", 42},
        {PROPS_HS3, GEOM_BOX, "CGeom_Box", "CVisualPropsFaced", 2},
        {PROPS_HS3, GEOM_CUTOUT_BOX, "CGeom_Box", "CVisualPropsFaced", 2},
        {PROPS_HS3, GEOM_CYLINDER, "CGeom_Cylinder", "CVisualPropsSolid", -1},
        {PROPS_HS2, GEOM_RECT, "CGeom_Rect", "CVisualPropsFaced", 6},
        {PROPS_HS2, GEOM_BAFFLE, "CGeom_Baffle", "CVisualPropsSolid", -1},
        {PROPS_HS2, GEOM_POINT, "CGeom_Point", "CVisualProps", -1},
        {PROPS_HS3, GEOM_ARBITRARY, "CGeom_Arbitrary", "CVisualPropsFaced", -1},
        // A code without a shape still gives a component; its look is the plain one.
        {PROPS_HS3, 13, "(null)", "CVisualProps", -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.propsCode) + "/" + std::to_string(c.geomCode));
        const ObjRefHolder<CCompObj> component = CreateComponent(c.propsCode, c.geomCode);
        ASSERT_TRUE(component);
        // The holder must be the sole owner. A count of 2 would mean that the factory kept a
        // reference and the component would never be freed.
        EXPECT_EQ(component->GetRefCount(), 1);
        EXPECT_EQ(component->AsCompObj(), component.Get());
        EXPECT_STREQ(ClassOf(component->GetGeometry()), c.shapeClass);
        ASSERT_NE(component->GetProps(), nullptr);
        EXPECT_EQ(component->GetProps()->GetTypeCode(), c.propsCode);
        EXPECT_STREQ(ClassOf(component->GetVisualProps()), c.lookClass);
        // The colour of new objects is the same whichever look class the pairing picked, the plain
        // one included.
        EXPECT_EQ(component->GetVisualProps()->GetColor(), kDefaultNewObjectColor);
        EXPECT_EQ(component->GetImageIndex(), c.image);
        EXPECT_EQ(component->GetKindNameId(), static_cast<int>(GetKindNameResId(c.propsCode)));
    }
}

TEST(CCompObj, CreateComponentRefusesKindsWithoutPropertySet)
{
    // Codes outside the table never have a set, nor kinds whose set is not in this program.
    for (const int code : {-1, static_cast<int>(kPropsKindCount)})
    {
        // The two codes lie just below and just past the table, so a factory that looked up the
        // table before checking the range would read outside it.
        SCOPED_TRACE(code);
        EXPECT_FALSE(CreateComponent(code, GEOM_BOX));
    }
    for (int code = 0; code < static_cast<int>(kPropsKindCount); ++code)
    {
        // The test asks the runtime class list by name, "CProps_" followed by the kind's code, and
        // skips kinds that have a class. Linking in another set therefore needs no change here,
        // but the class name must keep this pattern.
        if (CRuntimeClass::FromName(CString("CProps_") + GetPropsKind(code)->code))
            continue;
        SCOPED_TRACE(code);
        EXPECT_FALSE(CreateComponent(code, GEOM_BOX));
    }
}

// Neither the shape nor the kind decides alone: a box is faced for PROPS_SBL and plain for
// PROPS_SMO, and PROPS_SBL turns solid with a cylinder. The test set stands in for the real ones
// so that kinds can be paired freely.
TEST(CCompObj, LookFollowsPairingOfShapeAndKind)
{
    struct Case
    {
        int propsCode;
        int geomCode;
        const char* lookClass;
    };
    const Case cases[] = {
        {PROPS_SBL, GEOM_BOX, "CVisualPropsFaced"},
        {PROPS_SBL, GEOM_CYLINDER, "CVisualPropsSolid"},
        {PROPS_CUT, GEOM_CUTOUT_BOX, "CVisualProps"},
        {PROPS_SMO, GEOM_BOX, "CVisualProps"},
        {PROPS_RGN, GEOM_ARBITRARY, "CVisualProps"},
        {PROPS_MPO, GEOM_POINT, "CVisualProps"},
        {PROPS_PLT, GEOM_DISK, "CVisualProps"},
        {PROPS_FAN, GEOM_PRISM, "CVisualPropsSolid"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.propsCode) + "/" + std::to_string(c.geomCode));
        const ObjRefHolder<CCompObj> component = MakeTestComponent(c.propsCode, c.geomCode);
        EXPECT_STREQ(ClassOf(component->GetVisualProps()), c.lookClass);
    }

    // Without a set the pairing takes no kind; with the plain flag the look is black.
    EXPECT_STREQ(ClassOf(CreateComponentWithProps(nullptr, GEOM_BOX, false)->GetVisualProps()),
                 "CVisualPropsFaced");
    // The same box without a set, which was faced one call earlier, now gets the plain look: the
    // flag overrides the pairing.
    const ObjRefHolder<CCompObj> plain = CreateComponentWithProps(nullptr, GEOM_BOX, true);
    EXPECT_STREQ(ClassOf(plain->GetVisualProps()), "CVisualProps");
    EXPECT_EQ(plain->GetVisualProps()->GetColor(), 0u);
    EXPECT_EQ(plain->GetProps(), nullptr);
}

// The image depends on both codes. PROPS_SBL gives 0 for a box, 25 for a cylinder and 58 for an
// arbitrary shape, but -1 for a rectangle, so a new pairing without an entry must fall through to
// -1 and not to the kind's box image.
TEST(CCompObj, ImageIndexByKindAndShape)
{
    struct Case
    {
        int propsCode;
        int geomCode;
        int image;
    };
    const Case cases[] = {
        {PROPS_SBL, GEOM_BOX, 0},
        {PROPS_SBL, GEOM_CYLINDER, 25},
        {PROPS_SBL, GEOM_ARBITRARY, 58},
        {PROPS_SBL, GEOM_RECT, -1},
        {PROPS_PLT, GEOM_DISK, 41},
        {PROPS_FAN, GEOM_BAFFLE, 5},
        {PROPS_EFN, GEOM_RECT, 9},
        {PROPS_MPO, GEOM_POINT, 33},
        {PROPS_MPO, GEOM_BOX, -1},
        {PROPS_NUL, GEOM_ARBITRARY, 0},
        {PROPS_PCM, GEOM_BOX, 72},
        {PROPS_CPL, GEOM_BOX, 68},
        {-1, GEOM_BOX, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.propsCode) + "/" + std::to_string(c.geomCode));
        EXPECT_EQ(MakeTestComponent(c.propsCode, c.geomCode)->GetImageIndex(), c.image);
    }
    EXPECT_EQ(CreateComponentWithProps(nullptr, GEOM_BOX, false)->GetImageIndex(), -1);
    // Geometry code 13 makes no shape, so here the kind is known and the shape is the missing
    // half.
    EXPECT_EQ(MakeTestComponent(PROPS_SBL, 13)->GetImageIndex(), -1);
}

TEST(CCompObj, SizeAndBoxesComeFromTheShape)
{
    const ObjRefHolder<CCompObj> box = CreateComponent(PROPS_HS3, GEOM_BOX);
    EXPECT_TRUE(box->IsSizeValid(TPoint3D(1, 2, 3)));
    // One zero edge is enough to refuse a box.
    EXPECT_FALSE(box->IsSizeValid(TPoint3D(1, 0, 3)));
    box->SetSize(TPoint3D(1, 2, 3));
    EXPECT_EQ(box->GetSize(), TPoint3D(1, 2, 3));
    EXPECT_FALSE(box->IsPlanar());
    EXPECT_TRUE(box->IsSelectable());

    CTransform placement;
    // Moves the box from (0, 0, 0)..(1, 2, 3) to (10, 0, 0)..(11, 2, 3). The component's own
    // position stays out of it: the caller's placement is what counts.
    placement.SetTranslation(TPoint3D(10, 0, 0));
    TBox3D bounds;
    box->GetBoundingBox(bounds, placement);
    EXPECT_EQ(bounds.min, TPoint3D(10, 0, 0));
    EXPECT_EQ(bounds.max, TPoint3D(11, 2, 3));
    TBox3D visible;
    box->GetVisibleBoundingBox(visible, placement);
    EXPECT_EQ(visible.max, bounds.max);

    // A disabled component is not drawn: no visible box, but its box stays.
    box->ModifyFlags(NODE_DISABLED, 0);
    // The variable still holds the box of the call before, so an empty result shows that the
    // method clears its output instead of just leaving it alone.
    box->GetVisibleBoundingBox(visible, placement);
    EXPECT_TRUE(visible.IsEmpty());
    box->GetBoundingBox(bounds, placement);
    EXPECT_FALSE(bounds.IsEmpty());

    // Solid and snap points are the shape's.
    std::unique_ptr<CShapeMesh> mesh;
    EXPECT_TRUE(box->GetGeometry()->GetVertices(mesh, placement));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(box->GetGeometry()->GetReferencePointCount(), 8);
    TRefPoint corner;
    // The last of the eight snap points is the corner opposite the origin. It is in the shape's
    // own coordinates: the shift by 10 does not appear in it.
    EXPECT_TRUE(box->GetGeometry()->GetReferencePoint(7, corner));
    EXPECT_EQ(corner.point, TPoint3D(1, 2, 3));

    const ObjRefHolder<CCompObj> rect = CreateComponent(PROPS_HS2, GEOM_RECT);
    EXPECT_TRUE(rect->IsPlanar());
}

// Checks both routes of SetSize on one component. While the set does not control sizing, the shape
// takes the size as given and the set is not called.
TEST(CCompObj, SetPropsThatControlsSizeAppliesIt)
{
    CTestCompProps* props = nullptr;
    const ObjRefHolder<CCompObj> component = MakeTestComponent(PROPS_THV, GEOM_BOX, &props);
    component->SetSize(TPoint3D(1, 1, 1));
    EXPECT_EQ(props->m_pAppliedTo, nullptr);
    EXPECT_EQ(component->GetSize(), TPoint3D(1, 1, 1));

    props->m_bControlsSize = true;
    component->SetSize(TPoint3D(1, 2, 3));
    EXPECT_EQ(props->m_pAppliedTo, component.Get());
    // Twice (1, 2, 3). Getting (1, 2, 3) would mean the component wrote its own size over the
    // set's, and (4, 8, 12) that the set was applied twice.
    EXPECT_EQ(component->GetSize(), TPoint3D(2, 4, 6));
}

TEST(CCompObj, ComponentWithoutPartsAnswersSafely)
{
    // The state a component is in while being built, or after a JSON form was read.
    const ObjRefHolder<CCompObj> bare(new CCompObj);
    EXPECT_FALSE(bare->IsSizeValid(TPoint3D(1, 1, 1)));
    // Without a shape there is nowhere to keep a size, so the call is dropped and GetSize gives
    // the zero point.
    bare->SetSize(TPoint3D(1, 1, 1));
    EXPECT_EQ(bare->GetSize(), TPoint3D());
    EXPECT_FALSE(bare->IsPlanar());
    TBox3D box;
    bare->GetBoundingBox(box, CTransform());
    EXPECT_TRUE(box.IsEmpty());
    EXPECT_EQ(bare->GetMass(), 0.0);
    EXPECT_EQ(bare->GetImageIndex(), -1);
    EXPECT_EQ(bare->GetKindNameId(), -1);
    EXPECT_FALSE(bare->HasPropertiesDialog());
    EXPECT_EQ(bare->EditProperties(nullptr, nullptr), 0);
    EXPECT_EQ(bare->CreatePropertiesDialog(nullptr, nullptr), nullptr);
    double value = 0.0;
    // Size parameters need the shape and code 7 needs the set, so these calls cover both missing
    // parts.
    EXPECT_FALSE(bare->GetParamValue(PARAM_SIZE_X, value));
    EXPECT_FALSE(bare->SetParamValue(7, 1.0));
    EXPECT_FALSE(bare->IsParamSupported(7));
    EXPECT_FALSE(ContainsKindClass(bare.Get(), false));
    EXPECT_FALSE(ContainsKindClass(bare.Get(), true));
}

// The volume comes from the shape, the density from the set. For 1 by 2 by 3 at density 10 the
// mass is 6 * 10 = 60, and constraint 0 must report the same figure.
TEST(CCompObj, MassIsDensityTimesVolume)
{
    CTestCompProps* props = nullptr;
    const ObjRefHolder<CCompObj> component = MakeTestComponent(PROPS_SBL, GEOM_BOX, &props);
    component->SetSize(TPoint3D(1, 2, 3));
    // With no density the mass is 0 rather than an error, so callers who need to know whether a
    // mass exists must ask IsConstraintSupported.
    EXPECT_EQ(component->GetMass(), 0.0);
    EXPECT_FALSE(component->IsConstraintSupported(0));

    // Changed behind the component's back on purpose: the density has to be asked for on each
    // call, not remembered from when the component was built.
    props->m_bHasDensity = true;
    props->m_density = 10.0;
    EXPECT_DOUBLE_EQ(component->GetMass(), 60.0);
    EXPECT_TRUE(component->IsConstraintSupported(0));
    double mass = 0.0;
    EXPECT_TRUE(component->GetConstraintValue(0, mass));
    EXPECT_DOUBLE_EQ(mass, 60.0);
    EXPECT_FALSE(component->GetConstraintValue(1, mass));

    // A flat shape has no volume: no mass to constrain.
    const ObjRefHolder<CCompObj> rect = MakeTestComponent(PROPS_SBL, GEOM_RECT, &props);
    // The density is switched on so that the missing volume is the sole reason for the refusal
    // below.
    props->m_bHasDensity = true;
    rect->SetSize(TPoint3D(1, 1, 0));
    EXPECT_FALSE(rect->IsConstraintSupported(0));
}

// Size, position and enabled state are answered by the component, code 7 by the set, and code 8 by
// nobody. The test set knows 7 alone, so a right answer for another code cannot have come from it.
TEST(CCompObj, ParametersGoToTheirOwners)
{
    CTestCompProps* props = nullptr;
    const ObjRefHolder<CCompObj> component = MakeTestComponent(PROPS_SBL, GEOM_BOX, &props);
    component->SetSize(TPoint3D(1, 2, 3));

    struct Case
    {
        std::uint32_t flags;
        int type;
        bool supported;
    };
    const Case cases[] = {
        {0, PARAM_POS_X, true},
        {0, PARAM_SIZE_Y, true},
        {NODE_SIZE_LOCKED, PARAM_SIZE_X, false},
        {NODE_SIZE_LOCKED, PARAM_SIZE_Z, false},
        {0, PARAM_ENABLED, true},
        {NODE_NO_DISABLE, PARAM_ENABLED, false},
        {0, 7, true},
        {0, 8, false},
        // Position locking concerns only the enclosure-side kinds.
        {NODE_POS_LOCKED, PARAM_POS_Y, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.flags) + "/" + std::to_string(c.type));
        // Sets the whole flag word, so a lock from one case does not carry over into the next.
        component->SetFlags(c.flags);
        EXPECT_EQ(component->IsParamSupported(c.type), c.supported);
    }
    // The last case leaves the position lock on; the reads and writes below start from a component
    // without flags.
    component->SetFlags(0);

    double value = 0.0;
    EXPECT_TRUE(component->GetParamValue(PARAM_SIZE_Y, value));
    EXPECT_EQ(value, 2.0);
    // Writing one size parameter has to go through to the shape, which is why the result is read
    // back with GetSize and not with GetParamValue.
    EXPECT_TRUE(component->SetParamValue(PARAM_SIZE_Z, 5.0));
    EXPECT_EQ(component->GetSize().z, 5.0);
    EXPECT_TRUE(component->SetParamValue(7, 4.5));
    // Looks straight into the set, so a value kept in the component by mistake would not pass.
    EXPECT_EQ(props->m_param, 4.5);
    EXPECT_TRUE(component->GetParamValue(7, value));
    EXPECT_EQ(value, 4.5);
    EXPECT_TRUE(component->GetParamValue(PARAM_ENABLED, value));
    EXPECT_EQ(value, 1.0);

    // The set offers objective function 9 and nothing else, so function 0 must be the component's
    // own. Function 8 belongs to neither and is refused.
    EXPECT_TRUE(component->IsObjFuncSupported(0));
    EXPECT_TRUE(component->IsObjFuncSupported(9));
    EXPECT_FALSE(component->IsObjFuncSupported(8));
}

// The counterpart of the last case in the parameter table above: for PROPS_EVT the position lock
// does count, while a PROPS_SBL component keeps offering its position with the same flag set.
TEST(CCompObj, SideKindsOfferPositionsWithinTheirSide)
{
    const ObjRefHolder<CCompObj> vent = MakeTestComponent(PROPS_EVT, GEOM_RECT);
    // Outside a side only x is fixed.
    EXPECT_FALSE(vent->IsParamSupported(PARAM_POS_X));
    EXPECT_TRUE(vent->IsParamSupported(PARAM_POS_Y));
    EXPECT_TRUE(vent->IsParamSupported(PARAM_POS_Z));
    // Takes away y and z, which were on offer a moment ago, so the lock and not the missing side
    // is what refuses them.
    vent->ModifyFlags(NODE_POS_LOCKED, 0);
    for (const int type : {0, 1, 2})
    {
        SCOPED_TRACE(type);
        EXPECT_FALSE(vent->IsParamSupported(type));
    }
}

// The second argument picks one of two classes of kinds. PROPS_EVT belongs to the class asked for
// with false, PROPS_HS3 to the one asked for with true, and a single match at any depth is enough.
TEST(CCompObj, ContainsKindClassSearchesTheSubtree)
{
    const ObjRefHolder<CGroupObj> outer(MakeNode<CGroupObj>("outer"));
    auto* inner = MakeNode<CGroupObj>("inner");
    outer->AddChild(inner);
    // Two levels below outer, so a search of direct children alone would miss it. The temporary
    // holder lets go at the end of this statement, which means the group must hold its own
    // reference.
    inner->AddChild(MakeTestComponent(PROPS_EVT, GEOM_RECT).Get());
    EXPECT_TRUE(ContainsKindClass(outer.Get(), false));
    EXPECT_FALSE(ContainsKindClass(outer.Get(), true));

    outer->AddChild(CreateComponent(PROPS_HS3, GEOM_BOX).Get());
    EXPECT_TRUE(ContainsKindClass(outer.Get(), true));
    // The box was added to outer, next to inner. The search goes down from the node it is given
    // and must not look at siblings or parents.
    EXPECT_FALSE(ContainsKindClass(inner, true));
    EXPECT_FALSE(ContainsKindClass(nullptr, false));

    // A node that is neither group nor component has nothing to match.
    const ObjRefHolder<CNodeObj> plain(MakeNode<CNodeObj>("plain"));
    EXPECT_FALSE(ContainsKindClass(plain.Get(), false));
    EXPECT_FALSE(ContainsKindClass(plain.Get(), true));
}

// The two functions take any node, null included, and use -1 for "no code". Callers can pass a
// tree selection without checking its type, but must handle -1 before using the result as an
// index.
TEST(CCompObj, GeomAndPropsCodesAnswerOnlyForAComponentWithThePart)
{
    // The temporary component lives until the end of the whole statement, so the raw pointer is
    // good for the call.
    EXPECT_EQ(GeomCodeOf(CreateComponent(PROPS_HS3, GEOM_BOX).Get()), GEOM_BOX);
    EXPECT_EQ(GeomCodeOf(CreateComponent(PROPS_HS2, GEOM_BAFFLE).Get()), GEOM_BAFFLE);
    EXPECT_EQ(PropsCodeOf(CreateComponent(PROPS_HS3, GEOM_BOX).Get()), PROPS_HS3);
    EXPECT_EQ(PropsCodeOf(CreateComponent(PROPS_HS2, GEOM_BAFFLE).Get()), PROPS_HS2);
    const ObjRefHolder<CCompObj> bare(new CCompObj);
    EXPECT_EQ(GeomCodeOf(bare.Get()), -1);
    EXPECT_EQ(PropsCodeOf(bare.Get()), -1);
    const ObjRefHolder<CGroupObj> group(MakeNode<CGroupObj>("group"));
    EXPECT_EQ(GeomCodeOf(group.Get()), -1);
    EXPECT_EQ(PropsCodeOf(group.Get()), -1);
    EXPECT_EQ(GeomCodeOf(nullptr), -1);
    EXPECT_EQ(PropsCodeOf(nullptr), -1);
}

// Each part is compared twice, by address and by content. Equal addresses would mean that editing
// the copy also changes the source; unequal content would mean that the clone was built new
// instead of copied.
TEST(CCompObj, CopiesHaveTheirOwnParts)
{
    const ObjRefHolder<CCompObj> source = CreateComponent(PROPS_HS3, GEOM_BOX);
    source->SetName("Src");
    source->SetSize(TPoint3D(1, 2, 3));
    // A colour other than the default, so that a look freshly made for the copy could not pass the
    // last check.
    source->GetVisualProps()->SetColor(0x123456);
    const ObjRefHolder<CNodeObj> copy(source->Clone());
    const CCompObj* component = copy->AsCompObj();
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->GetName(), "Src");
    EXPECT_NE(component->GetGeometry(), source->GetGeometry());
    EXPECT_NE(component->GetProps(), source->GetProps());
    EXPECT_NE(component->GetVisualProps(), source->GetVisualProps());
    EXPECT_EQ(component->GetSize(), TPoint3D(1, 2, 3));
    EXPECT_TRUE(component->GetProps()->IsEqual(*source->GetProps()));
    EXPECT_STREQ(ClassOf(component->GetVisualProps()), "CVisualPropsFaced");
    EXPECT_EQ(component->GetVisualProps()->GetColor(), 0x123456u);
}

TEST(CCompObj, SettersHoldOneReferenceAndAcceptTheSamePart)
{
    const ObjRefHolder<CCompObj> a = CreateComponent(PROPS_HS3, GEOM_BOX);
    const ObjRefHolder<CCompObj> b = CreateComponent(PROPS_HS3, GEOM_BOX);
    CVisualProps* look = a->GetVisualProps();
    EXPECT_EQ(look->GetRefCount(), 1);
    // Setting the part it already holds is the delicate case: with a count of 1, a setter that
    // released the old part before taking the new one would destroy the look it is about to keep.
    a->SetVisualProps(look);
    EXPECT_EQ(look->GetRefCount(), 1);
    b->SetVisualProps(look);
    // Both components now hold the same look, since the setter shares the object and does not copy
    // it. Clearing it in b gives back just b's reference.
    EXPECT_EQ(look->GetRefCount(), 2);
    b->SetVisualProps(nullptr);
    EXPECT_EQ(look->GetRefCount(), 1);
    EXPECT_EQ(b->GetVisualProps(), nullptr);
}

TEST(CCompObj, StoresHeaderOfSchemaFive)
{
    const ObjRefHolder<CCompObj> component = CreateComponent(PROPS_HS3, GEOM_BOX);
    component->SetName("C");
    component->SetFlags(0x20);
    component->SetSize(TPoint3D(1, 2, 3));
    const Bytes stored = StoreObject(component.Get());
    // Stored on its own, the shape has the same bytes as inside the component, because its class
    // has not occurred earlier in the record. Only this leading part is compared; the property set
    // and look that follow are covered by the round trip.
    const Bytes expected = Cat({HeaderBytes(5, "C", 0x20), StoreObject(component->GetGeometry())});
    // An assertion that stops the test, since the range below would run past the end of a shorter
    // record.
    ASSERT_GE(stored.size(), expected.size());
    EXPECT_EQ(Bytes(stored.begin(), stored.begin() + expected.size()), expected);
}

// Uses two components with different shapes, sets and looks, so that parts read in the wrong order
// or given to the wrong component would show up.
TEST(CCompObj, ArchiveRoundTripInGroupKeepsPartsAndLooks)
{
    const ObjRefHolder<CGroupObj> group(MakeNode<CGroupObj>("G"));
    const ObjRefHolder<CCompObj> box = CreateComponent(PROPS_HS3, GEOM_BOX);
    box->SetName("Box");
    box->SetSize(TPoint3D(1, 2, 3));
    box->SetGuid(MakeGuid(1));
    // Here code 7 is answered by the real PROPS_HS3 set, which is why the call is checked before
    // the stored value is relied on.
    ASSERT_TRUE(box->SetParamValue(7, 12.5));
    auto* faced = dynamic_cast<CVisualPropsFaced*>(box->GetVisualProps());
    ASSERT_NE(faced, nullptr);
    // A colour for a single face, which the comparison of GetColor in the loop does not cover; it
    // is read back separately at the end.
    faced->SetFaceColor(2, 1, 0x00FF00);
    const ObjRefHolder<CCompObj> rect = CreateComponent(PROPS_HS2, GEOM_BAFFLE);
    rect->SetName("Baffle");
    rect->SetSize(TPoint3D(0.5, 0.25, 0));
    rect->GetVisualProps()->SetColor(0x0000FF);
    group->AddChild(box.Get());
    group->AddChild(rect.Get());

    const ObjRefHolder<CGroupObj> loaded = LoadObject<CGroupObj>(StoreObject(group.Get()));
    ASSERT_TRUE(loaded);
    ExpectSameTree(group.Get(), loaded.Get());
    for (int i = 0; i < group->GetChildCount(); ++i)
    {
        SCOPED_TRACE(i);
        const CCompObj* expected = group->GetChild(i)->AsCompObj();
        const CCompObj* actual = loaded->GetChild(i)->AsCompObj();
        ASSERT_NE(actual, nullptr);
        EXPECT_EQ(actual->GetGeometry()->GetGeomCode(), expected->GetGeometry()->GetGeomCode());
        EXPECT_EQ(actual->GetSize(), expected->GetSize());
        EXPECT_TRUE(actual->GetProps()->IsEqual(*expected->GetProps()));
        EXPECT_STREQ(ClassOf(actual->GetVisualProps()), ClassOf(expected->GetVisualProps()));
        EXPECT_EQ(actual->GetVisualProps()->GetColor(), expected->GetVisualProps()->GetColor());
        // After loading, each part must belong to its component alone. A higher count means the
        // reader took a reference for the component without giving up the one from creating the
        // object.
        EXPECT_EQ(actual->GetGeometry()->GetRefCount(), 1);
        EXPECT_EQ(actual->GetProps()->GetRefCount(), 1);
        EXPECT_EQ(actual->GetVisualProps()->GetRefCount(), 1);
    }
    const CCompObj* loadedBox = loaded->GetChild(0)->AsCompObj();
    double power = 0.0;
    EXPECT_TRUE(loadedBox->GetParamValue(7, power));
    EXPECT_EQ(power, 12.5);
    const CVisualPropsFaced* loadedLook = loadedBox->GetVisualProps()->AsPerFace();
    ASSERT_NE(loadedLook, nullptr);
    EXPECT_EQ(loadedLook->GetFaceColor(2, 1), 0x00FF00u);
}

// The box has no property set, so the look is decided by the shape alone and comes out faced for
// each of these schemas. What differs is where its colour comes from.
TEST(CCompObj, OlderSchemasConvertTheLook)
{
    // This look is only written out; the loaded components get objects of their own, so it can
    // live on the stack.
    CVisualProps storedLook;
    storedLook.SetColor(0x0A0B0C);
    struct Case
    {
        std::uint16_t schema;
        COLORREF color;
        const char* label;
    };
    const Case cases[] = {
        // No look stored: a new one of the pairing's kind in the colour of new objects.
        {0, kDefaultNewObjectColor, ""},
        // The node part without its tag, then the plain stored look.
        {1, 0x0A0B0C, ""},
        // A plain stored look becomes the faced look a box calls for, in the stored colour.
        {3, 0x0A0B0C, "L"},
        {4, 0x0A0B0C, "L"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.schema);
        const ObjRefHolder<CCompObj> loaded =
            LoadObject<CCompObj>(OldComponentBytes(c.schema, &storedLook));
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->GetName(), "Old");
        EXPECT_EQ(loaded->GetLabel(), c.label);
        EXPECT_EQ(loaded->GetTransform().GetTranslation(), TPoint3D(0.5, 0, 0));
        EXPECT_EQ(loaded->GetSize(), TPoint3D(1, 2, 3));
        // The null set in the record must stay null and not be replaced by a default one.
        EXPECT_EQ(loaded->GetProps(), nullptr);
        ASSERT_NE(loaded->GetVisualProps(), nullptr);
        EXPECT_STREQ(ClassOf(loaded->GetVisualProps()), "CVisualPropsFaced");
        EXPECT_EQ(loaded->GetVisualProps()->GetColor(), c.color);
        // The look put in during conversion has one owner, the component, just like one that was
        // read without conversion.
        EXPECT_EQ(loaded->GetVisualProps()->GetRefCount(), 1);
    }
    // Schema 5 keeps the stored look as it is.
    const ObjRefHolder<CCompObj> current = LoadObject<CCompObj>(OldComponentBytes(5, &storedLook));
    EXPECT_STREQ(ClassOf(current->GetVisualProps()), "CVisualProps");
}

// Loads the same tree twice, once as schema 4 and once as schema 5, to show that conversion
// separates the looks while plain reading keeps them shared.
TEST(CCompObj, ComponentsSharingOneLookInASchemaFourFile)
{
    // Our writer stores the look once and the second component refers back to it. A file of
    // schema 4 has the same bytes but converts each look read; the conversion drops the stored
    // look, which the second component's reference must still find alive.
    const ObjRefHolder<CGroupObj> group(MakeNode<CGroupObj>("G"));
    const ObjRefHolder<CVisualProps> shared(new CVisualProps);
    shared->SetColor(0x0A0B0C);
    for (const char* name : {"A", "B"})
    {
        const ObjRefHolder<CCompObj> box = CreateComponent(PROPS_HS3, GEOM_BOX);
        box->SetName(name);
        // Replaces the look the factory made, so both boxes hold the one object and the archive
        // writes it in full just once.
        box->SetVisualProps(shared.Get());
        group->AddChild(box.Get());
    }
    Bytes stored = StoreObject(group.Get());
    const Bytes tag = NewClass("CCompObj", 5);
    // The archive writes a class's name and schema at its first use and refers back to it
    // afterwards. The tag is therefore expected once in the bytes, and the second search makes
    // sure of it.
    const auto at = std::search(stored.begin(), stored.end(), tag.begin(), tag.end());
    ASSERT_NE(at, stored.end());
    EXPECT_EQ(std::search(at + 1, stored.end(), tag.begin(), tag.end()), stored.end());
    // The tag starts with a two-byte new-class mark, followed by the schema with its low byte
    // first, so offset 2 is the 5 that becomes 4. As the second component refers back to this tag,
    // the one change covers both.
    at[2] = 4;

    for (const bool schemaFour : {false, true})
    {
        SCOPED_TRACE(schemaFour ? "schema 4" : "schema 5");
        const ObjRefHolder<CGroupObj> loaded =
            LoadObject<CGroupObj>(schemaFour ? stored : StoreObject(group.Get()));
        ASSERT_TRUE(loaded);
        ASSERT_EQ(loaded->GetChildCount(), 2);
        const CVisualProps* looks[2] = {};
        for (int i = 0; i < 2; ++i)
        {
            const CCompObj* component = loaded->GetChild(i)->AsCompObj();
            ASSERT_NE(component, nullptr);
            looks[i] = component->GetVisualProps();
            ASSERT_NE(looks[i], nullptr);
            EXPECT_EQ(looks[i]->GetColor(), 0x0A0B0Cu);
            // Schema 4 turns the plain look into the faced one a box calls for, one each.
            EXPECT_STREQ(ClassOf(looks[i]), schemaFour ? "CVisualPropsFaced" : "CVisualProps");
        }
        if (schemaFour)
            EXPECT_NE(looks[0], looks[1]);
        else
            EXPECT_EQ(looks[0], looks[1]) << "a look the file shares stays shared";
    }
}

TEST(CCompObj, DamagedRecordsFail)
{
    CVisualProps look;
    // One above the newest schema that the class writes.
    EXPECT_EQ(ReadFailure<CCompObj>(OldComponentBytes(6, &look)), CArchiveException::badSchema);

    // The node part of a tagged record must be a plain node's.
    Bytes wrongBase = Cat({NewClass("CCompObj", 5), NewClass("CGroupObj", 2)});
    // Both tags are well formed and the group class exists, so it is the wrong class that is
    // refused, before any node field is read.
    EXPECT_EQ(ReadFailure<CCompObj>(wrongBase), CArchiveException::badClass);

    // Cut short after the node part.
    const Bytes header = HeaderBytes(5, "C", 0);
    // The shape is the next thing due and no bytes are left. The check asks for some failure and
    // leaves the exact cause open.
    EXPECT_NE(ReadFailure<CCompObj>(header), CArchiveException::none);
}

// Follows one component through ToJson and FromJson of its group. The "Type" entry has to name the
// class, because the group must make a component again and not a plain node.
TEST(CCompObj, JsonKeepsComponentsInGroups)
{
    const ObjRefHolder<CGroupObj> group(MakeNode<CGroupObj>("G"));
    const ObjRefHolder<CCompObj> component = CreateComponent(PROPS_HS3, GEOM_BOX);
    component->SetName("C");
    group->AddChild(component.Get());
    nlohmann::json json;
    group->ToJson(json);
    ASSERT_TRUE(json["Objects"].is_array());
    EXPECT_EQ(json["Objects"][0]["Type"], "CCompObj");
    EXPECT_EQ(json["Objects"][0]["Name"], "C");

    // Starts from an empty group, so the child counted below can only have come from the JSON.
    const ObjRefHolder<CGroupObj> read(new CGroupObj);
    read->FromJson(json);
    ASSERT_EQ(read->GetChildCount(), 1);
    const CCompObj* readComponent = read->GetChild(0)->AsCompObj();
    ASSERT_NE(readComponent, nullptr);
    EXPECT_EQ(readComponent->GetName(), "C");
}
