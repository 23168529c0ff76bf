// The equipment pages' base: layout, object, unit labels, colour button and name fields.
#include "dialogs/datacenter/CCoolMdlPage.h"

#include "ui/CColorButton.h"
#include "ui/CPictureCtrl.h"

#include "objects/datacenter/CCoolMdl.h"
#include "objects/datacenter/CRoomSettings.h"

#include "document/CSorvikDoc.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/CDataExchange.h"

#include <string>

// Gives the equipment pages their shared handling of unit labels, pictures, a colour button and
// the name fields. Labels and pictures are registered by control id first; OnInitDialog then ties
// them to the window's controls, and later changes go through UpdateUnitLabels and SetPicture. Two
// free functions serve the pages' checks and their access to the room settings.
IMPLEMENT_DYNAMIC(CCoolMdlPage, CDlgPanelBase)

CCoolMdlPage::CCoolMdlPage(UINT templateId) : CDlgPanelBase(true)
{
    m_nIDTemplate = templateId;
}

CCoolMdlPage::~CCoolMdlPage() = default;

void CCoolMdlPage::AddUnitLabel(int id, int quantity)
{
    m_labels.Add(id, quantity);
}

BOOL CCoolMdlPage::OnInitDialog()
{
    m_labels.Bind(this, GetUnitsTable(), GetHostListener());
    for (TPicture& picture : m_pictures)
    {
        picture.control = std::make_unique<CPictureCtrl>();
        // If the control cannot be subclassed only the wrapper is dropped; the entry stays, and
        // SetPicture then just records the picture.
        if (!picture.control->SubclassDlgItem(picture.id, this))
            picture.control.reset();
        else
            picture.control->SetPicture(picture.picture);
    }
    return CDlgPanelBase::OnInitDialog();
}

void CCoolMdlPage::AddPicture(int id, UINT picture)
{
    m_pictures.push_back({id, picture, nullptr});
}

void CCoolMdlPage::SetPicture(int id, UINT picture)
{
    for (TPicture& entry : m_pictures)
        if (entry.id == id)
        {
            // Stored even without a control, so a picture chosen before the window exists is the
            // one OnInitDialog shows.
            entry.picture = picture;
            if (entry.control)
                entry.control->SetPicture(picture);
        }
}

void CCoolMdlPage::UpdateUnitLabels()
{
    m_labels.Update();
}

void CCoolMdlPage::ReadyColorButton(int id)
{
    m_pColor = std::make_unique<CColorButton>();
    if (!m_pColor->SubclassDlgItem(id, this))
    {
        m_pColor.reset();
        return;
    }
    m_pColor->SetColorPtr(nullptr);
}

void CCoolMdlPage::ExchangeColor(CDataExchange* pDX, COLORREF& color)
{
    // Without a button the caller's colour stays as it was, in both directions.
    if (!m_pColor)
        return;
    if (pDX->m_bSaveAndValidate)
        color = m_pColor->GetColor();
    else
        m_pColor->SetColor(color);
}

void CCoolMdlPage::LoadNameFields()
{
    if (!m_pObject)
        return;
    m_strName = m_pObject->GetName();
    m_strLabel = m_pObject->GetLabel();
}

BOOL WarnFormatted(unsigned int id, bool warningIcon, const char* text, int number)
{
    // The string's placeholders must fit the arguments: the text and then the number, or the
    // number alone when `text` is null. The constant FALSE lets a check return this call's result
    // directly.
    CString message;
    const CString format = LoadResString(id);
    if (text)
        message.Format(format.GetString(), text, number);
    else
        message.Format(format.GetString(), number);
    (void)AfxMessageBox(message, warningIcon ? MB_OK | MB_ICONWARNING : MB_OK);
    return FALSE;
}

CRoomSettings* FindRoomSettings(IModelDocument* document)
{
    // A null document gives null as well, so callers need to test only the result.
    auto* doc = dynamic_cast<CSorvikDoc*>(document);
    return doc ? dynamic_cast<CRoomSettings*>(doc->GetRoomSettings()) : nullptr;
}
