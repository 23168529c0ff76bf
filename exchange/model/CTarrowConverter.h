// CTarrowConverter: the loaded STEP converter library as the modeller uses it. The application
// loads the library once at start and lends it here; every entry is looked up by name when it
// is used, and a missing library or entry makes the work do nothing.
#pragma once

#include "document/IStepConverter.h"

#include "external/tarrow/TarrowEntries.h"

class CSharedLibrary;

class CTarrowConverter : public IStepConverter
{
public:
    /// The library, or null when it could not be loaded; not owned.
    void SetLibrary(CSharedLibrary* library) { m_library = library; }
    /// Whether the library is loaded and has all seven export entries.
    bool CanExport() const;

    void ExportStep(IPreprocModelData& model, const CString& path, const CUnitsTable& units,
                    int unitIndex, const TStepExportTexts& texts) override;

    /// Converts a STEP file part by part: each part is written alone as an STL file at
    /// `stlPath` (millimetres), then `onPart` is called; `cancel` returning 1 stops it. The
    /// library's result: 0, 2 (stopped) and 3 (not readable) are failures, anything else
    /// success; 0 without the library or its entry. Safe on a worker thread.
    int ConvertStep(const char* stepPath, const char* stlPath, TarrowPartCallback onPart,
                    TarrowCancelCallback cancel, void* context) const;
    /// Whether the library can convert STEP files (the STEP import's condition).
    bool CanConvertStep() const;

    /// Turns a board description into an STL solid: 0 when written (and also when the library
    /// or its entry is missing: nothing ran), 2 when the progress callback asked to stop,
    /// anything else a failure.
    int ConvertBoard(const char* boardPath, const char* stlPath,
                     TarrowProgressCallback progress) const;

private:
    CSharedLibrary* m_library = nullptr;
};
