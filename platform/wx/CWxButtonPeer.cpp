// CWxButtonPeer: check states of check boxes (push-like ones too) and radio buttons, and
// clicks of every button.
#include "platform/wx/CWxButtonPeer.h"

#include <wx/anybutton.h>
#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/image.h>
#include <wx/radiobut.h>
#include <wx/tglbtn.h>

int CWxButtonPeer::GetCheck() const
{
    if (auto* box = dynamic_cast<wxCheckBox*>(m_window))
    {
        switch (box->Get3StateValue())
        {
        case wxCHK_CHECKED:
            return BST_CHECKED;
        case wxCHK_UNDETERMINED:
            return BST_INDETERMINATE;
        default:
            return BST_UNCHECKED;
        }
    }
    if (auto* radio = dynamic_cast<wxRadioButton*>(m_window))
        return radio->GetValue() ? BST_CHECKED : BST_UNCHECKED;
    if (auto* toggle = dynamic_cast<wxToggleButton*>(m_window))
        return toggle->GetValue() ? BST_CHECKED : BST_UNCHECKED;
    return BST_UNCHECKED;
}

void CWxButtonPeer::SetCheck(int check)
{
    const CPushGuard guard(m_pushing);
    if (auto* box = dynamic_cast<wxCheckBox*>(m_window))
    {
        if (check == BST_INDETERMINATE && box->Is3State())
            box->Set3StateValue(wxCHK_UNDETERMINED);
        else
            box->SetValue(check != BST_UNCHECKED);
    }
    else if (auto* radio = dynamic_cast<wxRadioButton*>(m_window))
        radio->SetValue(check != BST_UNCHECKED);
    else if (auto* toggle = dynamic_cast<wxToggleButton*>(m_window))
        toggle->SetValue(check != BST_UNCHECKED);
}

CString CWxButtonPeer::GetText() const
{
    return ShowsPicture() ? m_caption : CWxPeer::GetText();
}

void CWxButtonPeer::SetText(const CString& text)
{
    if (ShowsPicture())
        m_caption = text;
    else
        CWxPeer::SetText(text);
}

void CWxButtonPeer::OnButtonImageChanged()
{
    auto* button = dynamic_cast<wxAnyButton*>(m_window);
    if (!button)
        return;
    const TButtonImage& picture = GetButtonImage();
    const bool shown = button->GetBitmap().IsOk();
    // The toolkit makes the button's image only while it has a label, and takes it away
    // only then: the caption goes after the picture comes and is back before it goes.
    if (picture.pixels.empty())
    {
        if (shown)
        {
            CWxPeer::SetText(m_caption);
            button->SetBitmap(wxBitmapBundle());
        }
        return;
    }
    wxImage image(picture.width, picture.height, false);
    image.InitAlpha();
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
        {
            const std::uint32_t p = picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
            image.SetRGB(x, y, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
            image.SetAlpha(x, y, static_cast<unsigned char>(p >> 24));
        }
    // The caption leaves the face to the picture and is kept as the window's text.
    if (!shown)
    {
        m_caption = CWxPeer::GetText();
        if (m_caption.IsEmpty())
            CWxPeer::SetText(CString(" "));
    }
    button->SetBitmap(wxBitmap(image));
    CWxPeer::SetText(CString());
    button->InvalidateBestSize();
}

void CWxButtonPeer::BindKindEvents()
{
    switch (GetKind())
    {
    case EWndKind::Button:
        On(wxEVT_BUTTON, [this](wxCommandEvent&) { NotifyCommand(BN_CLICKED); });
        break;
    case EWndKind::CheckBox:
        BindCheckBoxEvents();
        break;
    case EWndKind::RadioButton:
        On(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { NotifyCommand(BN_CLICKED); });
        break;
    default:
        break;
    }
}

void CWxButtonPeer::BindCheckBoxEvents()
{
    if (dynamic_cast<wxToggleButton*>(m_window))
    {
        On(wxEVT_TOGGLEBUTTON,
           [this](wxCommandEvent&)
           {
               const DWORD type = GetStyle() & BS_TYPEMASK;
               // A manual one only reports the click; its owner sets the state.
               if (type == BS_CHECKBOX || type == BS_3STATE)
               {
                   auto* toggle = static_cast<wxToggleButton*>(m_window);
                   toggle->SetValue(!toggle->GetValue());
               }
               NotifyCommand(BN_CLICKED);
           });
        return;
    }
    On(wxEVT_CHECKBOX,
       [this](wxCommandEvent&)
       {
           const DWORD type = GetStyle() & BS_TYPEMASK;
           // A manual check box only reports the click; its owner sets the state.
           if (type == BS_CHECKBOX || type == BS_3STATE)
           {
               auto* box = static_cast<wxCheckBox*>(m_window);
               box->SetValue(!box->GetValue());
           }
           NotifyCommand(BN_CLICKED);
       });
}
