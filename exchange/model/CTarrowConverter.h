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

    /// Turns a board description into an STL solid: 0 when written (and also when the library
    /// or its entry is missing: nothing ran), 2 when the progress callback asked to stop,
    /// anything else a failure.
    int ConvertBoard(const char* boardPath, const char* stlPath,
                     TarrowProgressCallback progress) const;

private:
    CSharedLibrary* m_library = nullptr;
};
