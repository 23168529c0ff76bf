// CXyPlotViewTableLayout and CViewLayout: the layout of the XY plot's table in twips (row
// height, a value the table does not apply, six column widths), applied only when it holds
// exactly eight values.
#pragma once

#include "platform/CObject.h"

#include <memory>
#include <vector>

class CXyPlotViewTableLayout : public CObject
{
    DECLARE_SERIAL(CXyPlotViewTableLayout)

public:
    static constexpr unsigned int kSchema = 0;
    /// The count of values that the table applies.
    static constexpr std::size_t kAppliedCount = 8;

    CXyPlotViewTableLayout() = default;
    ~CXyPlotViewTableLayout() override = default;
    CXyPlotViewTableLayout(const CXyPlotViewTableLayout&) = default;
    CXyPlotViewTableLayout& operator=(const CXyPlotViewTableLayout&) = default;

    void Serialize(CArchive& ar) override;
    bool IsApplicable() const { return m_values.size() == kAppliedCount; }

    std::vector<int> m_values;
};

/// Not stored as a whole: its table layout is.
class CViewLayout : public CObject
{
public:
    CViewLayout() : m_pXyTable(std::make_unique<CXyPlotViewTableLayout>()) {}
    ~CViewLayout() override = default;

    CXyPlotViewTableLayout& GetXyTableLayout() { return *m_pXyTable; }
    const CXyPlotViewTableLayout& GetXyTableLayout() const { return *m_pXyTable; }
    /// Takes a layout read from the profile in place of the current one.
    void SetXyTableLayout(std::unique_ptr<CXyPlotViewTableLayout> layout)
    {
        m_pXyTable = layout ? std::move(layout) : std::make_unique<CXyPlotViewTableLayout>();
    }

private:
    std::unique_ptr<CXyPlotViewTableLayout> m_pXyTable;
};
