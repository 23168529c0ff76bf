// CVisualPropsEditor: the program's editing of looks: the visual-properties dialog on a look,
// the custom appearance of a node whose look changed, and the copy of a look to the other
// selected objects. The recently used paintings belong to the application, which hands them
// over through a getter (they may not exist yet when the editor is made).
#pragma once

#include "model/looks/IVisualPropsEditor.h"

#include <functional>

class CMruPainting;

class CVisualPropsEditor : public IVisualPropsEditor
{
public:
    explicit CVisualPropsEditor(std::function<CMruPainting*()> paintings);

    bool RunVisualPropsDialog(CVisualPropsSolid& look, IModelDocument* document, CWnd* parent,
                              CNodeObj* node) override;
    bool InvalidateNodeDisplay(IModelDocument& document, CNodeObj* node) override;
    void ApplyVisualPropsToSelection(IModelDocument& document, CNodeObj* node) override;

private:
    std::function<CMruPainting*()> m_paintings;
};
