// CUnitLabelSet: the "%s" labels of a dialog or page, named with their quantities before the
// window exists, bound when it is made and shown in the current units on request.
#pragma once

#include <memory>
#include <utility>
#include <vector>

class CUnitLabel;
class CUnitsTable;
class CWnd;
class IUnitLabelListener;

class CUnitLabelSet
{
public:
    CUnitLabelSet();
    ~CUnitLabelSet();
    CUnitLabelSet(const CUnitLabelSet&) = delete;
    CUnitLabelSet& operator=(const CUnitLabelSet&) = delete;

    void Add(int id, int quantity);
    /// Binds every label the window has; labels it lacks are left out.
    void Bind(CWnd* window, CUnitsTable* table, IUnitLabelListener* listener);
    void Update();

private:
    std::vector<std::pair<int, int>> m_ids;
    std::vector<std::unique_ptr<CUnitLabel>> m_labels;
};
