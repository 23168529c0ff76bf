// Fuzz target: the JSON form of a model object (a component tree, or any storable class named
// by its "Type"), read as the model's JSON files are: the text parsed, the named class made
// and its members taken from the JSON object.
#include "tests/fuzz/FuzzSupport.h"

#include "model/JsonTypedObject.h"
#include "model/ModelClasses.h"

#include "foundation/IJsonSerializer.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool linked = !GetStorableModelClasses().empty();
    if (!linked)
        return 0;
    const nlohmann::json value = nlohmann::json::parse(data, data + size, nullptr, false);
    if (value.is_discarded())
        return 0;
    const CRuntimeClass* cls = GetJsonTypedClass(value, RUNTIME_CLASS(CObject));
    if (!cls)
        return 0;
    CObject* object = cls->CreateObject();
    auto* serializer = dynamic_cast<IJsonSerializer*>(object);
    try
    {
        if (serializer)
            serializer->FromJson(value);
    }
    catch (const std::exception&)
    {
        // A reader may refuse what it cannot take; it must not crash or leak.
    }
    fuzz::DisposeObject(object);
    return 0;
}
