// BenchSceneHost: what the 3-D view's benchmarks stand on: the headless window host with a
// scripted user interface, a parent window for the view, the 3-D view settings (extremum
// markers off) and documents opened on models of box components written to a temporary file.
#pragma once

#include "BenchBoxesModel.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/settings/CModelViewSettings.h"

#include "external/plotfile/CPlotFileWriter.h"

#include "platform/CScriptedUiService.h"
#include "platform/CStringTable.h"
#include "platform/TRegistry.h"
#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"

#include <filesystem>
#include <string>
#include <unistd.h>

namespace bench
{
struct TSceneHost
{
    CHeadlessHost host;
    CScriptedUiService ui;
    TScopedRegistration<IUiService> uiRegistration{ui};
    CDialog parent;
    CModelViewSettings settings;

    /// The parent window is made from an empty template of the given id and name.
    TSceneHost(UINT parentTemplate, const char* name) : m_name(name)
    {
        SetCurrentStringTable("quenvale");
        CDialogTemplate::Register(CDialogTemplate::Parse(
            R"({"id": )" + std::to_string(parentTemplate) + R"(, "controls": []})", name));
        host.Install();
        (void)parent.Create(parentTemplate);
        settings.m_bShowMinMax = 0;
    }

    /// Opens a model of `count` box components in `doc` (with T on their surfaces when
    /// `surfaceValues`); false when it cannot.
    bool OpenBoxes(CPlot3DDoc& doc, int count, bool surfaceValues = false)
    {
        const std::string path =
            (std::filesystem::temp_directory_path() /
             (m_name + "-" + std::to_string(getpid()) + "-" + std::to_string(count) +
              (surfaceValues ? "-values" : "") + ".plt"))
                .string();
        std::string cause;
        if (!CPlotFileWriter::Write(path, BoxesModel(count, surfaceValues), cause))
            return false;
        doc.SetComponentDataFactory([] { return nullptr; });
        doc.SetModelViewSettings(&settings);
        const bool opened = doc.OpenDocumentFile(path.c_str());
        std::filesystem::remove(path);
        return opened && doc.GetComponentsRoot();
    }

private:
    std::string m_name;
};
} // namespace bench
