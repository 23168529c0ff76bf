// CPcbCompsContainer: its archive form against hand-built bytes, refused counts and elements,
// and the references it holds.
#include "objects/pcb/CPcbCompsContainer.h"

#include "foundation/ObjRefHolder.h"

#include "platform/CArchive.h"

#include "tests/platform/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>

namespace
{
// The object read passes to the returned pointer, declared outside the callback so that it
// outlives the archive. A CArchiveException from the reader comes through to the caller.
std::unique_ptr<CPcbCompsContainer> Load(const Bytes& bytes)
{
    std::unique_ptr<CPcbCompsContainer> result;
    LoadBytes(bytes,
              [&](CArchive& ar)
              {
                  result.reset(static_cast<CPcbCompsContainer*>(
                      ar.ReadObject(RUNTIME_CLASS(CPcbCompsContainer))));
              });
    return result;
}

TEST(CPcbCompsContainerTest, EmptyContainerBytes)
{
    CPcbCompsContainer container;
    const Bytes expected = Cat({NewClass("CPcbCompsContainer", 1), Int(0)});
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { ar.WriteObject(&container); }), expected);
    ASSERT_NE(Load(expected), nullptr);
    EXPECT_EQ(Load(expected)->GetCount(), 0);
}

TEST(CPcbCompsContainerTest, TypeStoredTwiceIsOneObjectAgain)
{
    CPcbCompsContainer container;
    auto* type = new CPcbComp_Box;
    type->Name = "SO-8";
    container.Add(type);
    // Adding one pointer twice fills two slots with the same object, and the archive has to keep
    // that identity instead of giving back two equal types.
    container.Add(type);
    const Bytes bytes = StoreBytes([&](CArchive& ar) { ar.WriteObject(&container); });
    const auto read = Load(bytes);
    ASSERT_EQ(read->GetCount(), 2);
    EXPECT_EQ(read->GetAt(0), read->GetAt(1));
    EXPECT_EQ(read->GetAt(0)->Name, CString("SO-8"));
    // One reference for each of the two slots: a count of 3 would mean that reading had left one
    // of its own behind.
    EXPECT_EQ(read->GetAt(0)->GetRefCount(), 2);

    // Only one of the two entries goes, so the count falls from 2 to 1.
    EXPECT_TRUE(container.Remove(type));
    EXPECT_EQ(container.GetCount(), 1);
    EXPECT_FALSE(container.Remove(nullptr));
}

TEST(CPcbCompsContainerTest, DamagedInputIsRefused)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
    };
    // The second count claims a million elements with no bytes after it. The last case nests a
    // well-formed container, refused for its class alone.
    const Case cases[] = {
        {"negative count", Cat({NewClass("CPcbCompsContainer", 1), Int(-1)})},
        {"count beyond the data", Cat({NewClass("CPcbCompsContainer", 1), Int(1000000)})},
        {"element that is not a component type", Cat({NewClass("CPcbCompsContainer", 1), Int(1),
                                                      NewClass("CPcbCompsContainer", 1), Int(0)})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(Load(c.bytes), CArchiveException);
    }
}
} // namespace
