// The configuration file of a project: names, writing and reading of the panels' view states.
#include "document/CDocConfigFile.h"

#include "document/CSorvikDoc.h"
#include "document/DocumentParts.h"
#include "document/IDocumentHost.h"

#include "foundation/FileUtils.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"
#include "platform/CFile.h"
#include "platform/CFileReplacement.h"
#include "platform/CStringTable.h"

#include <algorithm>
#include <exception>
#include <string>

namespace
{
constexpr unsigned int kConfigSaveErrorId = 1799;
constexpr const char* kConfigSaveError = "Error saving configuration file!";
constexpr unsigned int kConfigLoadErrorId = 1800;
constexpr const char* kConfigLoadError = "Error loading configuration file!";
constexpr const char* kViewStateClass = "CViewUndoState";
} // namespace

CString CDocConfigFile::MakeFileName(const CString& projectPath, bool automatic)
{
    std::string name = projectPath.str();
    // Only the file name's extension goes: a dot in a folder name is part of the folder.
    const std::size_t separator = name.find_last_of("/\\");
    // Only the last extension is cut: "plant.v2.abc" becomes "plant.v2.scf", or
    // "plant.v2.autosave.scf" for the automatic file. In "/a.b/plant" the last dot lies before the
    // separator, so nothing is cut.
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && (separator == std::string::npos || dot > separator))
        name.erase(dot);
    if (automatic)
        name += ".autosave";
    return CString(name + ".scf");
}

bool CDocConfigFile::GetFileName(const CSorvikDoc& doc, CString& name, bool saving, bool automatic)
{
    const CString& path = doc.GetPathName();
    const bool hasPath = !path.IsEmpty();
    name = hasPath ? MakeFileName(path, automatic) : CString();
    // The automatic file never opens a dialog. Its name comes from the project path alone, so a
    // project without a path has none.
    if (automatic)
        return hasPath;
    // The name derived from the project is offered as the suggestion. A cancelled dialog or an
    // empty choice ends the operation without an error message.
    CString chosen = name;
    if (!TRegistry<IDocumentHost>::Get().ChooseConfigFile(saving, chosen) || chosen.IsEmpty())
        return false;
    name = chosen;
    return hasPath;
}

bool CDocConfigFile::Save(CSorvikDoc& doc, bool automatic)
{
    CString name;
    if (!GetFileName(doc, name, true, automatic))
        return false;
    ViewStateList states;
    if (IViewStates* views = GetViewStates())
        views->SaveViewStates(doc, states);
    // The file holds exactly the fixed number of states and no count, because the reader asks for
    // that many. Surplus states are dropped and missing ones are filled with new ones; with no
    // views at all, every state is a new one.
    if (states.size() > static_cast<std::size_t>(kStateCount))
        states.resize(kStateCount);
    while (states.size() < static_cast<std::size_t>(kStateCount))
        states.push_back(CreatePart(kViewStateClass));
    // A missing state would leave a gap that the reader takes for a damaged file.
    bool written =
        std::all_of(states.begin(), states.end(), [](const auto& state) { return !!state; });
    // The check comes first in the condition, so a null state stops the save before the file is
    // touched.
    written = written && StoreArchiveReplacing(name.GetString(),
                                               [&states](CArchive& ar)
                                               {
                                                   for (const auto& state : states)
                                                       ar.WriteObject(state.get());
                                               });
    if (!written)
        doc.ShowError(LoadResStringOr(kConfigSaveErrorId, kConfigSaveError));
    return written;
}

void CDocConfigFile::ReadStates(CArchive& ar, ViewStateList& states)
{
    // The reader reports failure only by throwing. States read before that stay in the caller's
    // list, which owns them.
    const CRuntimeClass* cls = CRuntimeClass::FromName(kViewStateClass);
    // Without the views in the program no state can be made.
    if (!cls)
        ar.ThrowException(CArchiveException::badClass);
    for (int i = 0; i < kStateCount; ++i)
    {
        CObject* const state = ar.ReadObject(cls);
        // A null or a second reference to a state already read is no panel of its own (the
        // list would own one object twice).
        if (!state || std::any_of(states.begin(), states.end(),
                                  [state](const auto& read) { return read.get() == state; }))
            ar.ThrowException(CArchiveException::genericException);
        states.emplace_back(state);
    }
}

bool CDocConfigFile::Open(CSorvikDoc& doc, bool automatic)
{
    CString name;
    if (!GetFileName(doc, name, false, automatic))
        return false;
    // A project without a configuration file is normal: this counts as success and leaves the
    // views as they are.
    if (!FileExists(name.str().c_str()))
        return true;
    ViewStateList states;
    // This turns true only after the last state is read and the archive closed, so a file that
    // cannot be opened and one that breaks off in the middle give the same message.
    bool complete = false;
    CFile file;
    if (file.Open(name.str().c_str(), CFile::modeRead | CFile::shareDenyWrite))
    {
        try
        {
            CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
            ReadStates(ar, states);
            // Closing inside the try block makes a failure at this point count as an incomplete
            // read as well.
            ar.Close();
            complete = true;
        }
        catch (const std::exception&)
        {
            complete = false;
        }
    }
    if (!complete)
        doc.ShowError(LoadResStringOr(kConfigLoadErrorId, kConfigLoadError));
    // States read before an error are still handed to the views, so a file that breaks off after
    // two states restores from those two while the result stays false.
    if (IViewStates* views = GetViewStates(); views && !states.empty())
        views->RestoreViewStates(doc, states);
    return complete;
}
