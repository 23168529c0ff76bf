// The clipboard block of a node: a tree with its text comes back equal, with the block's bytes
// as the archive form followed by the text; blocks that hold no valid archive give no node and
// an empty text.
#include "model/tree/NodeClipboard.h"

#include "tests/model/ModelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
TEST(NodeClipboardTest, TreeAndTextComeBack)
{
    const ObjRefHolder<CGroupObj> group(MakeNode<CGroupObj>("Assembly", {1, 2, 3}));
    group->SetGuid(MakeGuid(4));
    auto* child = MakeNode<CTestBoxNode>("Part");
    child->SetSize({1, 1, 1});
    child->SetLabel("P");
    group->AddChild(child);

    const Bytes block = WriteNodeToClipboard(group.Get(), "from the model");
    const Bytes expected = Cat({StoreObject(group.Get()), Text("from the model")});
    EXPECT_EQ(block, expected);

    ObjRefHolder<CNodeObj> node;
    CString text;
    ASSERT_TRUE(ReadNodeFromClipboard(block, node, text));
    ExpectSameTree(group.Get(), node.Get());
    EXPECT_EQ(text, "from the model");
    EXPECT_EQ(node->GetRefCount(), 1);
    EXPECT_EQ(node->GetParent(), nullptr);
}

// Names and paths outside Windows-1252 (found by fuzzing: they came back as "?").
TEST(NodeClipboardTest, TextOutsideTheCodePageComesBack)
{
    const ObjRefHolder<CGroupObj> group(MakeNode<CGroupObj>("Плата 主板", {0, 0, 0}));
    const CString path = "/home/用户/Корпус.hcc";
    const Bytes block = WriteNodeToClipboard(group.Get(), path);

    ObjRefHolder<CNodeObj> node;
    CString text;
    ASSERT_TRUE(ReadNodeFromClipboard(block, node, text));
    EXPECT_EQ(node->GetName(), "Плата 主板");
    EXPECT_EQ(text, path);
    EXPECT_EQ(WriteNodeToClipboard(node.Get(), text), block);
}

TEST(NodeClipboardTest, InvalidBlocksGiveNothing)
{
    const ObjRefHolder<CNodeObj> plain(MakeNode<CNodeObj>("Plain"));
    const Bytes good = WriteNodeToClipboard(plain.Get(), "text");
    Bytes truncated = good;
    truncated.resize(good.size() - 2);
    const struct
    {
        const char* what;
        Bytes block;
    } cases[] = {
        {"empty", {}},
        {"garbage", {0x12, 0x34, 0x56}},
        {"truncated text", truncated},
        {"unknown class", Cat({NewClass("CNoSuchNode", 0), Text("x")})},
        {"an object that is no node", Cat({NewClass("CNodeNotes", 0), Text("x")})},
        {"no node at all", Cat({Word(0), Text("text")})},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ObjRefHolder<CNodeObj> node(MakeNode<CNodeObj>("Previous"));
        CString text = "previous";
        EXPECT_FALSE(ReadNodeFromClipboard(c.block, node, text));
        EXPECT_FALSE(node);
        EXPECT_TRUE(text.IsEmpty());
    }
}
} // namespace
