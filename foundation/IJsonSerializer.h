// IJsonSerializer: the JSON form of an object. A reader takes what it finds and keeps the
// current value of every member that is missing or of another type, so reading never fails on
// a file written by an older or newer program; a writer adds the object's members to a JSON
// object.
#pragma once

#include <nlohmann/json_fwd.hpp>

class IJsonSerializer
{
public:
    /// Reads the object's members from a JSON object. What the result reports is the class's
    /// own (the placement answers whether its last member was taken); readers of nested
    /// objects ignore it.
    virtual bool FromJson(const nlohmann::json& value) = 0;
    /// Adds the object's members to a JSON object.
    virtual void ToJson(nlohmann::json& value) const = 0;

protected:
    // Not deleted through this interface: it is a part of objects owned in other ways.
    IJsonSerializer() = default;
    IJsonSerializer(const IJsonSerializer&) = default;
    IJsonSerializer& operator=(const IJsonSerializer&) = default;
    ~IJsonSerializer() = default;
};
