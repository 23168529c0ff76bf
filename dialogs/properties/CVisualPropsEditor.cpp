// The program's editing of looks.
#include "dialogs/properties/CVisualPropsEditor.h"

#include "dialogs/properties/CAppearanceCommands.h"
#include "dialogs/properties/CVisualPropsDlg.h"

#include "document/CSorvikDoc.h"

#include "foundation/UpdateHints.h"

#include <utility>

CVisualPropsEditor::CVisualPropsEditor(std::function<CMruPainting*()> paintings)
    : m_paintings(std::move(paintings))
{
}

bool CVisualPropsEditor::RunVisualPropsDialog(CVisualPropsSolid& look, IModelDocument* document,
                                              CWnd* parent, CNodeObj* node)
{
    // The getter runs anew for every dialog. It is tested first because calling an empty
    // std::function throws; the dialog then gets a null list.
    CVisualPropsDlg dialog(look, document, parent, node, m_paintings ? m_paintings() : nullptr);
    return dialog.DoModal() == IDOK;
}

bool CVisualPropsEditor::InvalidateNodeDisplay(IModelDocument& document, CNodeObj* node)
{
    // The pointer form of dynamic_cast gives null for a document of another class, so such a
    // document and a null node both return false with nothing changed.
    auto* doc = dynamic_cast<CSorvikDoc*>(&document);
    if (!node || !doc)
        return false;
    // The appearance is set before the notice goes out, so listeners already find the new state.
    doc->SetCustomAppearance(node);
    doc->NotifyUpdate(nullptr, kHintAppearance, node);
    return true;
}

void CVisualPropsEditor::ApplyVisualPropsToSelection(IModelDocument& document, CNodeObj* node)
{
    if (auto* doc = dynamic_cast<CSorvikDoc*>(&document))
        CAppearanceCommands::ApplyVisualPropsToSelection(*doc, node);
}
