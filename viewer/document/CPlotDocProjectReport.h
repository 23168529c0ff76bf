// CPlotDocProjectReport: the document's project report part: the object paths the report
// covers (chosen in its dialog), the report settings, and the merge that writes the modeller's
// report carried in the plot file with the viewer's statistics, component results, power
// totals and pictures merged in at the markers the modeller wrote.
#pragma once

#include "platform/CString.h"

#include <map>
#include <memory>
#include <vector>

class CDeviceParamValues;
class CObjManNode;
class CPlot3DDoc;
class CReportSettings;

class CPlotDocProjectReport
{
public:
    explicit CPlotDocProjectReport(CPlot3DDoc& doc);
    ~CPlotDocProjectReport();
    CPlotDocProjectReport(const CPlotDocProjectReport&) = delete;
    CPlotDocProjectReport& operator=(const CPlotDocProjectReport&) = delete;

    // Report items

    void AddReportItem(const char* path) { m_reportItems.emplace_back(path ? path : ""); }
    void ClearReportItems() { m_reportItems.clear(); }
    /// Null when `index` lies outside 0 .. count - 1.
    const char* GetReportItem(int index) const;
    int GetReportItemCount() const { return static_cast<int>(m_reportItems.size()); }
    /// Whether a report item names `path` (a node path of the report); with `escaped` the items
    /// are compared in the escaped form of node paths. A rack's enclosure path
    /// "/Enclosure/<rack>/&91;Enclosure ...&93;..." is named by its rack's path as well.
    bool IsReportItemSelected(const char* path, bool escaped) const;

    /// The settings the project report dialog writes and the merge reads (not owned); the
    /// part's own until the application hands over the profile's.
    void SetReportSettings(CReportSettings* settings) { m_reportSettings = settings; }
    CReportSettings& GetReportSettings() const
    {
        return m_reportSettings ? *m_reportSettings : *m_ownReportSettings;
    }

    /// Writes the project report at the report settings' path: the embedded report with the
    /// viewer's statistics, component results, power totals and pictures merged in. True when
    /// the report was written whole; a report of another form is written as it is (message
    /// 353); a file that cannot be written leaves nothing behind (message 349).
    bool MergeProjectReport();
    /// The statistics of every step and each component's results by escaped path.
    bool BuildReportStatistics(CString& statistics, std::map<CString, CString>& components);
    void AppendStepStatistics(CString& statistics, std::map<CString, CString>& components,
                              bool withTime);
    void AppendComponentStatistics(CObjManNode* node, CDeviceParamValues& values,
                                   std::map<CString, CString>& components, bool withTime);

private:
    CPlot3DDoc& m_doc;
    std::vector<CString> m_reportItems;
    std::unique_ptr<CReportSettings> m_ownReportSettings;
    CReportSettings* m_reportSettings = nullptr; // not owned
};
