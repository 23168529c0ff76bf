// What the GUI tests of pop-up menus share: a watch that answers every pop-up menu the toolkit
// opens as a user would with the keyboard (Escape, or down to an entry and Enter) and counts
// the menus, and a counter of the toolkit's assertions, which would otherwise stop the test
// with a dialog of their own.
#pragma once

#include <wx/app.h>
#include <wx/debug.h>
#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/uiaction.h>

class CPopupMenuWatch : public wxEventFilter
{
public:
    CPopupMenuWatch() { wxEvtHandler::AddFilter(this); }
    ~CPopupMenuWatch() override { wxEvtHandler::RemoveFilter(this); }
    CPopupMenuWatch(const CPopupMenuWatch&) = delete;
    CPopupMenuWatch& operator=(const CPopupMenuWatch&) = delete;

    /// The next menus are closed with Escape (0), or their entry `entry` (1 the first) is
    /// taken.
    void TakeEntry(int entry) { m_entry = entry; }
    /// How many menus opened since the watch began.
    int GetOpened() const { return m_opened; }

    int FilterEvent(wxEvent& event) override
    {
        // A sub-menu opens inside a menu already answered.
        if (event.GetEventType() == wxEVT_MENU_OPEN && !m_answering)
        {
            ++m_opened;
            m_answering = true;
            const int entry = m_entry;
            wxTheApp->CallAfter(
                [this, entry]
                {
                    wxUIActionSimulator keys;
                    for (int i = 0; i < entry; ++i)
                        keys.Char(WXK_DOWN);
                    keys.Char(entry > 0 ? WXK_RETURN : WXK_ESCAPE);
                    m_answering = false;
                });
        }
        return Event_Skip;
    }

private:
    int m_entry = 0;
    int m_opened = 0;
    bool m_answering = false;
};

/// Counts the toolkit's assertions while it lives, instead of showing them.
class CWxAssertCounter
{
public:
    CWxAssertCounter() : m_previous(wxSetAssertHandler(&Count)) { s_count = 0; }
    ~CWxAssertCounter() { wxSetAssertHandler(m_previous); }
    CWxAssertCounter(const CWxAssertCounter&) = delete;
    CWxAssertCounter& operator=(const CWxAssertCounter&) = delete;

    int GetCount() const { return s_count; }

private:
    static void Count(const wxString&, int, const wxString&, const wxString&, const wxString&)
    {
        ++s_count;
    }
    static inline int s_count = 0;
    wxAssertHandler_t m_previous;
};
