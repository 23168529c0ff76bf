// JSON member access: each reader against a table of JSON types (only the expected type is
// taken, otherwise the target keeps its value), the GUID form with its signed first field and
// short or mistyped byte arrays, and nested serialisable objects.
#include "foundation/JsonHelpers.h"

#include "foundation/CTransform.h"
#include "foundation/IJsonSerializer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace
{
using nlohmann::json;

/// One member value and what each typed reader makes of it (nullopt: not taken).
struct TTypeCase
{
    const char* name;
    json member;
    // In each optional, a value means the reader returns true and stores it; an empty one means it
    // returns false and the target keeps its old value.
    std::optional<int> asInt;
    std::optional<double> asDouble;
    std::optional<bool> asBool;
    std::optional<std::string> asString;
};

TEST(JsonHelpersTest, ReadersTakeOnlyTheirOwnType)
{
    // The JSON library stores 3 and 3.0 as different number types, so no number here is taken by
    // both the int and the double reader. Integers too wide for an int are cut to their low 32
    // bits: 0x100000005 gives 5.
    const TTypeCase cases[] = {
        {"integer 3", 3, 3, {}, {}, {}},
        {"floating 3.0", 3.0, {}, 3.0, {}, {}},
        {"negative integer", -7, -7, {}, {}, {}},
        {"unsigned above 32 bits keeps the low 32", json(0x1'0000'0005ull), 5, {}, {}, {}},
        {"integer 2^32 - 1 reads as -1", json(0xFFFF'FFFFull), -1, {}, {}, {}},
        {"boolean", true, {}, {}, true, {}},
        {"string", "text", {}, {}, {}, "text"},
        {"string with a NUL byte stops there", std::string("ab\0cd", 5), {}, {}, {}, "ab"},
        {"numeric string", "3", {}, {}, {}, "3"},
        {"null", nullptr, {}, {}, {}, {}},
        {"array", json::array({1}), {}, {}, {}, {}},
        {"object", json::object({{"x", 1}}), {}, {}, {}, {}},
    };
    for (const TTypeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const json value = {{"m", c.member}};
        // Start values that no case produces, so an unwanted write shows up. The flag starts as
        // false because the one boolean case holds true.
        int i = 12345;
        double d = -1.25;
        bool b = false;
        CString s = "old";
        EXPECT_EQ(JsonGetInt(value, "m", i), c.asInt.has_value());
        EXPECT_EQ(i, c.asInt.value_or(12345));
        EXPECT_EQ(JsonGetDouble(value, "m", d), c.asDouble.has_value());
        EXPECT_EQ(d, c.asDouble.value_or(-1.25));
        EXPECT_EQ(JsonGetBool(value, "m", b), c.asBool.has_value());
        EXPECT_EQ(b, c.asBool.value_or(false));
        EXPECT_EQ(JsonGetString(value, "m", s), c.asString.has_value());
        EXPECT_EQ(s.str(), c.asString.value_or("old"));
    }
}

TEST(JsonHelpersTest, MissingMembersAndNonObjectsAreNotTaken)
{
    // An empty object, an array, a number and null: only the first could have members at all, and
    // none has "m".
    const json values[] = {json::object(), json::array({1, 2}), json(5), json()};
    for (const json& value : values)
    {
        SCOPED_TRACE(value.dump());
        int i = 1;
        double d = 2;
        // 3 is neither of the values a boolean would store, so any write to the flag would be
        // seen.
        std::uint8_t flag = 3;
        CString s = "x";
        EXPECT_FALSE(JsonGetInt(value, "m", i));
        EXPECT_FALSE(JsonGetDouble(value, "m", d));
        EXPECT_FALSE(JsonGetBool(value, "m", flag));
        EXPECT_FALSE(JsonGetString(value, "m", s));
        EXPECT_EQ(i, 1);
        EXPECT_EQ(d, 2);
        EXPECT_EQ(flag, 3);
        EXPECT_EQ(s, "x");
        EXPECT_TRUE(JsonGetMember(value, "m").is_null());
    }
}

TEST(JsonHelpersTest, NullNameReadsTheValueItself)
{
    int i = 0;
    // With a null name the readers work on the value passed in, which lets the same functions read
    // array elements or a bare number.
    EXPECT_TRUE(JsonGetInt(json(42), nullptr, i));
    EXPECT_EQ(i, 42);
    const json object = {{"a", 1}};
    EXPECT_EQ(JsonGetMember(object, nullptr), object);
    EXPECT_EQ(JsonGetMember(object, "a"), json(1));
}

TEST(JsonHelpersTest, MemberIsTheStoredValueNotACopy)
{
    // Readers of nested groups take each level's members this way: a copy would copy the
    // whole subtree below once per level.
    const json object = {{"Objects", json::array({{{"Type", "CGroupObj"}}})}};
    // Comparing addresses proves that a reference into the object comes back. It stays usable only
    // as long as that object lives and is not changed underneath.
    EXPECT_EQ(&JsonGetMember(object, "Objects"), &object["Objects"]);
    EXPECT_EQ(&JsonGetMember(object, nullptr), &object);
    // Missing members all read as the one shared null value.
    EXPECT_EQ(&JsonGetMember(object, "none"), &JsonGetMember(json(3), "x"));
    EXPECT_TRUE(JsonGetMember(object, "none").is_null());
}

TEST(JsonHelpersTest, BooleanIntoAByteFlag)
{
    std::uint8_t flag = 7;
    // The byte goes from 7 to exactly 0, then to 1 for true. The number 1 further down is refused,
    // as no number stands in for a boolean.
    EXPECT_TRUE(JsonGetBool(json{{"b", false}}, "b", flag));
    EXPECT_EQ(flag, 0);
    EXPECT_TRUE(JsonGetBool(json{{"b", true}}, "b", flag));
    EXPECT_EQ(flag, 1);
    EXPECT_FALSE(JsonGetBool(json{{"b", 1}}, "b", flag));
    EXPECT_EQ(flag, 1);
}

// Element i goes to coordinate i, and a skipped element does not shift the later ones: [1.5, 2,
// 3.5] sets x and z, while y keeps -2 because 2 is stored as an integer. Missing elements leave
// their targets alone, and those beyond the third are ignored.
TEST(JsonHelpersTest, ThreeDoublesTakeOnlyFloatingElementsByPosition)
{
    const struct
    {
        const char* name;
        json member;
        TPoint3D expected;
    } cases[] = {
        {"three floats", json::array({1.5, 2.5, 3.5}), {1.5, 2.5, 3.5}},
        {"integer element keeps its target", json::array({1.5, 2, 3.5}), {1.5, -2, 3.5}},
        {"short array", json::array({1.5}), {1.5, -2, -3}},
        {"long array", json::array({1.5, 2.5, 3.5, 4.5}), {1.5, 2.5, 3.5}},
        {"strings and nulls", json::array({"1", nullptr, 3.5}), {-1, -2, 3.5}},
        {"not an array", json::object({{"0", 1.5}}), {-1, -2, -3}},
        {"floating scalar", 1.5, {-1, -2, -3}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Three different negative start values show which coordinate was left untouched. The same
        // cases then run through the overload for plain arrays, which must agree.
        TPoint3D p{-1, -2, -3};
        JsonGetDoubles3(json{{"v", c.member}}, "v", p);
        EXPECT_EQ(p, c.expected);
        double numbers[3] = {-1, -2, -3};
        JsonGetDoubles3(json{{"v", c.member}}, "v", numbers);
        EXPECT_EQ((TPoint3D{numbers[0], numbers[1], numbers[2]}), c.expected);
    }
}

TEST(JsonHelpersTest, WritersStoreFloatingNumbers)
{
    json value;
    JsonSetDouble(value, "d", 3.0);
    const double numbers[3] = {1.0, 2.0, 3.0};
    JsonSetDoubles3(value, "a", numbers);
    JsonSetDoubles3(value, "p", TPoint3D{4.0, 5.0, 6.0});
    // The type matters for reading back: JsonGetDouble refuses integers, so a 3.0 written as 3
    // would be lost on the next load.
    EXPECT_TRUE(value["d"].is_number_float());
    // The members come out sorted by name, not in the order they were set, because the library's
    // default object type is an ordered map.
    EXPECT_EQ(value.dump(), R"({"a":[1.0,2.0,3.0],"d":3.0,"p":[4.0,5.0,6.0]})");
    double d = 0;
    EXPECT_TRUE(JsonGetDouble(json::parse(value.dump()), "d", d));
    EXPECT_EQ(d, 3.0);
}

// The last eight bytes are 0xF0 to 0xF7: all different, so a swapped byte is noticed, and all
// above 0x7F, so a byte written as signed would come out negative.
GUID MakeGuid(std::uint32_t d1, std::uint16_t d2, std::uint16_t d3)
{
    GUID guid;
    guid.Data1 = d1;
    guid.Data2 = d2;
    guid.Data3 = d3;
    for (int i = 0; i < 8; ++i)
        guid.Data4[i] = static_cast<std::uint8_t>(0xF0 + i);
    return guid;
}

TEST(JsonHelpersTest, GuidFormAndRoundTrip)
{
    const GUID cases[] = {MakeGuid(0, 0, 0), MakeGuid(0x12345678, 0xABCD, 0x0102),
                          MakeGuid(0xFFFFFFFF, 0xFFFF, 0xFFFF), MakeGuid(0x80000000, 1, 2)};
    for (const GUID& guid : cases)
    {
        SCOPED_TRACE(guid.Data1);
        json value;
        JsonSetGuid(value, "ID", guid);
        const json& id = value["ID"];
        // The first field is written as a signed 32-bit number: 0x80000000 becomes -2147483648.
        // The next two stay unsigned, so 0xFFFF is 65535.
        EXPECT_EQ(id["Orvo1"].get<std::int64_t>(), static_cast<std::int32_t>(guid.Data1));
        EXPECT_EQ(id["Orvo2"].get<std::int64_t>(), guid.Data2);
        EXPECT_EQ(id["Orvo3"].get<std::int64_t>(), guid.Data3);
        ASSERT_EQ(id["Orvo4"].size(), 8u);
        EXPECT_EQ(id["Orvo4"][7].get<int>(), 0xF7);
        GUID read;
        // Going through text matters, since the parser stores non-negative integers as unsigned
        // and negative ones as signed. The reader has to accept both kinds.
        JsonGetGuid(json::parse(value.dump()), "ID", read);
        EXPECT_EQ(read, guid);
    }
    json allOnes;
    JsonSetGuid(allOnes, "ID", MakeGuid(0xFFFFFFFF, 0, 0));
    EXPECT_EQ(allOnes["ID"]["Orvo1"].dump(), "-1");
}

TEST(JsonHelpersTest, GuidReadKeepsWhatIsMissingOrMistyped)
{
    const GUID start = MakeGuid(1, 2, 3);
    // Each field is read on its own. In the third case 9.0 is refused for Orvo1, yet Orvo2 still
    // becomes 9 and the third field keeps its 3. Wide integers are cut: 0x12345 leaves 0x2345, and
    // -1 gives 0xFFFF.
    const struct
    {
        const char* name;
        json member;
        GUID expected;
    } cases[] = {
        {"not an object", json::array({1, 2}), start},
        {"empty object", json::object(), start},
        {"floating Orvo1 is not taken", json{{"Orvo1", 9.0}, {"Orvo2", 9}}, MakeGuid(1, 9, 3)},
        {"Orvo2 and Orvo3 take their low 16 bits", json{{"Orvo2", 0x12345}, {"Orvo3", -1}},
         MakeGuid(1, 0x2345, 0xFFFF)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        GUID guid = start;
        JsonGetGuid(json{{"ID", c.member}}, "ID", guid);
        EXPECT_EQ(guid, c.expected);
    }
}

TEST(JsonHelpersTest, GuidBytesTakeEveryNumericKind)
{
    // Unlike the other fields, the bytes also take floating numbers and booleans. Floating values
    // lose their fraction first and are then cut to 8 bits: -1.5 becomes -1 and so 0xFF, 257.99
    // becomes 257 and so 1. A skipped element still uses up its position, which is why the 9 after
    // four mistyped elements lands in byte 4. Bytes without a usable element keep their start
    // value, 0xF0 plus the index.
    const struct
    {
        const char* name;
        json bytes;
        std::uint8_t expected[8];
    } cases[] = {
        {"five elements fill only the first five",
         json::array({1, 2, 3, 4, 5}),
         {1, 2, 3, 4, 5, 0xF5, 0xF6, 0xF7}},
        {"low 8 bits of integers",
         json::array({0x1FF, -1, 256}),
         {0xFF, 0xFF, 0, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7}},
        {"floating numbers truncated",
         json::array({2.9, -1.5, 257.99}),
         {2, 0xFF, 1, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7}},
        {"booleans as 0 and 1",
         json::array({true, false}),
         {1, 0, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7}},
        {"extra elements ignored",
         json::array({1, 2, 3, 4, 5, 6, 7, 8, 9}),
         {1, 2, 3, 4, 5, 6, 7, 8}},
        // Skipped like any mistyped member, instead of the JSON library's type error.
        {"strings, nulls, arrays and objects skipped",
         json::array({"7", nullptr, json::array({1}), json::object(), 9}),
         {0xF0, 0xF1, 0xF2, 0xF3, 9, 0xF5, 0xF6, 0xF7}},
        {"huge floating number keeps its low 8 bits",
         json::array({1e300}),
         {0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7}},
        {"Orvo4 not an array",
         json::object({{"0", 1}}),
         {0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        GUID guid = MakeGuid(1, 2, 3);
        // Only Orvo4 is given, so the first field must still be 1 afterwards.
        ASSERT_NO_THROW(JsonGetGuid(json{{"ID", {{"Orvo4", c.bytes}}}}, "ID", guid));
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(guid.Data4[i], c.expected[i]) << "byte " << i;
        EXPECT_EQ(guid.Data1, 1u);
    }
}

TEST(JsonHelpersTest, NestedSerializableObjects)
{
    // Three different coordinates and a turn, so that swapped or dropped parts would break the
    // equality after the round trip.
    const CTransform placement({1.0, 2.0, 3.0}, TAxesOrientation::QuarterTurn(2, 1));
    json value;
    JsonSetSerializable(value, "Pos", placement);
    ASSERT_TRUE(value["Pos"].is_object());

    CTransform read;
    EXPECT_TRUE(JsonGetSerializable(json::parse(value.dump()), "Pos", read));
    EXPECT_EQ(read, placement);

    // A member of the wrong type and a missing one are both reported as false, and the object
    // keeps its earlier state.
    CTransform untouched({5.0, 5.0, 5.0}, {});
    EXPECT_FALSE(JsonGetSerializable(json{{"Pos", json::array()}}, "Pos", untouched));
    EXPECT_FALSE(JsonGetSerializable(json::object(), "Pos", untouched));
    EXPECT_EQ(untouched.GetTranslation(), (TPoint3D{5.0, 5.0, 5.0}));
}

/// A serialiser that writes nothing: its member is still an object.
class CEmptyForm : public IJsonSerializer
{
public:
    bool FromJson(const json&) override { return true; }
    void ToJson(json&) const override {}
};

TEST(JsonHelpersTest, SerializableMemberIsAnObjectEvenWhenEmpty)
{
    json value;
    JsonSetSerializable(value, "Empty", CEmptyForm());
    // A json value that nothing was written to is null and would print as "null", so the setter
    // itself has to make the member an object.
    EXPECT_EQ(value.dump(), R"({"Empty":{}})");
}
} // namespace
