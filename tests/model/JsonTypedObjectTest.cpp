// Typed JSON members of model objects: "Type" holds the declared class, a null object writes
// nothing, array elements take typed objects, and reading creates the named class only when it
// is registered, creatable and of the declared kind; anything else is skipped.
#include "model/JsonTypedObject.h"

#include "model/CObjBase.h"

#include "foundation/JsonHelpers.h"
#include "foundation/ObjRefHolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
using nlohmann::json;

// Notes and items here are small classes that differ in how they can be made at run time and in
// what they write. An item holds an optional note, so writing or reading one item also sends a
// nested typed object through the same helpers. The tests write items to JSON, check the members,
// and read them back into counted references.
class CJsonNote : public CObjBase, public IJsonSerializer
{
    // Makes the class creatable from its run-time class, which reading by the name in "Type"
    // depends on.
    DECLARE_DYNCREATE(CJsonNote)

public:
    bool FromJson(const json& value) override { return JsonGetString(value, "Text", m_text); }
    void ToJson(json& value) const override { value["Text"] = m_text.str(); }

    CString m_text;
};
IMPLEMENT_DYNCREATE(CJsonNote, CObjBase)

class CJsonItem : public CObjBase, public IJsonSerializer
{
    DECLARE_DYNCREATE(CJsonItem)

public:
    bool FromJson(const json& value) override
    {
        JsonGetString(value, "Name", m_name);
        // Null means the member is absent or unusable, and the note already held then stays. A
        // created note arrives with one reference, which the holder takes over; the tests check
        // that the count is 1.
        if (CJsonNote* note = CreateJsonTypedObject<CJsonNote>(value, "Notes"))
            m_notes.Assign(note);
        // Succeeds even when "Name" or "Notes" is missing.
        return true;
    }
    void ToJson(json& value) const override
    {
        value["Name"] = m_name.str();
        // An empty holder passes null, and then no "Notes" member appears at all.
        WriteJsonTypedObject<CJsonNote>(value, "Notes", m_notes.Get());
    }

    CString m_name;
    ObjRefHolder<CJsonNote> m_notes;
};
IMPLEMENT_DYNCREATE(CJsonItem, CObjBase)

/// A kind of item with more members; written under its declared class it reads back as one.
class CJsonSpecialItem : public CJsonItem
{
    DECLARE_DYNCREATE(CJsonSpecialItem)

public:
    void ToJson(json& value) const override
    {
        // The base members go first and "Extra" is added to the same object, so the result still
        // holds all an item needs to be read back.
        CJsonItem::ToJson(value);
        value["Extra"] = 1;
    }
};
IMPLEMENT_DYNCREATE(CJsonSpecialItem, CJsonItem)

/// Known by its run-time class but not registered for making by name.
class CJsonUnregistered : public CJsonItem
{
    // Gives run-time type information without creation: IsKindOf works, but no object can be made
    // from the class name.
    DECLARE_DYNAMIC(CJsonUnregistered)
};
IMPLEMENT_DYNAMIC(CJsonUnregistered, CJsonItem)

TEST(JsonTypedObjectTest, TypeIsTheDeclaredClass)
{
    CJsonSpecialItem item;
    item.m_name = "Fan";
    json value = json::object();
    // The template argument decides "Type", while the virtual ToJson decides the members. The
    // special item is therefore labelled "CJsonItem" and still carries "Extra".
    WriteJsonTypedObject<CJsonItem>(value, "Child", &item);
    EXPECT_EQ(value["Child"]["Type"], "CJsonItem");
    EXPECT_EQ(value["Child"]["Name"], "Fan");
    EXPECT_EQ(value["Child"]["Extra"], 1);

    const ObjRefHolder<CJsonItem> read(CreateJsonTypedObject<CJsonItem>(value, "Child"));
    ASSERT_TRUE(read);
    // The kind comes from "Type" alone, so the special item returns as a plain one and "Extra"
    // goes unread.
    EXPECT_EQ(read->GetRuntimeClass(), RUNTIME_CLASS(CJsonItem));
    EXPECT_EQ(read->m_name, "Fan");
    EXPECT_EQ(read->GetRefCount(), 1);
}

TEST(JsonTypedObjectTest, NullObjectWritesNoMemberAndReadingKeepsTheValue)
{
    CJsonItem item;
    item.m_name = "Plain";
    json value;
    item.ToJson(value);
    EXPECT_FALSE(value.contains("Notes"));

    CJsonItem reader;
    // The reader starts with a note of its own, so the test can tell a value that was kept from
    // one that was never there.
    reader.m_notes.Assign(new CJsonNote);
    reader.m_notes->m_text = "kept";
    reader.FromJson(value);
    ASSERT_TRUE(reader.m_notes);
    EXPECT_EQ(reader.m_notes->m_text, "kept");
}

TEST(JsonTypedObjectTest, NestedObjectsComeBack)
{
    CJsonItem item;
    item.m_name = "Block";
    item.m_notes.Assign(new CJsonNote);
    item.m_notes->m_text = "hot side";
    json value;
    item.ToJson(value);
    // Comparing parsed values makes the order of the members irrelevant.
    EXPECT_EQ(value["Notes"], json::parse(R"({"Type":"CJsonNote","Text":"hot side"})"));

    CJsonItem read;
    // Going through text shows that the written form is enough by itself to rebuild the objects.
    read.FromJson(json::parse(value.dump()));
    EXPECT_EQ(read.m_name, "Block");
    ASSERT_TRUE(read.m_notes);
    // The note must be a new object, not one shared with the source item.
    EXPECT_NE(read.m_notes.Get(), item.m_notes.Get());
    EXPECT_EQ(read.m_notes->m_text, "hot side");
    EXPECT_EQ(read.m_notes->GetRefCount(), 1);
}

TEST(JsonTypedObjectTest, ArrayElementsTakeTypedObjects)
{
    CJsonItem first;
    first.m_name = "a";
    CJsonItem second;
    second.m_name = "b";
    // Null elements are placeholders that the writes below turn into objects.
    json objects = json::array({nullptr, nullptr});
    // With a null name the object is written into the given value itself, not into a member of it.
    WriteJsonTypedObject<CJsonItem>(objects[0], nullptr, &first);
    WriteJsonTypedObject<CJsonItem>(objects[1], nullptr, &second);
    // nlohmann::json keeps keys sorted by default, so "Name" comes before "Type" in the text
    // whatever the order of writing.
    EXPECT_EQ(objects.dump(),
              R"([{"Name":"a","Type":"CJsonItem"},{"Name":"b","Type":"CJsonItem"}])");
    const ObjRefHolder<CJsonItem> read(CreateJsonTypedObject<CJsonItem>(objects[1]));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->m_name, "b");
}

TEST(JsonTypedObjectTest, MembersThatNameNoUsableClassAreSkipped)
{
    const CJsonUnregistered unregistered;
    // Establishes that the class is of the wanted kind, so its case below can only be refused
    // because it cannot be created.
    ASSERT_TRUE(unregistered.IsKindOf(RUNTIME_CLASS(CJsonItem)));
    const struct
    {
        const char* name;
        json member;
    } cases[] = {
        {"unregistered class name", {{"Type", "CNoSuchClass"}, {"Name", "x"}}},
        {"class known but not made by name", {{"Type", "CJsonUnregistered"}, {"Name", "x"}}},
        {"class of another kind", {{"Type", "CJsonNote"}, {"Text", "x"}}},
        {"class that cannot be stored at all", {{"Type", "CObjBase"}}},
        {"no Type", {{"Name", "x"}}},
        {"Type not a string", {{"Type", 5}, {"Name", "x"}}},
        {"not an object", json::array({"CJsonItem"})},
        {"a string", "CJsonItem"},
    };
    // Each case is tried twice, as the value itself and as a member named "Child", because both
    // forms of the call must refuse it.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CreateJsonTypedObject<CJsonItem>(c.member), nullptr);
        EXPECT_EQ(CreateJsonTypedObject<CJsonItem>(json{{"Child", c.member}}, "Child"), nullptr);
    }
    // A missing member, and a container that has no named members, must give null and not throw.
    EXPECT_EQ(CreateJsonTypedObject<CJsonItem>(json::object(), "Child"), nullptr);
    EXPECT_EQ(CreateJsonTypedObject<CJsonItem>(json::array(), "Child"), nullptr);
}

TEST(JsonTypedObjectTest, FixedClassMemberHasNoType)
{
    CJsonNote note;
    note.m_text = "t";
    json value;
    // The old content is there to show that writing replaces the member instead of merging into
    // it: "old" has to be gone. No "Type" is written, as the class is fixed and needs no name for
    // reading.
    value["Settings"] = {{"old", 1}};
    WriteJsonObject(value, "Settings", note);
    EXPECT_EQ(value["Settings"], json::parse(R"({"Text":"t"})"));
}
} // namespace
