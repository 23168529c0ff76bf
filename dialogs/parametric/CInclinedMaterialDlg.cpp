// The inclined block's material through the solid-block dialog, the segments rebuilt.
#include "dialogs/parametric/CInclinedMaterialDlg.h"

#include "objects/parametric/CInclinedObj.h"
#include "objects/parametric/CInclinedObjLayout.h"

#include "ui/IObjectEditDocument.h"

#include "model/IModelDocument.h"
#include "model/props/CProps_SBL.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"

#include "foundation/UpdateHints.h"

// Apply and revert share one order: the base dialog changes the material first, then
// RebuildSegments regenerates the object from it. In the reverse order the segments would be built
// from the previous values. The object and material are held by reference, so both must outlive
// the dialog.
IMPLEMENT_DYNAMIC(CInclinedMaterialDlg, CPropDlgSBL)

namespace
{
/// What the views hear after the segments were rebuilt by a revert.
constexpr std::uint64_t kHintSegmentsRebuilt =
    kHintTreeChanged | kHintGeometryChanged | kHintAppearance;
} // namespace

CInclinedMaterialDlg::CInclinedMaterialDlg(CInclinedObj& object, CProps_SBL& material,
                                           IModelDocument* document, CWnd* parent)
    : CPropDlgSBL(material, document, parent), m_object(object)
{
}

// Takes the material out of the object's own layout, so edits act on what the segments are built
// from.
CInclinedMaterialDlg* CInclinedMaterialDlg::Make(CInclinedObj& object, IModelDocument* document,
                                                 CWnd* parent)
{
    CInclinedObjLayout* layout = object.GetInclinedLayout();
    auto* material = layout ? DynamicDowncast<CProps_SBL>(layout->MaterialProps.Get()) : nullptr;
    return material ? new CInclinedMaterialDlg(object, *material, document, parent) : nullptr;
}

void CInclinedMaterialDlg::ApplyData()
{
    CPropDlgSBL::ApplyData();
    RebuildSegments();
}

void CInclinedMaterialDlg::RevertData()
{
    // Without an earlier Apply the segments still match the material, so neither a rebuild nor a
    // notice to the views is needed.
    if (!IsApplied())
        return;
    CPropDlgSBL::RevertData();
    RebuildSegments();
    if (IObjectEditDocument* document = GetDocument())
        document->NotifyUpdate(nullptr, kHintSegmentsRebuilt, nullptr);
}

void CInclinedMaterialDlg::RebuildSegments()
{
    // The mark is read from the object itself, which stays in place while its parts are replaced,
    // and is then set on the whole tree below it.
    m_object.Regenerate();
    // New parts of the current object carry its mark.
    if (GetDocument() && m_object.HasFlags(NODE_IN_CURRENT))
        ModifyFlagsTree(&m_object, NODE_IN_CURRENT, 0);
}
