// The program's own cursors: every id the views ask for has a picture with its hot spot, the
// handles never meet the standard cursors', and the hot spot is read only from the picture's
// root element.
#include "platform/window/ResourceCursors.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// The cursors the project views and the viewer's 3-D view use, by resource id.
constexpr UINT kCursorIds[] = {117,   118,   124,   125,   127,   128,   129,   130,  131,
                               132,   133,   134,   135,   136,   137,   138,   139,  140,
                               141,   142,   267,   305,   306,   307,   329,   478,  1786,
                               31015, 31016, 31017, 31018, 31019, 31020};
} // namespace

TEST(ResourceCursorsTest, EveryCursorOfTheViewsHasAPictureAndAHotSpot)
{
    // A set drops duplicates, so the size check after the loop fails if two ids share a handle.
    std::set<HCURSOR> handles;
    for (const UINT id : kCursorIds)
    {
        SCOPED_TRACE(id);
        const HCURSOR cursor = LoadResourceCursor(id);
        ASSERT_NE(cursor, nullptr);
        // Loading an id again must give the same handle, so handles can be compared to tell
        // cursors apart.
        EXPECT_EQ(LoadResourceCursor(id), cursor) << "one handle per id";
        handles.insert(cursor);
        const std::optional<TCursorPicture> picture = GetCursorPicture(cursor);
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(picture->id, id);
        EXPECT_TRUE(ParseCursorHotSpot(picture->svg).has_value()) << "the picture names it";
        // A plain text search: the two attributes must stand in this order with one blank between
        // them, or a picture of the right size still fails.
        EXPECT_NE(picture->svg.find("width=\"32\" height=\"32\""), std::string_view::npos);
    }
    EXPECT_EQ(handles.size(), std::size(kCursorIds));
}

TEST(ResourceCursorsTest, StandardCursorsAndUnknownIdsHaveNoPicture)
{
    EXPECT_EQ(LoadResourceCursor(0), nullptr);
    EXPECT_EQ(LoadResourceCursor(9999), nullptr);
    // Past 65535, the largest 16-bit id, so it must be refused and not cut down to a smaller one.
    EXPECT_EQ(LoadResourceCursor(70000), nullptr);
    EXPECT_FALSE(GetCursorPicture(nullptr).has_value());
    for (const int standard : {IDC_ARROW, IDC_HAND, IDC_SIZEALL, IDC_NO, IDC_DRAGCOPY})
    {
        SCOPED_TRACE(standard);
        const HCURSOR cursor = LoadCursor(nullptr, standard);
        ASSERT_NE(cursor, nullptr);
        EXPECT_FALSE(GetCursorPicture(cursor).has_value());
        // Tried against each of the program's ids, so that a handle belongs to one kind of cursor
        // only and GetCursorPicture can tell them apart.
        for (const UINT id : kCursorIds)
            EXPECT_NE(LoadResourceCursor(id), cursor);
    }
}

TEST(ResourceCursorsTest, HotSpotComesFromTheRootElementOnly)
{
    struct TCase
    {
        const char* svg;
        std::optional<CPoint> expected;
    };
    // Both numbers must lie within the 32-pixel picture, 0 to 31, so 31 passes and 32 does not. A
    // blank or a comma may part them. One number, three numbers, a non-number, a value too large
    // for an int or a tag that never closes gives no hot spot, and neither does the attribute on a
    // child element or on a root that is not svg.
    const TCase cases[] = {
        {R"(<svg width="32" data-hotspot="16 16">)", CPoint(16, 16)},
        {R"(<?xml version="1.0"?><svg data-hotspot="0 31" x="1"></svg>)", CPoint(0, 31)},
        {R"(<svg data-hotspot="3,4">)", CPoint(3, 4)},
        {R"(<svg data-hotspot="32 0">)", std::nullopt},
        {R"(<svg data-hotspot="-1 5">)", std::nullopt},
        {R"(<svg data-hotspot="5">)", std::nullopt},
        {R"(<svg data-hotspot="5 x">)", std::nullopt},
        {R"(<svg data-hotspot="5 6 7">)", std::nullopt},
        {R"(<svg data-hotspot="99999999999999999999 1">)", std::nullopt},
        {R"(<svg data-hotspot="5 6)", std::nullopt},
        {R"(<svg width="32"><path data-hotspot="5 6"/></svg>)", std::nullopt},
        {R"(<path data-hotspot="5 6"/>)", std::nullopt},
        {"", std::nullopt},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.svg);
        // Compares optionals: an expected nullopt matches only a refusal, never a point such as 0,
        // 0.
        EXPECT_EQ(ParseCursorHotSpot(c.svg), c.expected);
    }
}
