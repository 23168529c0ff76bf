// The component-data library: its binary form against hand-built bytes, a tree read back
// equal, the reader's refusals of damaged data, and the counted references of the nodes.
#include "external/zuvdata/CZuvData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
/// Little-endian bytes, built by hand.
class CBytes
{
public:
    // Keeps the low eight bits of v and returns the builder, so that calls chain in the order of
    // the bytes. U32 and F64 push their bytes through it.
    CBytes& U8(unsigned v)
    {
        m_bytes.push_back(static_cast<char>(v));
        return *this;
    }
    // Shifts the value instead of copying its memory, so the lowest byte comes first whatever the
    // order of the machine: 0x05370000 becomes 00 00 37 05.
    CBytes& U32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            U8((v >> (8 * i)) & 0xFF);
        return *this;
    }
    // Sends the bit pattern of the double, so the comparison with the stored form is exact: 1.0 is
    // 0x3FF0000000000000 and ends in F0 3F.
    CBytes& F64(double v)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &v, 8);
        for (int i = 0; i < 8; ++i)
            U8((bits >> (8 * i)) & 0xFF);
        return *this;
    }
    // A length of four bytes, then the characters without a terminator: "now" takes 4 + 3 = 7
    // bytes, an empty text four zero bytes. The offsets in the test of damaged forms count on
    // these sizes.
    CBytes& Text(const std::string& t)
    {
        U32(static_cast<std::uint32_t>(t.size()));
        m_bytes += t;
        return *this;
    }
    CBytes& Raw(const std::string& t)
    {
        m_bytes += t;
        return *this;
    }
    const std::string& Get() const { return m_bytes; }

private:
    std::string m_bytes;
};

/// The look of the chip: green, painted face by face, its top face textured.
TZuvLook ChipLook()
{
    TZuvLook look;
    look.color = 0x00FF00u;
    look.perFace = 1;
    for (TZuvFaceLook& face : look.faces)
        face.color = 0x00FF00u;
    // Differs from the faces the loop filled, so faces written or read in the wrong order do not
    // compare equal.
    look.faces[5] = {1, 0x00FF00u, "Standard/Metal/Steel", 3};
    return look;
}

/// A group "Model" (type 19) holding one component "Chip" (link 1, 2.5 W, a look per face).
CZuvData* MakeData()
{
    CZuvData* data = nullptr;
    // CreateNew hands over one reference. It passes on to the caller of MakeData, who must release
    // it.
    CZuvData::CreateNew(&data);
    data->SetProjectInfo(0x05370000, 0, "/p/a.prj", "now");
    CZuvNodeGroup* group = nullptr;
    CZuvNodeGroup::CreateNew(&group);
    group->SetNodeInfo("Model", "", 19, 1, false);
    CZuvNodeComponent* chip = nullptr;
    CZuvNodeComponent::CreateNew(&chip);
    chip->SetNodeInfo("Chip", "U1", 1, 2, true);
    chip->SetLinkId(1);
    chip->SetMaxTemperature(398.15);
    chip->SetPower(1, 2.5);
    chip->SetVisualProps(ChipLook());
    group->AppendNode(chip);
    // The group took a reference of its own in AppendNode, so the chip lives on with the group as
    // its holder. The group itself is handed to data in the same way.
    chip->Release();
    data->SetRootObject(group);
    group->Release();
    return data;
}

/// The form of MakeData in `form` 1 (one colour, no names) or 2.
std::string ExpectedBytes(std::uint32_t form = 2)
{
    CBytes b;
    b.Raw("ZUVD").U32(form).U32(0x05370000).U32(0).Text("/p/a.prj").Text("now").U8(1);
    // A group ends with the number of its children, which follow at once. The 0 and 0.0 before
    // that number are the maximum temperature, not set for the group; the chip has 1 and 398.15
    // there.
    b.U8(1).Text("Model").Text("").U32(19).U32(1).U8(0).U8(0).F64(0.0).U32(1);
    b.U8(2).Text("Chip").Text("U1").U32(1).U32(2).U8(1).U8(1).F64(398.15);
    b.U32(1).U8(1).U32(1).F64(2.5).U32(0x00FF00).U32(0).U32(0);
    // The texture name, the per-face flag and the faces exist from form 2 on; form 1 goes straight
    // from the colour numbers to the matrix.
    if (form >= 2)
    {
        b.Text("").U8(1);
        for (int face = 0; face < 5; ++face)
            b.U8(0).U32(0x00FF00).Text("").U32(0);
        b.U8(1).U32(0x00FF00).Text("Standard/Metal/Steel").U32(3);
    }
    // An identity matrix closes the component in both forms. MakeData sets none, so this is what a
    // new component starts with. Groups carry no matrix, as the nested groups further down show.
    for (const double v : {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0})
        b.F64(v);
    return b.Get();
}

TEST(CZuvDataTest, TheFormIsWrittenByteForByte)
{
    CZuvData* data = MakeData();
    std::string bytes;
    data->WriteObject(bytes);
    EXPECT_EQ(bytes, ExpectedBytes());
    data->Release();
}

TEST(CZuvDataTest, ATreeReadsBackEqual)
{
    CZuvData* data = MakeData();
    std::string bytes;
    data->WriteObject(bytes);
    CZuvData* read = nullptr;
    std::string error;
    ASSERT_TRUE(CZuvData::ReadObject(bytes.data(), bytes.size(), &read, error)) << error;
    EXPECT_TRUE(read->IsEqual(*data));
    // The casts are unchecked and rest on the tree of MakeData: a group as root with a component
    // as child 0.
    const auto* chip = static_cast<const CZuvNodeComponent*>(
        static_cast<const CZuvNodeGroup*>(read->GetRootObject())->GetAt(0));
    EXPECT_EQ(chip->GetLinkId(), 1);
    EXPECT_EQ(chip->GetPower(), 2.5);
    read->Release();
    data->Release();
}

TEST(CZuvDataTest, TheFirstFormReadsWithOneColour)
{
    const std::string bytes = ExpectedBytes(1);
    CZuvData* read = nullptr;
    std::string error;
    ASSERT_TRUE(CZuvData::ReadObject(bytes.data(), bytes.size(), &read, error)) << error;
    const auto* chip = static_cast<const CZuvNodeComponent*>(
        static_cast<const CZuvNodeGroup*>(read->GetRootObject())->GetAt(0));
    // What form 1 does not carry must read as the defaults of TZuvLook, so only the colour is set
    // here.
    TZuvLook expected;
    expected.color = 0x00FF00u;
    EXPECT_EQ(chip->GetVisualProps(), expected);
    read->Release();
}

TEST(CZuvDataTest, EveryCutShortFormIsRefused)
{
    const std::string bytes = ExpectedBytes();
    for (std::size_t size = 0; size < bytes.size(); ++size)
    {
        SCOPED_TRACE(size);
        // An address of no object, never followed: the null expected below can then come only from
        // the reader clearing the pointer on failure.
        CZuvData* read = reinterpret_cast<CZuvData*>(1);
        std::string error;
        EXPECT_FALSE(CZuvData::ReadObject(bytes.data(), size, &read, error));
        EXPECT_EQ(read, nullptr);
        EXPECT_FALSE(error.empty());
    }
}

TEST(CZuvDataTest, DamagedFormsAreRefusedWithTheirReason)
{
    const std::string good = ExpectedBytes();
    // Offsets into the good form: the group's child count, the component's mark flag.
    const std::size_t childCount = 4 + 4 + 4 + 4 + 12 + 7 + 1 + 1 + 9 + 4 + 4 + 4 + 1 + 1 + 8;
    // The first offset is 68, and this one 68 + 4 + 1 + 8 + 6 + 4 + 4 = 95: the count, the chip's
    // kind, its two texts and two numbers lie between.
    const std::size_t chipMark = childCount + 4 + 1 + 8 + 6 + 4 + 4;
    std::string manyChildren = good;
    // Claims 0x0FFFFFFF children, 268435455, where the bytes of a single one follow.
    manyChildren.replace(childCount, 4, std::string("\xFF\xFF\xFF\x0F", 4));
    std::string badFlag = good;
    badFlag[chipMark] = 2;
    std::string badVersion = good;
    // Byte 4 is the lowest byte of the form number, right behind the mark, so form 2 becomes form
    // 3.
    badVersion[4] = 3;
    std::string badFaces = good;
    // After the mark: the maximum temperature, link, power, look and its texture name.
    badFaces[chipMark + 1 + 1 + 8 + 4 + 1 + 4 + 8 + 12 + 4] = 2;
    std::string badKind = good;
    badKind[childCount + 4] = 9;
    const struct
    {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"another mark", "ZUVX" + good.substr(4), "ZUVD"},
        {"unknown form version", badVersion, "form version 3"},
        {"a per-face flag of 2", badFaces, "neither 0 nor 1"},
        {"more children than bytes", manyChildren, "more than the data holds"},
        {"a flag of 2", badFlag, "neither 0 nor 1"},
        {"an unknown node kind", badKind, "unknown kind 9"},
        {"bytes after the tree", good + "x", "1 bytes follow"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CZuvData* read = nullptr;
        std::string error;
        EXPECT_FALSE(CZuvData::ReadObject(c.bytes.data(), c.bytes.size(), &read, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(CZuvDataTest, GroupsNestedTooDeeplyAreRefused)
{
    for (const int depth : {CZuvData::kMaxDepth, CZuvData::kMaxDepth + 1})
    {
        SCOPED_TRACE(depth);
        CBytes b;
        b.Raw("ZUVD").U32(1).U32(0).U32(0).Text("").Text("").U8(1);
        // Writes depth + 1 groups, each the single child of the one before, and the last with a
        // count of 0. The root counts as depth 0, so a chain down to kMaxDepth is accepted and one
        // level more is refused.
        for (int i = 0; i <= depth; ++i)
            b.U8(1).Text("").Text("").U32(18).U32(1).U8(0).U8(0).F64(0.0).U32(i < depth ? 1 : 0);
        CZuvData* read = nullptr;
        std::string error;
        const bool accepted = CZuvData::ReadObject(b.Get().data(), b.Get().size(), &read, error);
        EXPECT_EQ(accepted, depth <= CZuvData::kMaxDepth) << error;
        if (read)
            read->Release();
    }
}

TEST(CZuvDataTest, AGroupKeepsItsChildAfterItsMakerLetsGo)
{
    CZuvNodeGroup* group = nullptr;
    CZuvNodeGroup::CreateNew(&group);
    CZuvNodeComponent* child = nullptr;
    CZuvNodeComponent::CreateNew(&child);
    group->AppendNode(child);
    // One reference from CreateNew and one taken by AppendNode.
    EXPECT_EQ(child->GetRefCount(), 2);
    child->Release();
    EXPECT_EQ(group->GetAt(0)->GetRefCount(), 1);
    group->Release();
}
} // namespace
