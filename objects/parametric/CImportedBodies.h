// CImportedBodies: the document's view of imported bodies: which nodes they are, their
// regeneration in a batch update (the body reports its share of the batch's progress), and
// their approximation grid lines and steps.
#pragma once

#include "document/IImportedBodies.h"

class CImportedBodies : public IImportedBodies
{
public:
    bool IsImportedBody(const CNodeObj& node) const override;
    void Regenerate(CNodeObj& body, int index, int count, IProgressReporter& progress,
                    const CString& message) override;
    bool GetApproxGridLines(const CNodeObj& body, std::vector<double> (&lines)[3],
                            TPoint3D& steps) const override;
};
