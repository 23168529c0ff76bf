// JSON member access with the program's type rules, and the GUID form.
#include "foundation/JsonHelpers.h"

#include "foundation/IJsonSerializer.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace
{
/// The member, the value itself for a null name, or null when there is no such member.
const nlohmann::json* FindMember(const nlohmann::json& value, const char* name)
{
    // Lets the same typed readers work on a bare value, such as an array element, because a null
    // name skips the lookup and the type test below.
    if (!name)
        return &value;
    if (!value.is_object())
        return nullptr;
    const auto it = value.find(name);
    // The pointer refers into `value` itself, so it holds only while that JSON tree is neither
    // changed nor destroyed.
    return it == value.end() ? nullptr : &*it;
}

/// The low 32 bits of an integer number, signed or unsigned.
std::uint32_t LowBits(const nlohmann::json& number)
{
    if (number.is_number_unsigned())
        return static_cast<std::uint32_t>(number.get<std::uint64_t>());
    // Going through the unsigned 64-bit type keeps the two's complement bits of a negative number:
    // -1 gives 0xFFFFFFFF.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(number.get<std::int64_t>()));
}

bool GetLowBits(const nlohmann::json& value, const char* name, std::uint32_t& out)
{
    const nlohmann::json* member = FindMember(value, name);
    // is_number_integer is true for signed and unsigned storage alike, and LowBits then tells the
    // two apart. `out` is written only after this test, which is how callers keep their old value.
    if (!member || !member->is_number_integer())
        return false;
    out = LowBits(*member);
    return true;
}

/// The low 8 bits of a numeric or boolean element; false for other types and for a
/// floating-point value that has no integer part (not a number, infinite).
bool GetByte(const nlohmann::json& element, std::uint8_t& out)
{
    if (element.is_number_integer())
    {
        // Out-of-range integers wrap rather than fail: 300 gives 44 and -1 gives 255.
        out = static_cast<std::uint8_t>(LowBits(element));
        return true;
    }
    if (element.is_boolean())
    {
        out = element.get<bool>() ? 1 : 0;
        return true;
    }
    if (element.is_number_float())
    {
        const double number = element.get<double>();
        // fmod of an infinity is not a number, and converting that to an integer is undefined, so
        // such values must leave here.
        if (!std::isfinite(number))
            return false;
        // Truncated, then its low 8 bits; fmod keeps huge values defined.
        double low = std::fmod(std::trunc(number), 256.0);
        // fmod keeps the sign of its first operand. For -1.5, trunc gives -1 and the remainder is
        // -1; adding 256 gives 255, the same byte as the integer -1.
        if (low < 0)
            low += 256.0;
        out = static_cast<std::uint8_t>(low);
        return true;
    }
    return false;
}
} // namespace

const nlohmann::json& JsonGetMember(const nlohmann::json& value, const char* name)
{
    // Static, so that the returned reference stays valid after the call when there is no member.
    static const nlohmann::json null;
    const nlohmann::json* member = FindMember(value, name);
    return member ? *member : null;
}

bool JsonGetInt(const nlohmann::json& value, const char* name, int& out)
{
    std::uint32_t bits = 0;
    if (!GetLowBits(value, name, bits))
        return false;
    // A stored 4294967295 arrives as -1, since only the bit pattern is carried over.
    out = static_cast<int>(bits);
    return true;
}

bool JsonGetDouble(const nlohmann::json& value, const char* name, double& out)
{
    const nlohmann::json* member = FindMember(value, name);
    if (!member || !member->is_number_float())
        return false;
    out = member->get<double>();
    return true;
}

bool JsonGetBool(const nlohmann::json& value, const char* name, bool& out)
{
    const nlohmann::json* member = FindMember(value, name);
    if (!member || !member->is_boolean())
        return false;
    out = member->get<bool>();
    return true;
}

bool JsonGetBool(const nlohmann::json& value, const char* name, std::uint8_t& out)
{
    bool flag = false;
    // The temporary is needed because the flag is a byte; `out` is not touched when the member is
    // refused.
    if (!JsonGetBool(value, name, flag))
        return false;
    out = flag ? 1 : 0;
    return true;
}

bool JsonGetString(const nlohmann::json& value, const char* name, CString& out)
{
    const nlohmann::json* member = FindMember(value, name);
    if (!member || !member->is_string())
        return false;
    out = CString(member->get_ref<const std::string&>().c_str());
    return true;
}

void JsonGetDoubles3(const nlohmann::json& value, const char* name, double (&out)[3])
{
    const nlohmann::json* member = FindMember(value, name);
    if (!member || !member->is_array())
        return;
    // Positions are independent: [1.5, 2, 3.5] sets out[0] and out[2] and leaves out[1], because 2
    // is stored as an integer.
    for (std::size_t k = 0; k < 3 && k < member->size(); ++k)
    {
        const nlohmann::json& element = (*member)[k];
        if (element.is_number_float())
            out[k] = element.get<double>();
    }
}

void JsonGetDoubles3(const nlohmann::json& value, const char* name, TPoint3D& out)
{
    // Starts from the current coordinates, so that elements the array reader skips survive the
    // write-back below.
    double numbers[3] = {out.x, out.y, out.z};
    JsonGetDoubles3(value, name, numbers);
    out = {numbers[0], numbers[1], numbers[2]};
}

void JsonGetGuid(const nlohmann::json& value, const char* name, GUID& out)
{
    const nlohmann::json* member = FindMember(value, name);
    if (!member || !member->is_object())
        return;
    std::uint32_t bits = 0;
    // Each field is taken on its own, so a partial object changes only the fields it holds and the
    // rest of the GUID stays.
    if (GetLowBits(*member, "Orvo1", bits))
        out.Data1 = bits;
    if (GetLowBits(*member, "Orvo2", bits))
        out.Data2 = static_cast<std::uint16_t>(bits);
    if (GetLowBits(*member, "Orvo3", bits))
        out.Data3 = static_cast<std::uint16_t>(bits);
    const nlohmann::json* bytes = FindMember(*member, "Orvo4");
    if (!bytes || !bytes->is_array())
        return;
    for (std::size_t k = 0; k < 8 && k < bytes->size(); ++k)
    {
        std::uint8_t byte = 0;
        if (GetByte((*bytes)[k], byte))
            out.Data4[k] = byte;
    }
}

void JsonSetDouble(nlohmann::json& value, const char* name, double number)
{
    // A number that is not finite becomes null when the library writes the text, and JsonGetDouble
    // then does not take it back.
    value[name] = number;
}

void JsonSetDoubles3(nlohmann::json& value, const char* name, const double (&numbers)[3])
{
    // The elements stay floating-point even for whole numbers, which JsonGetDoubles3 needs in
    // order to take them.
    value[name] = nlohmann::json::array({numbers[0], numbers[1], numbers[2]});
}

void JsonSetDoubles3(nlohmann::json& value, const char* name, const TPoint3D& point)
{
    value[name] = nlohmann::json::array({point.x, point.y, point.z});
}

void JsonSetGuid(nlohmann::json& value, const char* name, const GUID& guid)
{
    nlohmann::json bytes = nlohmann::json::array();
    for (const std::uint8_t byte : guid.Data4)
        bytes.push_back(byte);
    // Data1 of 0xFFFFFFFF is stored as -1, and LowBits restores the same bits on reading. The
    // assignment replaces the whole member, including anything it held before.
    value[name] = {{"Orvo1", static_cast<std::int32_t>(guid.Data1)},
                   {"Orvo2", guid.Data2},
                   {"Orvo3", guid.Data3},
                   {"Orvo4", std::move(bytes)}};
}

bool JsonGetSerializable(const nlohmann::json& value, const char* name, IJsonSerializer& object)
{
    const nlohmann::json* member = FindMember(value, name);
    if (!member || !member->is_object())
        return false;
    // The result of FromJson is dropped: true from here means only that the member was an object
    // and was handed over.
    object.FromJson(*member);
    return true;
}

void JsonSetSerializable(nlohmann::json& value, const char* name, const IJsonSerializer& object)
{
    nlohmann::json& member = value[name];
    // An existing object is kept, so ToJson adds to its members; a new null or a value of another
    // type becomes an empty object. JsonGetSerializable therefore finds an object even if ToJson
    // adds nothing.
    if (!member.is_object())
        member = nlohmann::json::object();
    object.ToJson(member);
}
