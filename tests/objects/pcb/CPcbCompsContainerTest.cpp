// CPcbCompsContainer: its archive form against hand-built bytes, refused counts and elements,
// and the references it holds.
#include "objects/pcb/CPcbCompsContainer.h"

#include "model/tree/CNodeObj.h"

#include "foundation/ObjRefHolder.h"

#include "platform/CArchive.h"

#include "tests/foundation/ArchiveTestBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>

namespace
{
Bytes Word(std::uint16_t value)
{
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
}

Bytes Int32(std::int32_t value)
{
    Bytes bytes(4);
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
    return bytes;
}

Bytes NewClass(std::uint16_t schema, const char* name)
{
    return Concat({Word(0xFFFF), Word(schema), Word(static_cast<std::uint16_t>(std::strlen(name))),
                   Bytes(name, name + std::strlen(name))});
}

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
    const Bytes expected = Concat({NewClass(1, "CPcbCompsContainer"), Int32(0)});
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { ar.WriteObject(&container); }), expected);
    ASSERT_NE(Load(expected), nullptr);
    EXPECT_EQ(Load(expected)->GetCount(), 0);
}

TEST(CPcbCompsContainerTest, TypeStoredTwiceIsOneObjectAgain)
{
    CPcbCompsContainer container;
    CNodeObj* type = new CNodeObj;
    type->SetName("SO-8");
    container.Add(type);
    container.Add(type);
    const Bytes bytes = StoreBytes([&](CArchive& ar) { ar.WriteObject(&container); });
    const auto read = Load(bytes);
    ASSERT_EQ(read->GetCount(), 2);
    EXPECT_EQ(read->GetAt(0), read->GetAt(1));
    EXPECT_EQ(static_cast<CNodeObj*>(read->GetAt(0))->GetName(), CString("SO-8"));
    EXPECT_EQ(read->GetAt(0)->GetRefCount(), 2);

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
    const Case cases[] = {
        {"negative count", Concat({NewClass(1, "CPcbCompsContainer"), Int32(-1)})},
        {"count beyond the data", Concat({NewClass(1, "CPcbCompsContainer"), Int32(1000000)})},
        {"element that is not a counted object",
         Concat({NewClass(1, "CPcbCompsContainer"), Int32(1), NewClass(1, "CPcbCompsContainer"),
                 Int32(0)})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(Load(c.bytes), CArchiveException);
    }
}
} // namespace
