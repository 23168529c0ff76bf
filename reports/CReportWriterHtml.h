// CReportWriterHtml: the project report as an HTML page. The page opens with a version mark
// on a line of its own and a style block with the script that folds sections; collapsible
// sections start and end with comment lines of their own, which the viewer's copy of the
// report relies on (it replaces or drops whole sections and fills the blocks between marks).
#pragma once

#include "reports/CReportWriterToFile.h"

class CReportWriterHtml : public CReportWriterToFile
{
public:
    CReportWriterHtml() = default;
    /// Closes a report that is still open.
    ~CReportWriterHtml() override;

    /// The style and script block of the header, from the line end after the version mark to
    /// the opening of the page's heading.
    static const char* GetStyleBlock();

    void WriteRaw(const char* text) override;

protected:
    void WriteHeader() override;
    void WriteFooter() override;
    void OpenFoldingSection(bool expanded) override;
    void CloseFoldingSection() override;
    void OpenSection() override;
    void CloseSection() override;
    void OpenTable() override;
    void CloseRow() override;
    void CloseTable() override;
    void OpenProperty() override;
    void PutString(bool inTable, const char* value) override;
    void PutBool(bool inTable, bool value) override;
    void PutText(bool inTable, const char* text) override;
    void PutInt64(bool inTable, std::int64_t value) override;
    void PutInt(bool inTable, int value) override;
    void PutDouble(bool inTable, double value) override;
    void PutVector(bool inTable, const double xyz[3], bool lowercase) override;

private:
    void Text(const CString& text);
    void Title();
    void UnitLabel(const TUnitDef* unit);
    void CellPrefix(bool inTable);
    void PutValue(bool inTable, const char* before, const char* text, const char* after);
    void ValueEnd(bool inTable);
};
