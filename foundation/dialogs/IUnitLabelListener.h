// IUnitLabelListener: an owner of unit labels (a dialog, panel, bar or view) that is told
// before and after the selected unit of any quantity changes, so that it can save its fields
// in the old unit and show them again in the new one.
#pragma once

class IUnitLabelListener
{
public:
    virtual ~IUnitLabelListener() = default;

    /// The selected unit of a quantity is about to change.
    virtual void OnUnitsChanging() = 0;
    /// The selected unit changed; refresh the labels (UpdateUnit) and the fields.
    virtual void OnUnitsChanged() = 0;
};
