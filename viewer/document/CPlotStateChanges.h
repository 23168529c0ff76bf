// CPlotStateChanges: the nesting of the document's view-state changes. Each change names the
// parts of the state it touches; the history that records them comes with the windows, so for
// now only the nesting is kept, and a close without an open is ignored.
#pragma once

class CPlotStateChanges
{
public:
    void Begin(int /*parts*/) { ++m_nesting; }
    void End() { Close(); }
    void Cancel() { Close(); }
    int GetNesting() const { return m_nesting; }

private:
    void Close()
    {
        if (m_nesting > 0)
            --m_nesting;
    }

    int m_nesting = 0;
};
