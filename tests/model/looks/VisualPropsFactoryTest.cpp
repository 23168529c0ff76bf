// The look of a new component: its class by shape and property kind, its colour from the
// application's table, and what it takes from a template look (as when an old file's look is
// converted to the class its component calls for).
#include "model/looks/VisualPropsFactory.h"

#include "tests/model/LookTestHelpers.h"

#include "common/looks/IColorLookupTable.h"
#include "model/looks/CVisualProps.h"
#include "model/looks/CVisualPropsFaced.h"
#include "model/looks/CVisualPropsSolid.h"

#include <gtest/gtest.h>

namespace
{
constexpr COLORREF kTeal = RGB(0, 128, 128);
constexpr COLORREF kRed = RGB(255, 0, 0);

class CTealTable : public IColorLookupTable
{
public:
    COLORREF GetColor(int colorId) const override { return colorId == 15 ? kTeal : kRed; }
};

TEST(VisualPropsFactory, ClassFollowsShapeAndPropertyKind)
{
    const CRuntimeClass* const plain = RUNTIME_CLASS(CVisualProps);
    const CRuntimeClass* const solid = RUNTIME_CLASS(CVisualPropsSolid);
    const CRuntimeClass* const faced = RUNTIME_CLASS(CVisualPropsFaced);
    const struct
    {
        int geometry;
        int props;
        const CRuntimeClass* cls;
    } cases[] = {
        {0, 1, faced},   {1, 1, faced},  {4, 12, plain}, {1, 12, plain},
        {12, 15, plain}, {0, 23, plain}, {1, -1, faced}, {12, 0, faced},
        {2, 12, solid},  {3, 1, solid},  {5, -1, solid}, {6, 1, plain},
        {9, 9, plain},   {11, 1, plain}, {13, 1, plain}, {-1, 1, plain},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "geometry " << c.geometry << ", props " << c.props);
        const ObjRefHolder<CVisualProps> look(CreateVisualProps(c.geometry, c.props, nullptr));
        EXPECT_EQ(look->GetRuntimeClass(), c.cls);
        EXPECT_EQ(look->GetRefCount(), 1) << "handed out without references";
        EXPECT_EQ(look->AsPlainColor(), look.Get()) << "untextured and uniform";
        EXPECT_EQ(look->GetColor(), kDefaultNewObjectColor) << "the headless table's";
    }
}

TEST(VisualPropsFactory, ColourComesFromTheRegisteredTable)
{
    const CTealTable table;
    {
        const TScopedRegistration<const IColorLookupTable> registration(table);
        for (const int geometry : {0, 3, 9})
        {
            const ObjRefHolder<CVisualProps> look(CreateVisualProps(geometry, 1, nullptr));
            EXPECT_EQ(look->GetColor(), kTeal);
        }
    }
    EXPECT_EQ(ObjRefHolder<CVisualProps>(CreateVisualProps(0, 1, nullptr))->GetColor(),
              kDefaultNewObjectColor)
        << "the table before the registration is back";
}

TEST(VisualPropsFactory, TemplateLookIsConvertedToTheClassCalledFor)
{
    CTestTextureLibrary library;
    CTestTexture* steel = library.Add("Metals/Steel");
    CVisualPropsFaced faced;
    faced.SetColor(kRed);
    faced.SetTexture(steel, 1);
    faced.SetFaceColor(0, 0, kTeal);
    CVisualProps plainRed;
    plainRed.SetColor(kRed);

    // A plain look takes the colour only.
    const ObjRefHolder<CVisualProps> plain(CreateVisualProps(9, 9, &faced));
    EXPECT_EQ(plain->GetRuntimeClass(), RUNTIME_CLASS(CVisualProps));
    EXPECT_EQ(plain->GetColor(), kRed);

    // A solid look takes the uniform part of a faced template.
    const ObjRefHolder<CVisualProps> solid(CreateVisualProps(3, 1, &faced));
    ASSERT_EQ(solid->AsTextured(), solid.Get());
    EXPECT_EQ(solid->AsTextured()->GetTexture(), steel);

    // A faced look takes everything of a faced template, and a plain one's colour.
    const ObjRefHolder<CVisualProps> copy(CreateVisualProps(1, 1, &faced));
    ASSERT_NE(copy->AsPerFace(), nullptr);
    EXPECT_EQ(copy->AsPerFace()->GetFaceColor(0, 0), kTeal);
    const ObjRefHolder<CVisualProps> boxFromPlain(CreateVisualProps(1, 1, &plainRed));
    EXPECT_EQ(boxFromPlain->GetRuntimeClass(), RUNTIME_CLASS(CVisualPropsFaced));
    EXPECT_EQ(boxFromPlain->AsPlainColor(), boxFromPlain.Get());
    EXPECT_EQ(boxFromPlain->GetColor(), kRed);
}
} // namespace
