// The notes object: its text travels in JSON only; the archive form is the class tag alone.
#include "model/tree/CNodeNotes.h"

#include "tests/model/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace
{
TEST(CNodeNotesTest, ArchiveFormIsTheClassAlone)
{
    const ObjRefHolder<CNodeNotes> notes(new CNodeNotes);
    notes->SetText("lost in archives");
    EXPECT_EQ(StoreObject(notes.Get()), NewClass("CNodeNotes", 0));
    const ObjRefHolder<CNodeNotes> read = LoadObject<CNodeNotes>(NewClass("CNodeNotes", 0));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->GetText().IsEmpty());
    // Not versionable: another schema is refused.
    EXPECT_EQ(ReadFailure<CNodeNotes>(NewClass("CNodeNotes", 1)), CArchiveException::badSchema);
}

TEST(CNodeNotesTest, JsonText)
{
    CNodeNotes notes;
    notes.SetText("line 1\nline 2");
    nlohmann::json value = nlohmann::json::object();
    notes.ToJson(value);
    EXPECT_EQ(value, nlohmann::json({{"Text", "line 1\nline 2"}}));
    CNodeNotes read;
    read.SetText("kept");
    read.FromJson({{"Text", 3}});
    EXPECT_EQ(read.GetText(), "kept");
    read.FromJson(value);
    EXPECT_EQ(read.GetText(), "line 1\nline 2");
}
} // namespace
