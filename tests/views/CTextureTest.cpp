// Textures: the full name by which looks store them, and their reference count.
#include "views/CTexture.h"

#include "foundation/TObjRef.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
TEST(CTexture, FullNameJoinsLibraryFoldersAndNameWithSlashes)
{
    const struct
    {
        const char* library;
        // Outermost folder first; an empty list leaves just the library and the name, as in
        // "Standard/Steel".
        std::vector<CString> folders;
        const char* name;
        const char* fullName;
    } cases[] = {
        {"Standard", {}, "Steel", "Standard/Steel"},
        {"Standard", {"Metals"}, "Steel", "Standard/Metals/Steel"},
        {"My textures", {"Woods", "Dark"}, "Oak 2", "My textures/Woods/Dark/Oak 2"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fullName);
        const TObjRef<ITexture> texture(new CTexture(c.library, c.folders, c.name));
        // Starts non-empty so that a GetFullName that appended to the string, or left it alone,
        // would fail the comparison.
        CString fullName = "stale";
        texture->GetFullName(fullName);
        EXPECT_EQ(fullName, c.fullName);
    }
}

/// Reports its deletion.
class CWatchedTexture : public CTexture
{
public:
    explicit CWatchedTexture(int& deleted) : CTexture("Standard", {}, "Steel"), m_deleted(deleted)
    {
    }

protected:
    // Counts instead of setting a flag, so a second deletion would show as 2.
    ~CWatchedTexture() override { ++m_deleted; }

private:
    // Refers to the test's own variable, which can still be read once the texture is gone.
    int& m_deleted;
};

TEST(CTexture, LastHolderDeletesIt)
{
    int deleted = 0;
    auto* texture = new CWatchedTexture(deleted);
    // A new texture has no holder yet: `first` takes the count from 0 to 1, `second` to 2.
    EXPECT_EQ(texture->GetRefCount(), 0);
    {
        const TObjRef<ITexture> first(texture);
        {
            const TObjRef<ITexture> second(first);
            EXPECT_EQ(texture->GetRefCount(), 2);
        }
        EXPECT_EQ(deleted, 0);
    }
    // The count fell to 0 with `first`, so `texture` dangles here and only `deleted` may be read.
    EXPECT_EQ(deleted, 1);
}
} // namespace
