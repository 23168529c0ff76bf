// Node names: what a name may look like, uniqueness among a group's other children, and the
// name-conflict question when a node enters a group.
#include "model/tree/CNodeNameChecker.h"

#include "tests/model/ModelTestSupport.h"

#include "model/IEditingDialogs.h"
#include "model/UniqueName.h"

#include <gtest/gtest.h>

namespace
{
// Both the free function and a checker made without group or node must give the expected answer,
// so validity depends on the text alone. A bracket is refused at the start of a name but not
// further in: "Block [2]" passes and "[Side]" does not.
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

    // The second argument is the child left out of the comparison. With fan excluded its present
    // name counts as free; with nullptr, as for a node that is not yet a child, the same name is
    // taken.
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

TEST(CNodeNameCheckerTest, ManyQuestionsGetTheAnswersOfOne)
{
    // A search for a free name asks one checker many times; every answer is the one a fresh
    // checker gives, whatever was asked before (the node itself and repeated names included).
    const ObjRefHolder<CGroupObj> group(MakeNode<CGroupObj>("G"));
    CNodeObj* self = nullptr;
    for (int i = 1; i <= 40; ++i)
    {
        CString name;
        // The 30th child is named Comp-7 instead of Comp-30, which gives the group one duplicate
        // name and one gap in the numbering.
        name.Format("Comp-%d", i == 30 ? 7 : i);
        auto* child = MakeNode<CNodeObj>(name.GetString());
        group->AddChild(child);
        if (i == 20)
            self = child;
    }
    // Comp-1 and Comp-20 come again at the end, so a checker that keeps state between questions is
    // asked about them a second time.
    const char* const names[] = {"Comp-1", "Comp-20", "Comp-30", "Comp-7", "Comp-41",
                                 "comp-1", "",        nullptr,   "Comp-1", "Comp-20"};
    const CNodeObj* const excluded[] = {nullptr, self};
    for (const CNodeObj* node : excluded)
    {
        const CNodeNameChecker asked(group.Get(), node);
        for (const char* name : names)
        {
            SCOPED_TRACE(name ? name : "(null)");
            EXPECT_EQ(asked.IsUnique(name), CNodeNameChecker(group.Get(), node).IsUnique(name));
            EXPECT_EQ(asked.IsUnique(name), IsUniqueChildName(group.Get(), name, node));
        }
    }

    // Counting on from the first name finds the node's own name, then the first gap.
    CString unique;
    // Counting starts at Comp-1, which is taken. With self excluded, Comp-2 to Comp-19 are taken
    // and Comp-20 is free; with nobody excluded, the count runs on to the gap at Comp-30. The
    // result is false because the wanted name had to change.
    EXPECT_FALSE(MakeUniqueName(CNodeNameChecker(group.Get(), self), "Comp-1", unique, "-%d", 0));
    EXPECT_EQ(unique, "Comp-20");
    EXPECT_FALSE(MakeUniqueName(CNodeNameChecker(group.Get(), nullptr), "Comp-1", unique, "-%d", 0));
    EXPECT_EQ(unique, "Comp-30");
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
        // Cancelling matters only once the checker has found the name taken; newName is then left
        // untouched.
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
        // Declared after dialogs, so it is destroyed first and the registration ends while the
        // dialogs object still exists.
        const TScopedRegistration<IEditingDialogs> registration(dialogs);
        const ObjRefHolder<CNodeObj> node(MakeNode<CNodeObj>(c.name));
        // The node is not added to the group here. The call only settles its name: "Fan" becomes
        // "Fan 2" when the dialog answers 2, and stays "Fan" with a false result when it answers
        // 0.
        EXPECT_EQ(EnsureUniqueNameInGroup(group.Get(), node.Get(), nullptr), c.result);
        EXPECT_EQ(node->GetName(), c.after);
    }
}
} // namespace
