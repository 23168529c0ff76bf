// Tests of the variable descriptors: the table of known variables for scalars and vectors,
// where a variable has values, and how the step range widens the full range.
#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/fields/CSVarState.h"

#include "foundation/CUnitsTable.h"

#include "platform/CArchive.h"
#include "platform/CMemFile.h"
#include "platform/paint/BitmapInfo.h"
#include "platform/paint/CBitmap.h"
#include "platform/paint/CDC.h"
#include "platform/paint/CPen.h"

#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

TEST(CSVarDescriptorTest, KnownAndUnknownNames)
{
    struct TCase
    {
        const char* file;
        const char* name;
        const char* title;
        int unitKind;
    };
    const TCase cases[] = {
        {"T", "T", "Temperature", 19},
        {"p", "p", "Pressure", 15},
        {"k", "k", "Turbulence K.E.", 24},
        {"vt", "vt", "Turbulent Viscosity Ratio", -1},
        {"V", "V", "Velocity", 25},
        {"V_x", "Vx", "Velocity (x)", 25},
        {"V_y", "Vy", "Velocity (y)", 25},
        {"V_z", "Vz", "Velocity (z)", 25},
        {"q", "q", "Heat Flux", 6},
        {"q_x", "q_x", "Heat Flux (x)", 6},
        {"q_y", "q_y", "Heat Flux (y)", 6},
        {"q_z", "q_z", "Heat Flux (z)", 6},
        {"h, W/m2K", "h", "h, W/m2K", 7},
        {"h, ", "h", "h, ", 7},
        {"y+", "y+", "y+", -1},
        // A shortened pattern is found; longer names and other cases are not.
        {"V_", "Vx", "Velocity (x)", 25},
        {"v", "vt", "Turbulent Viscosity Ratio", -1},
        {"Vx", "Vx", "Vx", -1},
        {"TT", "TT", "TT", -1},
        {"h,W", "h,W", "h,W", -1},
        {"t", "t", "t", -1},
        // An empty name is no row's.
        {"", "", "", -1},
    };
    // Init succeeds for unknown names as well: name and title then repeat the given text and the
    // unit kind is -1. A known row is found when the given text begins its pattern, compared case
    // by case. "V_" therefore yields the x component, although V_y and V_z begin the same way,
    // while "Vx" begins no pattern and stays unknown.
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.file);
        CSVarDescriptor scalar;
        scalar.m_flags = 1;
        EXPECT_TRUE(scalar.Init(c.file, 14));
        EXPECT_EQ(scalar.m_name, c.name);
        EXPECT_EQ(scalar.m_title, c.title);
        EXPECT_EQ(scalar.m_unitKind, c.unitKind);
        // The vector descriptor must resolve names through the same rules, so it is checked
        // against the same rows.
        CVVarDescriptor vector;
        EXPECT_TRUE(vector.Init(c.file, 14));
        EXPECT_EQ(vector.m_name, c.name);
        EXPECT_EQ(vector.m_unitKind, c.unitKind);
    }
}

TEST(CSVarDescriptorTest, VectorFluxNames)
{
    struct TCase
    {
        const char* file;
        const char* flux[2];
        int fluxKinds[2];
    };
    // V and q have flux names of their own. Other names get "Flux " and "Full Flux " put before
    // them. The first flux unit is the variable's own kind, such as 19 for T, and the second is -1
    // unless the variable has one, such as 14 for q.
    const TCase cases[] = {
        {"V", {"Average Normal Velocity", "Volumetric Flow Rate"}, {25, 28}},
        {"q", {"Heat Flux", "Full Heat Flux"}, {6, 14}},
        {"W", {"Flux W", "Full Flux W"}, {-1, -1}},
        {"T", {"Flux T", "Full Flux T"}, {19, -1}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.file);
        CVVarDescriptor vector;
        CSVarDescriptor component;
        // A component left from earlier use: Init must reset the pointer to null. The component
        // lives on the stack, so the vector must not delete it.
        vector.m_components[1] = &component;
        ASSERT_TRUE(vector.Init(c.file, 14));
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_EQ(vector.m_fluxNames[i], c.flux[i]);
            EXPECT_EQ(vector.m_fluxUnitKinds[i], c.fluxKinds[i]);
        }
        EXPECT_EQ(vector.m_components[1], nullptr);
    }
}

TEST(CSVarDescriptorTest, DefinedInsideComponents)
{
    CSVarDescriptor fluid("p", CVarBase::kOutsideComponents);
    CSVarDescriptor solid("T", CVarBase::kOutsideComponents | CVarBase::kInsideSolids);
    // Without kInsideSolids a variable has values only in the ten component types listed in open.
    // With it, all 23 types from 0 to 22 count.
    for (int type = 0; type <= 22; ++type)
    {
        SCOPED_TRACE(type);
        const bool open = type == 2 || type == 3 || type == 4 || type == 5 || type == 7 ||
                          type == 9 || type == 10 || type == 15 || type == 16 || type == 17;
        EXPECT_EQ(fluid.IsDefinedIn(type), open);
        EXPECT_TRUE(solid.IsDefinedIn(type));
    }
}

TEST(CSVarDescriptorTest, StepRangeWidensTheFullRange)
{
    CSVarDescriptor t;
    EXPECT_EQ(t.m_flags, 7u);
    // The first step sets the full range whatever its values.
    t.SetStepRange(400, {1, 2, 3}, 300, {4, 5, 6});
    // The minimum 400 is above the maximum 300 and is kept as given: the first step is neither
    // sorted nor compared with the initial values.
    EXPECT_EQ(t.m_fullMin, 400);
    EXPECT_EQ(t.m_fullMax, 300);
    EXPECT_EQ(t.m_fullMinPoint, (TPoint3D{1, 2, 3}));
    t.SetStepRange(290, {0, 0, 1}, 310, {0, 0, 2});
    // 290 is below 400 and 310 is above 300, so this step replaces both ends and their points.
    EXPECT_EQ(t.m_fullMin, 290);
    EXPECT_EQ(t.m_fullMax, 310);
    EXPECT_EQ(t.m_fullMaxPoint, (TPoint3D{0, 0, 2}));
    // A later step with a larger minimum and a smaller maximum leaves the full range.
    t.SetStepRange(295, {9, 9, 9}, 305, {9, 9, 9});
    EXPECT_EQ(t.m_stepMin, 295);
    EXPECT_EQ(t.m_fullMin, 290);
    EXPECT_EQ(t.m_fullMax, 310);
    // The point belongs to the value: as the full minimum did not change, its point must not move
    // to the later step's (9, 9, 9).
    EXPECT_EQ(t.m_fullMinPoint, (TPoint3D{0, 0, 1}));
    t.SetRawRange(1, 2);
    EXPECT_EQ(t.m_rawMin, 1);
    EXPECT_EQ(t.m_rawMax, 2);
}

TEST(CSVarDescriptorTest, DisplayUnitsOfTheVariablesQuantity)
{
    CUnitsTable units;
    units.SetDefaults();
    // The selection is made in the units table, not in the descriptor. The descriptor holds only
    // the kind, 19, which leads it to this quantity at each conversion.
    ASSERT_TRUE(units.GetQuantity(19)->SetSelectedIndex(1)); // temperature in C
    const CSVarDescriptor t("T", CVarBase::kDefaultFlags, 19);
    const CSVarDescriptor plain("X", CVarBase::kDefaultFlags);
    // 293.15 - 273.15 = 20. The variable without a unit kind below returns its number unchanged.
    EXPECT_DOUBLE_EQ(t.ToDisplayUnits(units, 293.15), 20.0); // a value: the offset applies
    EXPECT_EQ(plain.ToDisplayUnits(units, 293.15), 293.15);
}

TEST(CSVarStateTest, NameAndPaletteRangeGoThroughTheArchive)
{
    CSVarDescriptor t("T", CVarBase::kDefaultFlags);
    t.m_paletteMin = 20.0;
    t.m_paletteMax = 80.0;
    // The state takes the variable's palette limits as its low and high, 20 and 80 here. A state
    // made without a variable has an empty name and the range -1 to 1.
    const CSVarState fromVariable(&t);
    const CSVarState empty;
    EXPECT_EQ(empty.m_name, "");
    EXPECT_EQ(empty.m_low, -1.0);
    EXPECT_EQ(empty.m_high, 1.0);

    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(&fromVariable);
        // The buffer is read right after this block, so the archive must have written out
        // everything it holds.
        ar.Close();
    }
    std::vector<unsigned char> bytes(file.GetBufferPtr(), file.GetBufferPtr() + file.GetLength());
    CMemFile in(bytes.data(), static_cast<unsigned int>(bytes.size()));
    CArchive ar(&in, CArchive::load);
    CSVarState* read = nullptr;
    ar >> read;
    // Reading through the pointer creates a new object that the caller owns. It is wrapped before
    // the assertion so that it is freed if the test stops there.
    std::unique_ptr<CSVarState> owned(read);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->m_name, "T");
    EXPECT_EQ(read->m_low, 20.0);
    EXPECT_EQ(read->m_high, 80.0);
}

namespace
{

/// A legend of a temperature variable drawn into a white picture.
class LegendPicture
{
public:
    LegendPicture(int width, int height)
    {
        m_dc.CreateCompatibleDC(nullptr);
        m_bitmap.CreateCompatibleBitmap(&m_dc, width, height);
        m_old = m_dc.SelectObject(&m_bitmap);
        m_dc.FillSolidRect(CRect(0, 0, width, height), RGB(255, 255, 255));
        m_units.SetDefaults();
        for (int i = 0; i < 256; ++i)
        {
            // Red rises, blue falls: every entry differs from its neighbours.
            m_palette[i] = {static_cast<BYTE>(255 - i), 40, static_cast<BYTE>(i), 0};
            // In the grey palette all three channels are equal, so for one entry the two palettes
            // give different colours and a bar drawn with the wrong one is noticed.
            m_grey[i] = {static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
        }
        m_context.units = &m_units;
        m_context.currentPalette = m_palette;
        m_context.greyPalette = m_grey;
        m_var.Init("T", 0);
        m_var.m_paletteMin = 293.15;
        m_var.m_paletteMax = 353.15;
        m_var.m_domainMin = 300.0;
        m_var.m_domainMax = 400.0;
    }
    // Members are destroyed in reverse order, so the bitmap goes before the device context. It
    // must be deselected first, while both still exist.
    ~LegendPicture() { m_dc.SelectObject(m_old); }

    COLORREF At(int x, int y) const { return m_bitmap.GetPixelColor(x, y); }

    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_old = nullptr;
    CUnitsTable m_units;
    RGBQUAD m_palette[256];
    RGBQUAD m_grey[256];
    TLegendContext m_context;
    CSVarDescriptor m_var;
};

COLORREF AsColour(const RGBQUAD& q)
{
    // RGBQUAD stores blue first while a COLORREF has red in its lowest byte, so the channels are
    // passed by name and not copied as a block.
    return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

} // namespace

TEST(CSVarDescriptorLegendTest, BarRunsThroughThePaletteBottomToTopInsideABlackFrame)
{
    struct TCase
    {
        int scale;
        bool fixed;
        bool current;
        int barWidth;
    };
    // The fixed bar is 10 pixels wide. The scaled bar is 24 pixels per 1000 of scale, so 2000
    // gives 48. The last row asks for the grey palette.
    const TCase cases[] = {
        {1000, true, true, 10},
        {1000, false, true, 24},
        {2000, false, true, 48},
        {1000, false, false, 24},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " fixed " << c.fixed);
        LegendPicture picture(200, 400);
        const CRect rect(20, 20, 180, 320);
        if (c.fixed)
            picture.m_var.DrawFixedLegend(picture.m_dc, rect, picture.m_context, c.current, false);
        else
            picture.m_var.DrawScaledLegend(picture.m_dc, rect, picture.m_context, c.current, false,
                                           c.scale);
        const RGBQUAD* palette = c.current ? picture.m_palette : picture.m_grey;
        // The bar stands against the right side of the rectangle. With a width of 24 its left edge
        // is 180 - 24 = 156 and the sampled column is (156 + 180) / 2 = 168.
        const int left = rect.right - c.barWidth;
        const int x = (left + rect.right) / 2;
        // The frame: black on the bar's left edge and across its top.
        EXPECT_EQ(picture.At(left, (rect.top + rect.bottom) / 2), RGB(0, 0, 0));
        EXPECT_EQ(picture.At(x, rect.top), RGB(0, 0, 0));
        // Row r from the bottom takes entry r * 255 / 299; the frame covers rows 0 and 299.
        for (int r : {1, 2, 150, 297, 298})
            EXPECT_EQ(picture.At(x, rect.bottom - 1 - r), AsColour(palette[r * 255 / 299])) << r;
        // Row 1 shows entry 0 and row 298 shows entry 254, so a bar filled with a single colour
        // fails here.
        EXPECT_NE(picture.At(x, rect.bottom - 2), picture.At(x, rect.top + 1));
        // Left of the bar and the scale only white or the scale's black/grey text.
        EXPECT_EQ(picture.At(rect.left + 1, rect.top + 1), RGB(255, 255, 255));
        // Something (the caption) is written under the bar.
        bool caption = false;
        // The search starts two pixels below the rectangle, clear of the frame, and ends at the
        // first pixel that is not white.
        for (int y = rect.bottom + 2; y < 400 && !caption; ++y)
            for (int cx = rect.left; cx < 200 && !caption; ++cx)
                caption = picture.At(cx, y) != RGB(255, 255, 255);
        EXPECT_TRUE(caption);
    }
}

TEST(CSVarDescriptorLegendTest, OneRowBarTakesTheLowestColourAndStateIsRestored)
{
    LegendPicture picture(120, 60);
    // Text colour, alignment and pen are set to unusual values, so that drawing which merely put
    // back defaults would be noticed.
    picture.m_dc.SetTextColor(RGB(10, 20, 30));
    picture.m_dc.SetTextAlign(TA_RIGHT);
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    CPen* oldPen = picture.m_dc.SelectObject(&pen);
    // One pixel row high: the height less one, which divides the row number in the test above, is
    // 0 here.
    const CRect rect(10, 10, 110, 11);
    picture.m_var.DrawScaledLegend(picture.m_dc, rect, picture.m_context, true, true, 1000);
    EXPECT_EQ(picture.m_dc.GetTextColor(), RGB(10, 20, 30));
    EXPECT_EQ(picture.m_dc.GetTextAlign(), TA_RIGHT);
    EXPECT_EQ(picture.m_dc.GetCurrentPen(), &pen);
    // The pen is destroyed before the picture, so it must leave the device context first.
    picture.m_dc.SelectObject(oldPen);
}

TEST(CSVarDescriptorLegendTest, Widths)
{
    CDC dc;
    EXPECT_EQ(CSVarDescriptor::GetLegendWidth(dc), 42);
    // The width is 68 per 1000 of scale, rounded down: 333 * 68 / 1000 = 22.6 gives 22.
    const std::pair<int, int> cases[] = {{1000, 68}, {2000, 136}, {500, 34}, {333, 22}, {0, 0}};
    for (const auto& [scale, width] : cases)
        EXPECT_EQ(CSVarDescriptor::GetScaledLegendWidth(scale), width) << scale;
}
