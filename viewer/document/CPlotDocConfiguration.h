// CPlotDocConfiguration: the document's configuration files part. One file holds a snapshot of
// every state part (the views' cameras and settings, the palette ranges, the component tree's
// display and every object the user made); the automatic one beside the plot file keeps the
// state a result was left in. Files are written whole to a new file that is renamed over the
// old one. The part also runs the File menu's configuration commands.
#pragma once

#include "platform/CString.h"

#include <memory>

class CPlot3DDoc;
class CPlot3DState;

class CPlotDocConfiguration
{
public:
    explicit CPlotDocConfiguration(CPlot3DDoc& doc) : m_doc(doc) {}
    CPlotDocConfiguration(const CPlotDocConfiguration&) = delete;
    CPlotDocConfiguration& operator=(const CPlotDocConfiguration&) = delete;

    /// The plot path with its file name's extension (appended when it has none) replaced by
    /// ".pcf": "results.plt" gives "results.pcf".
    static CString GetConfigurationPath(const char* plotPath);
    /// The automatic configuration path of `plotPath` (null: the document's own path):
    /// "results.plt" gives "results.autosave.pcf". False, `result` empty, for an empty path.
    bool GetAutosavePath(const char* plotPath, CString& result) const;
    /// A snapshot read from `path` (null: the configuration path last used), for the caller to
    /// apply; null, silently, when there is no path or the file is missing, damaged, cut short
    /// or of a newer kind. Nothing of a file that fails part way is returned.
    std::unique_ptr<CPlot3DState> ReadConfigurationFile(const char* path);
    /// Writes the whole view state to `path` (null: the configuration path last used) through
    /// a new file renamed over the old one when whole; false, the old file kept, when it cannot
    /// be written, and when there is no path.
    bool WriteConfigurationFile(const char* path);
    /// The configuration path last opened or saved (never an automatic one); empty when none.
    const CString& GetLastConfigurationPath() const { return m_configurationPath; }
    /// The document emptied: no configuration path is remembered.
    void Forget() { m_configurationPath.Empty(); }
    /// Asks for a configuration file to open or to save to (proposing `proposed`); empty when
    /// the user cancelled.
    CString PromptConfigurationFile(bool open, const char* proposed);
    /// The File menu's commands; a file chosen that cannot be read or written is reported.
    void OnOpenConfigurationFile();
    void OnSaveConfigurationFile();
    void OnSaveConfigurationFileAs();
    /// Writes the automatic configuration file of the document's path (nothing without one);
    /// silent.
    void WriteAutosaveConfiguration();
    /// Applies the automatic configuration file of `plotPath` when it exists; else the
    /// configuration file `fallback` (none: nothing) when it exists and, with `ask`, the user
    /// agrees. Silent when a file cannot be read.
    void RestoreConfiguration(const char* plotPath, const CString& fallback, bool ask);

    /// Runs a configuration command of the File menu; false for another id.
    bool RunCommand(unsigned int id);
    /// Whether `id` is one of those commands; then whether it can run (always).
    bool GetCommandState(unsigned int id, bool& enabled) const;

private:
    CPlot3DDoc& m_doc;
    /// The configuration file last opened or saved; emptied with the document.
    CString m_configurationPath;
};
