// The notices an ended edit of a component calls for beyond the usual "properties applied":
// surface emissivities that put the radiation data out of date, a changed geometry. A dialog
// names them once (IObjectEditHints); they are sent after a modal OK as after the end of a
// modeless edit, through the one helper here.
#pragma once

#include "foundation/UpdateHints.h"

#include <cstdint>

class CNodeObj;
class IModelDocument;

/// Implemented by a property dialog whose accepted edit calls for extra notices.
class IObjectEditHints
{
public:
    /// The notices the accepted edit calls for (kHintElementsStale,
    /// kHintMoved); 0 for none.
    virtual std::uint64_t GetObjectEditHints() const = 0;

protected:
    ~IObjectEditHints() = default;
};

/// Sends each notice of `hints` to the document, about the node (null: the current object).
void SendObjectEditHints(IModelDocument* document, CNodeObj* node, std::uint64_t hints);
