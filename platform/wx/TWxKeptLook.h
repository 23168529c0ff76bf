// TWxKeptLook: a toolkit control that asks for its default look (font and colours) once.
// Controls the toolkit paints with its own code (generic labels, drawn toolbars) ask for that
// look again each time they are measured and each time they paint, and each answer is a style
// query of the toolkit's: most of what making and painting such a control costs.
#pragma once

#include <wx/event.h>
#include <wx/window.h>

#include <optional>
#include <utility>

template <class TBase> class TWxKeptLook : public TBase
{
public:
    /// Makes the control with its Create arguments. It is made here rather than by the base's
    /// constructor, so that measuring it while it is made already asks this class.
    template <class... TArgs> explicit TWxKeptLook(TArgs&&... args)
    {
        this->Create(std::forward<TArgs>(args)...);
        this->Bind(wxEVT_SYS_COLOUR_CHANGED,
                   [this](wxSysColourChangedEvent& event)
                   {
                       m_look.reset();
                       event.Skip();
                   });
    }

    wxVisualAttributes GetDefaultAttributes() const override
    {
        if (!m_look)
            m_look = TBase::GetDefaultAttributes();
        return *m_look;
    }

private:
    /// The toolkit's answer, kept (a cache); asked again when the system's look changes.
    mutable std::optional<wxVisualAttributes> m_look;
};
