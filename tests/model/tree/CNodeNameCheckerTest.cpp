// Node names: what a name may look like, uniqueness among a group's other children, and the
// name-conflict question when a node enters a group.
#include "model/tree/CNodeNameChecker.h"

#include "tests/model/ModelTestSupport.h"

#include "model/IEditingDialogs.h"

#include <gtest/gtest.h>

namespace
{
TEST(CNodeNameCheckerTest, ValidNames)
{
    const struct
    {
        const char* name;
        bool valid;
    } cases[] = {{"Block", true}, {"Block [2]", true}, {"a.b-c d", true}, {"\xC3\xA9", true},
                 {"", false},     {nullptr, false},    {"[Side]", false}, {"a/b", false},
                 {"a\\b", false}, {"/", false}};
    const CNodeNameChecker checker(nullptr, nullptr);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name ? c.name : "(null)");
        EXPECT_EQ(IsValidNodeName(c.name), c.valid);
        EXPECT_EQ(checker.IsValid(c.name), c.valid);
    }
}

TEST(CNodeNameCheckerTest, UniqueAmongTheOtherChildren)
{
    const ObjRefHolder<CGroupObj> group(MakeNode<CGroupObj>("G"));
    auto* fan = MakeNode<CNodeObj>("Fan");
    group->AddChild(fan);
    group->AddChild(MakeNode<CNodeObj>("Block"));

    const CNodeNameChecker forFan(group.Get(), fan);
    EXPECT_TRUE(forFan.IsUnique("Fan")) << "renaming to its own name";
    EXPECT_FALSE(forFan.IsUnique("Block"));
    EXPECT_TRUE(forFan.IsUnique("block")) << "case counts";
    EXPECT_TRUE(forFan.IsUnique("Heater"));

    const CNodeNameChecker forNewcomer(group.Get(), nullptr);
    EXPECT_FALSE(forNewcomer.IsUnique("Fan"));
    const CNodeNameChecker noGroup(nullptr, fan);
    EXPECT_TRUE(noGroup.IsUnique("Block"));
    EXPECT_TRUE(IsUniqueChildName(nullptr, "Fan", nullptr));
}

class CRenamingDialogs : public IEditingDialogs
{
public:
    int RunNotesDialog(CNodeNotes*, CWnd*) override { return -1; }
    int ResolveName(const INameChecker& checker, const char* name, CString& newName, CWnd*) override
    {
        if (checker.IsUnique(name))
        {
            newName = name;
            return 1;
        }
        if (m_bCancel)
            return 0;
        newName = "Fan 2";
        return 2;
    }
    bool m_bCancel = false;
};

TEST(CNodeNameCheckerTest, NameConflictWhenEnteringAGroup)
{
    const ObjRefHolder<CGroupObj> group(MakeNode<CGroupObj>("G"));
    group->AddChild(MakeNode<CNodeObj>("Fan"));
    const struct
    {
        const char* name;
        bool cancel;
        bool result;
        const char* after;
    } cases[] = {{"Heater", false, true, "Heater"},
                 {"Fan", false, true, "Fan 2"},
                 {"Fan", true, false, "Fan"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CRenamingDialogs dialogs;
        dialogs.m_bCancel = c.cancel;
        const TScopedRegistration<IEditingDialogs> registration(dialogs);
        const ObjRefHolder<CNodeObj> node(MakeNode<CNodeObj>(c.name));
        EXPECT_EQ(EnsureUniqueNameInGroup(group.Get(), node.Get(), nullptr), c.result);
        EXPECT_EQ(node->GetName(), c.after);
    }
}
} // namespace
