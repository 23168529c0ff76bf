// The plain look: one colour, its archive and JSON forms and the colour dialog.
#include "model/looks/CVisualProps.h"

#include "common/looks/IColorLookupTable.h"
#include "model/looks/CVisualPropsFaced.h"
#include "model/looks/CVisualPropsSolid.h"
#include "model/IModelDocument.h"
#include "model/looks/IVisualPropsEditor.h"

#include "foundation/JsonHelpers.h"

#include "platform/CArchive.h"
#include "platform/IUiService.h"
#include "platform/window/CColorDialog.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <utility>

// Keeps one colour and carries it through the archive, JSON, copying and the colour dialog. A
// default object is black until Serialize or FromJson fills it. Renderers choose how to paint
// through the const As queries, which derived looks override; the non-const forms here forward to
// those overrides. An accepted dialog stores the colour first and only then tells the editor and
// the document, so that repainting reads the new value.
IMPLEMENT_SERIAL(CVisualProps, CObjBase, 0)

CVisualProps::CVisualProps() = default;

CVisualProps::CVisualProps(const IColorLookupTable& colors)
    : m_color(colors.GetColor(kColorIdNewObject))
{
}

void CVisualProps::Serialize(CArchive& ar)
{
    // Both directions move exactly 32 bits; a different width on either side would shift
    // everything read after the colour.
    if (ar.IsStoring())
    {
        ar << static_cast<std::uint32_t>(m_color);
    }
    else
    {
        std::uint32_t color = 0;
        ar >> color;
        m_color = color;
    }
}

CVisualProps* CVisualProps::Clone() const
{
    return new CVisualProps(*this);
}

void CVisualProps::CopyFrom(const CVisualProps& other)
{
    // Written straight to the field, because the virtual SetColor of a textured look would also
    // drop its texture.
    m_color = other.GetColor();
}

const CVisualProps* CVisualProps::AsPlainColor() const
{
    return this;
}

const CVisualPropsSolid* CVisualProps::AsTextured() const
{
    return nullptr;
}

const CVisualPropsFaced* CVisualProps::AsPerFace() const
{
    return nullptr;
}

CVisualProps* CVisualProps::AsPlainColor()
{
    // as_const selects the const virtual overload; without it the call would resolve to this same
    // function and recurse without end.
    return const_cast<CVisualProps*>(std::as_const(*this).AsPlainColor());
}

CVisualPropsSolid* CVisualProps::AsTextured()
{
    return const_cast<CVisualPropsSolid*>(std::as_const(*this).AsTextured());
}

CVisualPropsFaced* CVisualProps::AsPerFace()
{
    return const_cast<CVisualPropsFaced*>(std::as_const(*this).AsPerFace());
}

void CVisualProps::SetColor(COLORREF color)
{
    m_color = color;
}

COLORREF CVisualProps::GetColor() const
{
    return m_color;
}

bool CVisualProps::EditDialog(IModelDocument* document, CWnd* parent, CNodeObj* node)
{
    // The dialog shows the program's sixteen shared custom colours (its default), which the
    // application keeps with its preferences.
    CColorDialog dialog(m_color, CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR, parent);
    if (dialog.DoModal() != IDOK)
        return false;
    m_color = dialog.GetColor();
    if (document)
    {
        IVisualPropsEditor& editor = TRegistry<IVisualPropsEditor>::Get();
        editor.InvalidateNodeDisplay(*document, node);
        document->NotifyUpdate(nullptr, kHintAppearance, nullptr);
        editor.ApplyVisualPropsToSelection(*document, node);
    }
    return true;
}

bool CVisualProps::FromJson(const nlohmann::json& value)
{
    int color = 0;
    // When no colour can be read, the present one stays and the caller gets false.
    if (!JsonGetInt(value, "Color", color))
        return false;
    m_color = static_cast<COLORREF>(color);
    return true;
}

void CVisualProps::ToJson(nlohmann::json& value) const
{
    value["Color"] = static_cast<std::uint32_t>(m_color);
}
