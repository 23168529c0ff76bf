// Typed access to members of JSON objects (nlohmann json) with the exact type rules every
// JSON reader of the program follows: a member is taken only when it is stored as the
// expected JSON type, otherwise the target keeps its value. Also the JSON form of a GUID and
// of nested serialisable objects.
#pragma once

#include "foundation/GUID.h"
#include "foundation/TPoint3D.h"

#include "platform/CString.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>

class IJsonSerializer;

/// The member `name` of an object; with a null name the value itself; a null value when the
/// value is not an object or has no such member. A reference into `value` (or to a shared null
/// value), never a copy: readers of nested groups would otherwise copy each subtree once for
/// every level above it.
const nlohmann::json& JsonGetMember(const nlohmann::json& value, const char* name);

// Readers. `name` null reads the value itself; a missing member counts as null. Each returns
// whether it took the member; when it did not, the target is unchanged.

/// Only an integer number (signed or unsigned), taken as its low 32 bits; 3.0 is not taken.
bool JsonGetInt(const nlohmann::json& value, const char* name, int& out);
/// Only a floating-point number; an integer number such as 3 is not taken.
bool JsonGetDouble(const nlohmann::json& value, const char* name, double& out);
/// Only a boolean.
bool JsonGetBool(const nlohmann::json& value, const char* name, bool& out);
/// Only a boolean, stored as 0 or 1 in a byte flag.
bool JsonGetBool(const nlohmann::json& value, const char* name, std::uint8_t& out);
/// Only a string, its UTF-8 bytes up to the first NUL byte.
bool JsonGetString(const nlohmann::json& value, const char* name, CString& out);
/// When the member is an array: its first three elements (fewer when shorter) by position;
/// only floating-point elements are taken, the others leave their target unchanged.
void JsonGetDoubles3(const nlohmann::json& value, const char* name, double (&out)[3]);
void JsonGetDoubles3(const nlohmann::json& value, const char* name, TPoint3D& out);
/// When the member is an object in the GUID form: "Orvo1" into Data1, "Orvo2" and "Orvo3"
/// into Data2 and Data3 (their low 16 bits) by the rule of JsonGetInt; and when "Orvo4" is an
/// array, its first eight elements (fewer when shorter) into Data4, each an integer, a
/// floating-point number (truncated) or a boolean, as its low 8 bits. Elements of any other
/// type are skipped like any mistyped member.
void JsonGetGuid(const nlohmann::json& value, const char* name, GUID& out);

// Writers; each sets the member `name` of an object (a null value becomes an object).

void JsonSetDouble(nlohmann::json& value, const char* name, double number);
/// An array of three floating-point numbers.
void JsonSetDoubles3(nlohmann::json& value, const char* name, const double (&numbers)[3]);
void JsonSetDoubles3(nlohmann::json& value, const char* name, const TPoint3D& point);
/// {"Orvo1": Data1 as a signed 32-bit number, "Orvo2": Data2, "Orvo3": Data3, "Orvo4": the
/// eight bytes of Data4}.
void JsonSetGuid(nlohmann::json& value, const char* name, const GUID& guid);

// Nested objects of a fixed class.

/// When the member is a JSON object, the object reads it (its FromJson) and the result is
/// true; otherwise nothing happens and the result is false.
bool JsonGetSerializable(const nlohmann::json& value, const char* name, IJsonSerializer& object);
/// The object writes its members into the member `name` (created when missing).
void JsonSetSerializable(nlohmann::json& value, const char* name, const IJsonSerializer& object);
