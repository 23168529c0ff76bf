// Typed JSON objects: writing a fixed-class member, finding the class a typed member names.
#include "model/JsonTypedObject.h"

#include <nlohmann/json.hpp>

#include <string>
#include <utility>

void WriteJsonObject(nlohmann::json& target, const char* name, const IJsonSerializer& object)
{
    nlohmann::json member = nlohmann::json::object();
    object.ToJson(member);
    target[name] = std::move(member);
}

void WriteJsonClassObject(nlohmann::json& target, const char* name, const char* className,
                          const IJsonSerializer& object)
{
    nlohmann::json member = nlohmann::json::object();
    member["Type"] = className;
    object.ToJson(member);
    if (name)
        target[name] = std::move(member);
    else
        target = std::move(member);
}

const nlohmann::json* FindJsonMember(const nlohmann::json& value, const char* name)
{
    if (!value.is_object())
        return nullptr;
    const auto it = value.find(name);
    return it == value.end() ? nullptr : &*it;
}

const CRuntimeClass* GetJsonTypedClass(const nlohmann::json& member, const CRuntimeClass* declared)
{
    if (!member.is_object())
        return nullptr;
    const auto type = member.find("Type");
    if (type == member.end() || !type->is_string())
        return nullptr;
    const CRuntimeClass* cls = CRuntimeClass::FromName(type->get_ref<const std::string&>().c_str());
    // A class of another kind would be taken for the declared one: skipped like an unknown.
    if (!cls || !cls->m_pfnCreateObject || (declared && !cls->IsDerivedFrom(declared)))
        return nullptr;
    return cls;
}
