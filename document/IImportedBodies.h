// IImportedBodies: what the document needs of the imported-body objects (the parametric
// objects made from imported geometry): to recognise one and to regenerate it. The parametric
// objects register it; without them no node is an imported body.
#pragma once

#include "platform/CString.h"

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

protected:
    IImportedBodies() = default;
    IImportedBodies(const IImportedBodies&) = default;
    IImportedBodies& operator=(const IImportedBodies&) = default;
    ~IImportedBodies() = default;
};

/// Registers the implementation (non-owning); null removes it. Returns the one before.
IImportedBodies* SetImportedBodies(IImportedBodies* bodies);
/// The registered implementation; null while there is none.
IImportedBodies* GetImportedBodies();

/// Registers an implementation for the lifetime of this object and then puts back the one
/// before.
class CImportedBodiesRegistration
{
public:
    explicit CImportedBodiesRegistration(IImportedBodies& bodies)
        : m_previous(SetImportedBodies(&bodies))
    {
    }
    ~CImportedBodiesRegistration() { SetImportedBodies(m_previous); }
    CImportedBodiesRegistration(const CImportedBodiesRegistration&) = delete;
    CImportedBodiesRegistration& operator=(const CImportedBodiesRegistration&) = delete;

private:
    IImportedBodies* m_previous;
};
