// Imported bodies as the document sees them.
#include "objects/parametric/CImportedBodies.h"

#include "objects/parametric/CImportObj.h"

bool CImportedBodies::IsImportedBody(const CNodeObj& node) const
{
    return dynamic_cast<const CImportObj*>(&node) != nullptr;
}

void CImportedBodies::Regenerate(CNodeObj& body, int index, int count,
                                 IProgressReporter& progress, const CString& message)
{
    auto* object = dynamic_cast<CImportObj*>(&body);
    CImportObjLayout* layout = object ? object->GetImportLayout() : nullptr;
    if (!layout)
        return;
    layout->OwnDialog = false;
    layout->BatchIndex = index;
    layout->BatchCount = count;
    layout->BatchDialog = &progress;
    layout->BatchText = message;
    object->Regenerate();
    layout->OwnDialog = true;
    layout->BatchDialog = nullptr;
}

bool CImportedBodies::GetApproxGridLines(const CNodeObj& body, std::vector<double> (&lines)[3],
                                         TPoint3D& steps) const
{
    const auto* object = dynamic_cast<const CImportObj*>(&body);
    const CImportObjLayout* layout = object ? object->GetImportLayout() : nullptr;
    if (!layout)
        return false;
    for (int k = 0; k < 3; ++k)
        lines[k] = layout->GridLines[static_cast<std::size_t>(k)];
    object->GetApproxGridSteps(steps);
    return true;
}
