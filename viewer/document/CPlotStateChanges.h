// CPlotStateChanges: the nesting of the document's view-state changes. Only the outermost
// bracket takes and commits the snapshot; a close without an open is ignored.
#pragma once

class CPlotStateChanges
{
public:
    void Begin() { ++m_nesting; }
    /// True when this closed the outermost bracket.
    bool Close()
    {
        if (m_nesting <= 0)
            return false;
        return --m_nesting == 0;
    }
    int GetNesting() const { return m_nesting; }

private:
    int m_nesting = 0;
};
