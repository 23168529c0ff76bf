// TMemoryDC: the bitmap selected while the context lives, the earlier selection given back,
// and owned bitmaps deleted on release.
#include "foundation/TMemoryDC.h"

#include "platform/paint/CDC.h"

#include <gtest/gtest.h>

namespace
{

/// A bitmap that reports its deletion.
class WatchedBitmap : public CBitmap
{
public:
    // Keeps a reference to the caller's flag, which must outlive the bitmap because the destructor
    // writes to it.
    explicit WatchedBitmap(bool& deleted) : m_deleted(deleted) {}
    ~WatchedBitmap() override { m_deleted = true; }

private:
    bool& m_deleted;
};

} // namespace

TEST(TMemoryDCTest, DrawsIntoTheSelectedBitmapAndReleases)
{
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, 8, 8));
    TMemoryDC memory;
    EXPECT_EQ(memory.GetDC(), nullptr);
    ASSERT_TRUE(memory.Create(nullptr, &bitmap));
    ASSERT_NE(memory.GetDC(), nullptr);
    EXPECT_EQ(memory.GetBitmap(), &bitmap);
    EXPECT_EQ(memory.GetDC()->GetCurrentBitmap(), &bitmap);
    EXPECT_FALSE(memory.OwnsBitmap());
    // The rectangle covers x and y from 1 to 2, so pixel (2, 2), read after the release, is its
    // last one.
    memory.GetDC()->FillSolidRect(1, 1, 2, 2, RGB(9, 8, 7));
    memory.Release();
    EXPECT_EQ(memory.GetDC(), nullptr);
    EXPECT_EQ(memory.GetBitmap(), nullptr);
    // The borrowed bitmap survives with what was drawn.
    EXPECT_EQ(bitmap.GetPixelColor(2, 2), RGB(9, 8, 7));
    // A second release finds nothing selected and must do no harm.
    memory.Release();
    // The cast names the overload that borrows its bitmap; given none, Create reports failure.
    EXPECT_FALSE(memory.Create(nullptr, static_cast<CBitmap*>(nullptr)));
}

TEST(TMemoryDCTest, OwnedBitmapIsDeletedOnReleaseAndOnRecreate)
{
    bool deleted = false;
    auto bitmap = std::make_unique<WatchedBitmap>(deleted);
    ASSERT_TRUE(bitmap->CreateCompatibleBitmap(nullptr, 4, 4));
    TMemoryDC memory;
    ASSERT_TRUE(memory.Create(nullptr, std::move(bitmap)));
    EXPECT_TRUE(memory.OwnsBitmap());
    memory.Release();
    EXPECT_TRUE(deleted);

    // The first bitmap set the flag when it was deleted, so it is cleared before watching the
    // second.
    deleted = false;
    ASSERT_TRUE(memory.Create(nullptr, std::make_unique<WatchedBitmap>(deleted)));
    CBitmap other;
    other.CreateCompatibleBitmap(nullptr, 2, 2);
    // No Release comes first: Create itself has to delete the owned bitmap and switch to
    // borrowing.
    ASSERT_TRUE(memory.Create(nullptr, &other));
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(memory.OwnsBitmap());
}

TEST(TMemoryDCTest, DestructionReleasesAnOwnedBitmap)
{
    bool deleted = false;
    {
        // The inner scope ends the context while the flag lives on, so the destructor's effect can
        // be read afterwards.
        TMemoryDC memory;
        ASSERT_TRUE(memory.Create(nullptr, std::make_unique<WatchedBitmap>(deleted)));
    }
    EXPECT_TRUE(deleted);
}
