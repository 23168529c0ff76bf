// CTarrowConverter: the loaded STEP converter library as the modeller uses it. The application
// loads the library once at start and lends it here; every entry is looked up by name when it
// is used, and a missing library or entry makes the work do nothing. STEP files are converted
// by the program "tarrow-step" beside the modeller, in a process of its own: a file the
// modelling kernel crashes or hangs on fails to import and takes nothing of the modeller's.
#pragma once

#include "document/IStepConverter.h"

#include "external/tarrow/TarrowEntries.h"

#include "platform/CString.h"

class CSharedLibrary;

class CTarrowConverter : public IStepConverter
{
public:
    CTarrowConverter();

    /// The library, or null when it could not be loaded; not owned. The conversion program is
    /// the one beside a library opened by its path.
    void SetLibrary(CSharedLibrary* library);
    /// Whether the library is loaded and has all seven export entries.
    bool CanExport() const;

    void ExportStep(IPreprocModelData& model, const CString& path, const CUnitsTable& units,
                    int unitIndex, const TStepExportTexts& texts) override;

    /// The conversion program; by default "tarrow-step" beside the library or else in the
    /// running program's folder.
    void SetStepProgram(const CString& path) { m_stepProgram = path; }
    const CString& GetStepProgram() const { return m_stepProgram; }
    /// How long a conversion may run before it is stopped as hung, in seconds.
    void SetStepTimeLimit(int seconds) { m_stepTimeLimitSeconds = seconds; }

    /// Converts a STEP file part by part in the conversion program's process: each part is
    /// handed over alone as an STL file at `stlPath` (millimetres), then `onPart` is called;
    /// `cancel` returning 1 stops it. The library's results: 0, 2 (stopped) and 3 (not
    /// readable) are failures, 1 success. When the program could not run, ended on a fault or
    /// ran past the time limit, `reason` (when given) says so, else it is left empty. Safe on a
    /// worker thread.
    int ConvertStep(const char* stepPath, const char* stlPath, TarrowPartCallback onPart,
                    TarrowCancelCallback cancel, void* context, CString* reason = nullptr) const;
    /// Whether STEP files can be converted (the STEP import's condition): the library has the
    /// conversion's entry and the conversion program is there.
    bool CanConvertStep() const;

    /// Turns a board description into an STL solid: 0 when written (and also when the library
    /// or its entry is missing: nothing ran), 2 when the progress callback asked to stop,
    /// anything else a failure.
    int ConvertBoard(const char* boardPath, const char* stlPath,
                     TarrowProgressCallback progress) const;

    /// The default time limit of a conversion: a large assembly takes minutes, a hung kernel
    /// forever.
    static constexpr int kStepTimeLimitSeconds = 30 * 60;

private:
    CSharedLibrary* m_library = nullptr;
    CString m_stepProgram;
    int m_stepTimeLimitSeconds = kStepTimeLimitSeconds;
};
