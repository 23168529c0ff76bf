// Typed JSON objects: writing a fixed-class member, finding the class a typed member names.
#include "model/JsonTypedObject.h"

void WriteJsonObject(nlohmann::json& target, const char* name, const IJsonSerializer& object)
{
    nlohmann::json member = nlohmann::json::object();
    object.ToJson(member);
    target[name] = std::move(member);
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
