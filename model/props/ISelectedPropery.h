// ISelectedPropery: common editing of several selected objects of one kind (parametric
// objects, for instance "Blower Fan" or "IC Package"): the kind's name, whether it can be
// edited for a selection, its dialog, and taking the edited settings over from another object.
#pragma once

class CNodeObj;
class CWnd;

class ISelectedPropery
{
public:
    virtual ~ISelectedPropery() = default;

    /// True when the object names a kind (GetCaptionId is not 0).
    virtual bool IsSupported() const { return GetCaptionId() != 0; }
    /// String id of the kind's display name; 0 for none.
    virtual unsigned int GetCaptionId() const = 0;
    /// Whether several selected objects of the kind are edited together (parametric objects).
    virtual bool IsMultiEditable() const = 0;
    /// Opens the kind's properties dialog modally; true on OK.
    virtual bool Edit(CWnd* parent) = 0;
    /// Takes the edited settings from another object of the same kind.
    virtual void ApplyFrom(CNodeObj* node) = 0;

protected:
    ISelectedPropery() = default;
    ISelectedPropery(const ISelectedPropery&) = default;
    ISelectedPropery& operator=(const ISelectedPropery&) = default;
};
