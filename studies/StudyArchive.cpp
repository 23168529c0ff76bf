// Shared pieces of the design studies' stored forms.
#include "studies/StudyArchive.h"

#include "model/IModelDocument.h"
#include "model/tree/CNodeObj.h"

#include "platform/window/CDocument.h"

namespace study_archive
{
// Reads a stored reference and checks the node against the document's trees before a caller keeps
// the bare pointer.
CNodeObj* ReadNodeRef(CArchive& ar)
{
    auto* node = static_cast<CNodeObj*>(ar.ReadObject(RUNTIME_CLASS(CNodeObj)));
    if (!node)
        return nullptr;
    // Without a model document the node is returned as read.
    if (const auto* document = dynamic_cast<const IModelDocument*>(ar.m_pDocument))
        if (document->GetNodeTree(node) == kTreeNone)
            return nullptr;
    return node;
}
} // namespace study_archive
