// The polymorphic JSON form of nested model objects: a JSON object whose "Type" holds the class
// name of the member's declared class, followed by the object's own members. Readers create
// the registered class of that name and let it read the JSON object; a member that is missing,
// not an object, without "Type" or naming no class of the declared kind is skipped.
#pragma once

#include "foundation/IJsonSerializer.h"

#include "platform/CObject.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>

/// The object's members in a new JSON object stored under `name` (for members whose class is
/// fixed).
void WriteJsonObject(nlohmann::json& target, const char* name, const IJsonSerializer& object);

/// A new JSON object with "Type" set to `className` and the object's own members, stored under
/// `name`, or, with a null name, as `target` itself. The templates below call it, so that the
/// JSON work stays out of this header.
void WriteJsonClassObject(nlohmann::json& target, const char* name, const char* className,
                          const IJsonSerializer& object);

/// The member `name` of a JSON object; null when `value` is not an object or has no such member.
const nlohmann::json* FindJsonMember(const nlohmann::json& value, const char* name);

/// Nothing for a null object. Otherwise a new JSON object with "Type" set to the name of
/// `TDeclared` (the member's declared class, not the object's run-time class) and the object's
/// own members, stored under `name`, or, with a null name, as `target` itself (an array
/// element).
template <class TDeclared>
void WriteJsonTypedObject(nlohmann::json& target, const char* name, const TDeclared* object)
{
    if (object)
        WriteJsonClassObject(target, name, TDeclared::GetThisClass()->m_lpszClassName,
                             *static_cast<const IJsonSerializer*>(object));
}

/// As WriteJsonTypedObject, but "Type" names the object's own run-time class, so that a reader
/// makes the same class again (a group's children, which may be components or groups).
template <class TObject>
void WriteJsonRuntimeTypedObject(nlohmann::json& target, const char* name, const TObject* object)
{
    if (object)
        WriteJsonClassObject(target, name, object->GetRuntimeClass()->m_lpszClassName,
                             *static_cast<const IJsonSerializer*>(object));
}

/// The class that a typed JSON object names: null unless `member` is a JSON object whose
/// "Type" is a string naming a registered class, derived from `declared`, that can be made.
const CRuntimeClass* GetJsonTypedClass(const nlohmann::json& member, const CRuntimeClass* declared);

/// A new object of the class that the typed JSON object names, which has read its members from
/// it; null when GetJsonTypedClass finds no class. The object is the caller's (a counted object
/// with no reference yet).
template <class TDeclared> TDeclared* CreateJsonTypedObject(const nlohmann::json& member)
{
    const CRuntimeClass* cls = GetJsonTypedClass(member, TDeclared::GetThisClass());
    if (!cls)
        return nullptr;
    // Nobody holds it yet: it is deleted directly when reading throws.
    std::unique_ptr<CObject> object(cls->CreateObject());
    auto* typed = static_cast<TDeclared*>(object.get());
    static_cast<IJsonSerializer*>(typed)->FromJson(member);
    object.release();
    return typed;
}

/// CreateJsonTypedObject for the member `name` of a JSON object.
template <class TDeclared>
TDeclared* CreateJsonTypedObject(const nlohmann::json& value, const char* name)
{
    const nlohmann::json* member = FindJsonMember(value, name);
    return member ? CreateJsonTypedObject<TDeclared>(*member) : nullptr;
}
