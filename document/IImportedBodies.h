// IImportedBodies: what the document needs of the imported-body objects (the parametric
// objects made from imported geometry): to recognise one and to regenerate it. The parametric
// objects register it; headless, no node is an imported body.
#pragma once

#include "foundation/TPoint3D.h"

#include "platform/CString.h"
#include "platform/TRegistry.h"

#include <vector>

class CNodeObj;
class IProgressReporter;

class IImportedBodies
{
public:
    virtual bool IsImportedBody(const CNodeObj& node) const = 0;
    /// Regenerates body `index` of `count`: its layout reports its own progress through
    /// `progress` with the format `message` (one "%d" for the percentage) while it works.
    virtual void Regenerate(CNodeObj& body, int index, int count, IProgressReporter& progress,
                            const CString& message) = 0;
    /// The grid lines of the body's approximation along its three local axes and its
    /// approximation step per axis; false for a body without them.
    virtual bool GetApproxGridLines(const CNodeObj& /*body*/, std::vector<double> (&/*lines*/)[3],
                                    TPoint3D& /*steps*/) const
    {
        return false;
    }

protected:
    IImportedBodies() = default;
    IImportedBodies(const IImportedBodies&) = default;
    IImportedBodies& operator=(const IImportedBodies&) = default;
    ~IImportedBodies() = default;
};

/// Headless: no node is an imported body, and regenerating does nothing.
template <> IImportedBodies& TRegistry<IImportedBodies>::Headless();
