// IPhysicsSwitches: the physics switches of a project's global settings that decide which rows
// a property set reports (heat transfer, radiation and its model, the sun). The document's
// global settings implement it beside IGlobalSettings; report code finds it by a cross-cast.
#pragma once

class IPhysicsSwitches
{
public:
    virtual bool IsHeatTransferEnabled() const = 0;
    virtual bool IsRadiationEnabled() const = 0;
    /// 1 for the advanced radiation model.
    virtual int GetRadiationModel() const = 0;
    virtual bool IsSolarEnabled() const = 0;

protected:
    IPhysicsSwitches() = default;
    IPhysicsSwitches(const IPhysicsSwitches&) = default;
    IPhysicsSwitches& operator=(const IPhysicsSwitches&) = default;
    virtual ~IPhysicsSwitches() = default;
};
