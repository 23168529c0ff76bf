// CWxRangePeer: range and position of spin buttons, sliders and progress bars. A range may be
// given either way round; the widgets take it low to high.
#include "platform/wx/CWxRangePeer.h"

#include <wx/gauge.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>

#include <algorithm>

// Keeps the layer's range, ticks and thumb length and hands them to whichever of the three widgets
// the window is; the dynamic_cast in each setter picks it, and a widget that lacks a feature is
// left alone. Spin buttons and sliders work in the layer's own numbers, while a gauge counts from
// 0, so SetPos subtracts the lower bound and GetPos adds it back. Setting range or position raises
// m_pushing, and the slider handler reports a move only while that is 0. The user's spins are
// vetoed in the widget and given to the layer as steps.
CWxRangePeer::CWxRangePeer(CWxHost& host, EWndKind kind, int id, DWORD style, CWndPeer* parent,
                           wxWindow* window)
    : CWxPeer(host, kind, id, style, parent, window)
{
    // A new spin button counts down as its arrow goes up, as the control does.
    if (kind == EWndKind::Spin)
        m_low = 100, m_high = 0;
}

void CWxRangePeer::SetText(const CString& text)
{
    (void)text;
}

void CWxRangePeer::SetRange(int low, int high)
{
    // Kept as given, so a reversed range such as 100 to 0 stays reversed here while the widget
    // gets 0 to 100.
    m_low = low;
    m_high = high;
    const CPushGuard guard(m_pushing);
    const int lo = std::min(low, high);
    const int hi = std::max(low, high);
    // A gauge takes only a length: 50 to 150 becomes 100, and an empty range becomes 1.
    if (auto* spin = dynamic_cast<wxSpinButton*>(m_window))
        spin->SetRange(lo, hi);
    else if (auto* slider = dynamic_cast<wxSlider*>(m_window))
        slider->SetRange(lo, hi);
    else if (auto* gauge = dynamic_cast<wxGauge*>(m_window))
        gauge->SetRange(std::max(hi - lo, 1));
}

void CWxRangePeer::SetPos(int pos)
{
    // With a range of 50 to 150, position 80 sets the gauge to 30 and 200 is held at 100, which
    // GetPos reads back as 150.
    const CPushGuard guard(m_pushing);
    if (auto* spin = dynamic_cast<wxSpinButton*>(m_window))
        spin->SetValue(pos);
    else if (auto* slider = dynamic_cast<wxSlider*>(m_window))
        slider->SetValue(pos);
    else if (auto* gauge = dynamic_cast<wxGauge*>(m_window))
        gauge->SetValue(std::clamp(pos - std::min(m_low, m_high), 0, gauge->GetRange()));
}

void CWxRangePeer::SetTickFrequency(int freq)
{
    CWndPeer::SetTickFrequency(freq);
    if (auto* slider = dynamic_cast<wxSlider*>(m_window))
    {
        // Zero or a negative frequency removes the widget's ticks.
        if (freq > 0)
            slider->SetTickFreq(freq);
        else
            slider->ClearTicks();
    }
}

void CWxRangePeer::SetPageSize(int size)
{
    CWndPeer::SetPageSize(size);
    if (auto* slider = dynamic_cast<wxSlider*>(m_window))
        slider->SetPageSize(size);
}

void CWxRangePeer::SetThumbLength(int pixels)
{
    m_thumbLength = pixels;
    if (auto* slider = dynamic_cast<wxSlider*>(m_window))
        slider->SetThumbLength(pixels);
}

int CWxRangePeer::GetThumbLength() const
{
    return m_thumbLength;
}

void CWxRangePeer::ClearTics()
{
    m_tics.clear();
    if (auto* slider = dynamic_cast<wxSlider*>(m_window))
        slider->ClearTicks();
}

void CWxRangePeer::SetTic(int pos)
{
    // Appended as it comes, neither sorted nor checked for duplicates; GetTics returns this list.
    m_tics.push_back(pos);
    if (auto* slider = dynamic_cast<wxSlider*>(m_window))
        slider->SetTick(pos);
}

int CWxRangePeer::GetPos() const
{
    if (auto* spin = dynamic_cast<wxSpinButton*>(m_window))
        return spin->GetValue();
    if (auto* slider = dynamic_cast<wxSlider*>(m_window))
        return slider->GetValue();
    if (auto* gauge = dynamic_cast<wxGauge*>(m_window))
        return gauge->GetValue() + std::min(m_low, m_high);
    return 0;
}

void CWxRangePeer::BindKindEvents()
{
    switch (GetKind())
    {
    case EWndKind::Spin:
        BindSpinEvents();
        break;
    case EWndKind::Slider:
        BindSliderEvents();
        break;
    default:
        break;
    }
}

void CWxRangePeer::BindSpinEvents()
{
    // The layer moves the position (within its range, with its own notifications).
    auto spin = [this](wxSpinEvent& e, int delta)
    {
        // Without the veto the widget would also move its own value, besides the step UserSpin
        // makes.
        e.Veto();
        UserSpin(delta);
    };
    On(wxEVT_SPIN_UP, [spin](wxSpinEvent& e) { spin(e, 1); });
    On(wxEVT_SPIN_DOWN, [spin](wxSpinEvent& e) { spin(e, -1); });
}

void CWxRangePeer::BindSliderEvents()
{
    On(wxEVT_SLIDER,
       [this](wxCommandEvent&)
       {
           if (!m_pushing)
               UserSlide(static_cast<wxSlider*>(m_window)->GetValue());
       });
}
