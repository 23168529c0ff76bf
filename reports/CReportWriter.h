// CReportWriter: the report as a tree of elements named by ids. It asks the element-information
// provider for titles, units and enumeration texts, converts SI values into the user's display
// units and hands the formatted pieces to its output format through the virtual Open, Close
// and Put operations.
#pragma once

#include "model/IReportWriter.h"

#include "platform/CString.h"

#include <cstdint>
#include <vector>

class CUnitsTable;
class IReportElementInfoProvider;
class TUnitDef;

class CReportWriter : public IReportWriter
{
public:
    CReportWriter() = default;
    CReportWriter(const CReportWriter&) = delete;
    CReportWriter& operator=(const CReportWriter&) = delete;
    virtual ~CReportWriter() = default;

    /// Stores the provider and the units table, clears the element state and writes the header.
    void BeginReport(IReportElementInfoProvider* provider, CUnitsTable* units);
    void EndReport();

    void BeginFoldingSection(int id, bool expanded) override;
    void EndFoldingSection() override;
    void BeginSection(int id) override;
    void BeginSectionText(const CString& title) override;
    void EndSection() override;
    void BeginProperty(int id) override;
    void BeginTable(int id) override;
    void NextRow() override;
    void EndTable() override;

    void WriteBool(bool value) override;
    void WriteEnum(int value, const char* suffix) override;
    void WriteInt(int value) override;
    void WriteInt64(std::int64_t value) override;
    void WriteDouble(double value) override;
    void WriteVector(double x, double y, double z, bool lowercase) override;
    void WriteString(const char* text) override;

    void WriteRaw(const char* text) override = 0;
    void Indent() override {}
    void Unindent() override {}

    void SetDifference(bool difference) override { m_bDifference = difference; }
    bool IsDifference() const override { return m_bDifference; }
    bool HasDetails() const override { return m_bDetails; }

protected:
    virtual void WriteHeader() {}
    virtual void WriteFooter() {}
    virtual void OpenFoldingSection(bool expanded) = 0;
    virtual void CloseFoldingSection() = 0;
    virtual void OpenSection() = 0;
    virtual void CloseSection() = 0;
    virtual void OpenTable() = 0;
    virtual void CloseRow() = 0;
    virtual void CloseTable() = 0;
    virtual void OpenProperty() = 0;
    virtual void PutString(bool inTable, const char* value) = 0;
    virtual void PutBool(bool inTable, bool value) = 0;
    virtual void PutText(bool inTable, const char* text) = 0;
    virtual void PutInt64(bool inTable, std::int64_t value) = 0;
    virtual void PutInt(bool inTable, int value) = 0;
    virtual void PutDouble(bool inTable, double value) = 0;
    virtual void PutVector(bool inTable, const double xyz[3], bool lowercase) = 0;

    /// The id of the innermost open element; -1 when none is open.
    int GetTopElement() const;
    IReportElementInfoProvider* GetProvider() const { return m_pProvider; }

    bool m_bDetails = false;
    CString m_title;
    int m_nValueKind = 0;
    /// The selected display unit of the current element's quantity; null without one.
    const TUnitDef* m_pUnit = nullptr;
    int m_nEnumKind = -1;
    int m_nColumnCount = 0;
    int m_nRow = 0;
    int m_nColumn = 0;

    /// Looks the current table cell up: the column's name, value kind, unit and enumeration
    /// become the current element's.
    void BeginCell();

    /// The selected unit of a quantity of the units table; null for -1 or without a table.
    const TUnitDef* SelectedUnit(int quantity) const;

private:
    void Push(int id);
    void Pop();
    void ResetElement();
    /// Inside a table: looks the current column up. Returns whether the write is in a table.
    bool BeginValue();
    /// After the Put call: next column, or the property's id popped; then the state reset.
    void EndValue(bool inTable);

    CUnitsTable* m_pUnits = nullptr;
    IReportElementInfoProvider* m_pProvider = nullptr;
    std::vector<int> m_elements;
    bool m_bDifference = false;
};
