// CLayeredImageList: strides and image indices, composition of layers through their
// transparent colours, hit tests, the spare state vector, more than fifteen states in one slot,
// and the tables it refuses.
#include "ui/CLayeredImageList.h"

#include "ui/ResourceBitmaps.h"

#include <gtest/gtest.h>

namespace
{

// Checks how a table of layers is expanded into one finished image for each combination of states.
// The fixture registers coloured strips as resource bitmaps; Build cuts them into frames, paints
// the layers in table order and appends the results to m_images. A state vector then gives an
// image index, and Pixel() reads that image back to see which frame each layer showed. Slot -1
// marks a fixed layer without states. The strips are registered by number outside the fixture, so
// TearDown replaces them with empty bitmaps.
constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr UINT kKindStrip = 8101;
constexpr UINT kMarkStrip = 8102;
constexpr UINT kFixedStrip = 8103;
constexpr UINT kWideStrip = 8104;

/// A strip of `frames` frames of w x h; frame f is filled with colourOf(f) except the pixels
/// the `hole` test leaves in the transparent colour.
template <class ColorOf, class Hole>
void AddStrip(UINT id, int frames, int w, int h, ColorOf colorOf, Hole hole)
{
    // Frames stand side by side, so pixel x of frame f is column f * w + x: with w = 8, pixel 3 of
    // frame 2 is column 19. A failed assertion leaves only this helper, not the calling test.
    CBitmap strip;
    ASSERT_TRUE(strip.CreateCompatibleBitmap(nullptr, frames * w, h));
    for (int f = 0; f < frames; ++f)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                strip.SetPixelColor(f * w + x, y, hole(x, y) ? kKey : colorOf(f));
    AddResourceBitmap(id, strip);
}

// COLORREF holds red in its lowest byte while the image pixels hold blue there, so the two swap
// places and full alpha is added: RGB(10, 0, 0) becomes 0xFF0A0000.
std::uint32_t Argb(COLORREF c)
{
    return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}

// Gives red values 10, 50 and 90 for frames 0 to 2, so no two frames look alike and none matches
// kKey.
COLORREF KindColor(int f)
{
    return RGB(10 + 40 * f, 0, 0);
}
// Meant for frames 0 and 1 only, as frame 2 would give 300, which does not fit a byte.
COLORREF MarkColor(int f)
{
    return RGB(0, 100 + 100 * f, 0);
}

class CLayeredImageListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Kind icons: 3 states, 8 x 8, solid. Marks: 2 states, 4 x 4 with a transparent
        // left column. A fixed frame: one 8 x 8 frame transparent except its top row.
        AddStrip(kKindStrip, 3, 8, 8, KindColor, [](int, int) { return false; });
        AddStrip(kMarkStrip, 2, 4, 4, MarkColor, [](int x, int) { return x == 0; });
        AddStrip(
            kFixedStrip, 1, 8, 8, [](int) { return RGB(0, 0, 250); },
            [](int, int y) { return y != 0; });
        ASSERT_TRUE(m_images.Create(12, 8, ILC_COLOR32 | ILC_MASK, 0, 4));
        // One image already in the list: the build starts after it.
        ASSERT_EQ(m_images.Add(12, 8, std::vector<std::uint32_t>(96, 0u)), 0);
    }
    void TearDown() override
    {
        for (UINT id : {kKindStrip, kMarkStrip, kFixedStrip, kWideStrip})
            AddResourceBitmap(id, CBitmap());
    }
    // Pixels lie row by row, 12 to a row. at() stops an index past the image, but x has to stay
    // below 12 or it reads from the next row.
    std::uint32_t Pixel(int image, int x, int y) const
    {
        return m_images.GetImage(image).pixels.at(static_cast<size_t>(y) * 12 + x);
    }

    CImageList m_images;
    CLayeredImageList m_list;
};

} // namespace

// Slot 0 changes fastest, and each step of slot 1 skips the 3 states of slot 0: {2, 1} gives 1 + 2
// + 1 * 3 = 6, the last image. The state counts follow from strip and rectangle widths, 24 / 8 = 3
// for the kinds and 8 / 4 = 2 for the marks.
TEST_F(CLayeredImageListTest, ThreeAndTwoStatesMakeSixImagesIndexedByStride)
{
    const CLayeredImageList::TLayer layers[] = {
        {0, CRect(0, 0, 8, 8), kKindStrip, kKey},
        {1, CRect(8, 4, 12, 8), kMarkStrip, kKey},
    };
    ASSERT_TRUE(m_list.Build(m_images, 2, layers));
    EXPECT_EQ(m_list.GetBaseIndex(), 1);
    EXPECT_EQ(m_list.GetCombinationCount(), 6);
    EXPECT_EQ(m_images.GetImageCount(), 7);

    auto state = m_list.NewState();
    ASSERT_EQ(state->states.size(), 2u);
    state->states = {2, 1};
    EXPECT_EQ(m_list.GetImageIndex(*state), 1 + 2 + 1 * 3);
    // Image base + 5 shows kind frame 2 and mark frame 1.
    EXPECT_EQ(Pixel(6, 3, 3), Argb(KindColor(2)));
    EXPECT_EQ(Pixel(6, 10, 6), Argb(MarkColor(1)));
    EXPECT_EQ(Pixel(6, 8, 6), 0u) << "the mark's transparent column shows nothing";
    EXPECT_EQ(Pixel(6, 10, 1), 0u) << "outside every layer";
    state->states = {0, 0};
    EXPECT_EQ(m_list.GetImageIndex(*state), 1);
    EXPECT_EQ(Pixel(1, 3, 3), Argb(KindColor(0)));
    EXPECT_EQ(Pixel(1, 10, 6), Argb(MarkColor(0)));

    // States outside their slot name no image.
    state->states = {3, 0};
    EXPECT_EQ(m_list.GetImageIndex(*state), -1);
    state->states = {0};
    EXPECT_EQ(m_list.GetImageIndex(*state), -1);
}

TEST_F(CLayeredImageListTest, LaterLayersCoverEarlierOnesExceptWhereTransparent)
{
    const CLayeredImageList::TLayer layers[] = {
        {0, CRect(0, 0, 8, 8), kKindStrip, kKey},
        {-1, CRect(0, 0, 8, 8), kFixedStrip, kKey},
    };
    ASSERT_TRUE(m_list.Build(m_images, 2, layers));
    EXPECT_EQ(m_list.GetCombinationCount(), 3) << "a fixed layer adds no states";
    for (int image = 1; image <= 3; ++image)
    {
        SCOPED_TRACE(image);
        EXPECT_EQ(Pixel(image, 4, 0), Argb(RGB(0, 0, 250))) << "the fixed layer's top row";
        EXPECT_EQ(Pixel(image, 4, 1), Argb(KindColor(image - 1))) << "the kind shows through";
    }
}

// Rectangles decide, not pixels: (8, 4) is in the mark's transparent column and still hits slot 1.
// Right and bottom edges are outside. A fixed layer does not count, so (8, 3), which only that
// layer covers, gives -1.
TEST_F(CLayeredImageListTest, HitTestFindsTheSlotUnderThePoint)
{
    const CLayeredImageList::TLayer layers[] = {
        {-1, CRect(0, 0, 12, 8), kFixedStrip, kKey},
        {0, CRect(0, 0, 8, 8), kKindStrip, kKey},
        {1, CRect(8, 4, 12, 8), kMarkStrip, kKey},
    };
    ASSERT_TRUE(m_list.Build(m_images, 3, layers));
    struct Case
    {
        CPoint at;
        int slot;
    } cases[] = {{{0, 0}, 0},  {{7, 7}, 0},   {{8, 4}, 1},   {{11, 7}, 1},
                 {{8, 3}, -1}, {{12, 7}, -1}, {{-1, 0}, -1}, {{3, 8}, -1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        EXPECT_EQ(m_list.HitTestLayer(c.at.x, c.at.y), c.slot);
    }
}

// State 16 needs a fifth bit: cut to four bits it would show frame 0, and 21 would show frame 5.
// Each frame has its own colour to reveal this. States {21, 1} give 1 + 21 + 1 * 22 = 44, the last
// image.
TEST_F(CLayeredImageListTest, MoreThanFifteenStatesInOneSlot)
{
    AddStrip(
        kWideStrip, 22, 8, 8, [](int f) { return RGB(f, 2 * f, 3 * f); },
        [](int, int) { return false; });
    const CLayeredImageList::TLayer layers[] = {
        {0, CRect(0, 0, 8, 8), kWideStrip, kKey},
        {1, CRect(8, 4, 12, 8), kMarkStrip, kKey},
    };
    ASSERT_TRUE(m_list.Build(m_images, 2, layers));
    EXPECT_EQ(m_list.GetStateCount(0), 22);
    EXPECT_EQ(m_list.GetCombinationCount(), 44);
    auto state = m_list.NewState();
    state->states = {21, 1};
    const int index = m_list.GetImageIndex(*state);
    EXPECT_EQ(index, 1 + 21 + 22);
    EXPECT_EQ(Pixel(index, 2, 2), Argb(RGB(21, 42, 63)));
    state->states = {16, 0};
    EXPECT_EQ(Pixel(m_list.GetImageIndex(*state), 2, 2), Argb(RGB(16, 32, 48)));
}

TEST_F(CLayeredImageListTest, SpareStateIsReusedAndRebuildsStartAfresh)
{
    const CLayeredImageList::TLayer layers[] = {{0, CRect(0, 0, 8, 8), kKindStrip, kKey}};
    ASSERT_TRUE(m_list.Build(m_images, 1, layers));
    auto first = m_list.NewState();
    first->states = {2};
    // Noted before the move below, which hands ownership to the list and leaves first empty.
    CLayeredImageList::CState* address = first.get();
    m_list.ReleaseState(std::move(first));
    auto again = m_list.NewState();
    EXPECT_EQ(again.get(), address) << "the spare comes back";
    EXPECT_EQ(again->states, std::vector<int>{0}) << "with its states cleared";
    EXPECT_EQ(again->list, &m_list);

    // The images of the first build stay in m_images at 1 to 3, so the second set starts at 4.
    ASSERT_TRUE(m_list.Build(m_images, 1, layers));
    EXPECT_EQ(m_list.GetBaseIndex(), 4) << "a second build adds after the first";
    m_list.Clear();
    EXPECT_EQ(m_list.GetSlotCount(), 0);
    // The state outlives the slots it was made for and then names no image.
    EXPECT_EQ(m_list.GetImageIndex(*again), -1);
}

TEST_F(CLayeredImageListTest, RefusedAndDegenerateTables)
{
    const CLayeredImageList::TLayer outOfRange[] = {{5, CRect(0, 0, 8, 8), kKindStrip, kKey}};
    EXPECT_FALSE(m_list.Build(m_images, 1, outOfRange));
    EXPECT_EQ(m_images.GetImageCount(), 1) << "nothing added";

    // A missing bitmap and a rectangle of no width: one state each, nothing drawn.
    const CLayeredImageList::TLayer degenerate[] = {
        {0, CRect(0, 0, 8, 8), 9999, kKey},
        {1, CRect(4, 0, 4, 8), kKindStrip, kKey},
    };
    ASSERT_TRUE(m_list.Build(m_images, 2, degenerate));
    EXPECT_EQ(m_list.GetCombinationCount(), 1);
    EXPECT_EQ(Pixel(1, 3, 3), 0u);

    // Too many combinations: 22 states in each of three slots.
    AddStrip(
        kWideStrip, 22, 1, 1, [](int) { return RGB(1, 1, 1); }, [](int, int) { return false; });
    // 22 * 22 * 22 would be 10648 images; Build refuses without adding even one.
    const CLayeredImageList::TLayer huge[] = {
        {0, CRect(0, 0, 1, 1), kWideStrip, kKey},
        {1, CRect(1, 0, 2, 1), kWideStrip, kKey},
        {2, CRect(2, 0, 3, 1), kWideStrip, kKey},
    };
    // Read here because the degenerate build above has already added an image.
    const int before = m_images.GetImageCount();
    EXPECT_FALSE(m_list.Build(m_images, 3, huge));
    EXPECT_EQ(m_images.GetImageCount(), before);
}
