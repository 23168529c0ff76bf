// The editing dialogs as model code reaches them: the headless default never asks (the notes
// dialog cannot run, a name conflict is cancelled unless the name is free) and a registered
// implementation takes over for its scope.
#include "model/IEditingDialogs.h"

#include "model/INameChecker.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
class CSetNameChecker : public INameChecker
{
public:
    bool IsValid(const char* name) const override { return name && *name; }
    bool IsUnique(const char* name) const override { return m_taken.count(name) == 0; }

    std::set<std::string> m_taken = {"Block", "Fan"};
};

class CAnsweringDialogs : public IEditingDialogs
{
public:
    int RunNotesDialog(CNodeNotes*, CWnd*) override { return 1; }
    int ResolveName(const INameChecker&, const char*, CString& newName, CWnd*) override
    {
        newName = "Block 2";
        return 2;
    }
};

TEST(IEditingDialogsTest, HeadlessDefaultNeverAsks)
{
    const CSetNameChecker checker;
    const struct
    {
        const char* name;
        int result;
        const char* newName;
    } cases[] = {{"Heater", 1, "Heater"}, {"Block", 0, "untouched"}, {"Fan", 0, "untouched"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CString newName = "untouched";
        EXPECT_EQ(TRegistry<IEditingDialogs>::Get().ResolveName(checker, c.name, newName, nullptr),
                  c.result);
        EXPECT_EQ(newName, c.newName);
    }
    EXPECT_EQ(TRegistry<IEditingDialogs>::Get().RunNotesDialog(nullptr, nullptr), -1);
}

TEST(IEditingDialogsTest, RegisteredDialogsAnswerForTheirScope)
{
    const CSetNameChecker checker;
    CAnsweringDialogs dialogs;
    CString newName;
    {
        const TScopedRegistration<IEditingDialogs> registration(dialogs);
        EXPECT_EQ(&TRegistry<IEditingDialogs>::Get(), &dialogs);
        EXPECT_EQ(TRegistry<IEditingDialogs>::Get().ResolveName(checker, "Block", newName, nullptr),
                  2);
        EXPECT_EQ(newName, "Block 2");
    }
    EXPECT_NE(&TRegistry<IEditingDialogs>::Get(), &dialogs);
}
} // namespace
