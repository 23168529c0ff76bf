// The painting combo box's list of recently used paintings.
#include "app/frame/CComboBoxPainting.h"

#include "app/frame/IFrameApp.h"
#include "app/frame/ToolBarTables.h"

#include "common/textures/CTexture.h"
#include "views/CMruPainting.h"

#include "document/IDocumentHost.h"

#include "foundation/CommandIds.h"

CComboBoxPainting::CComboBoxPainting(IFrameApp& app) : m_app(app)
{
    m_bListening = m_app.AddUpdateListener(this);
    Fill();
}

CComboBoxPainting::~CComboBoxPainting()
{
    if (m_bListening)
        m_app.RemoveUpdateListener(this);
}

void CComboBoxPainting::Fill()
{
    // The list goes before the windows at shut-down: a notice then finds it empty.
    const CMruPainting* paintings = m_app.GetMruPainting();
    m_nCount = paintings ? paintings->GetCount() : 0;
    m_nCurSel = m_nCount > 0 ? 0 : -1;
    if (m_refresh)
        m_refresh();
}

CComboBoxPainting::TItem CComboBoxPainting::DescribeItem(int index) const
{
    TItem item;
    const CMruPainting* paintings = m_app.GetMruPainting();
    if (!paintings || index < 0 || index >= paintings->GetCount())
        return item;
    item.valid = true;
    item.isTexture = paintings->IsTexture(index);
    if (item.isTexture)
    {
        if (const CTexture* texture = paintings->GetTexture(index))
            item.textureName = texture->GetName();
    }
    else
        item.color = paintings->GetColor(index);
    return item;
}

void CComboBoxPainting::OnSelEndOk(int index)
{
    CMruPainting* paintings = m_app.GetMruPainting();
    if (!paintings || index < 0 || index >= paintings->GetCount())
        return;
    // The list tells every window it changed, this one included, which fills it again.
    paintings->MoveToFront(index);
    m_app.GetDocumentHost().PostCommand(ID_PAINT_APPLY);
}

void CComboBoxPainting::OnUpdate(const void*, std::uint64_t hints, CObject*)
{
    if (hints & kHintPaintingsChanged)
        Fill();
}
