// The test host of the package layouts: the program's private folder for the compact runs, a
// stand-in for the resistor-network solver, the message boxes counted.
#pragma once

#include "objects/packages/CChipObj.h"
#include "objects/packages/CCompactModel.h"

#include "document/IUndoHost.h"

#include "foundation/ObjRefHolder.h"

#include "platform/IUiService.h"

#include "tests/platform/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <string>

/// The program's private folder for the compact runs, and the message boxes counted.
class CPackageTestHost : public IUndoHost, public IUiService
{
public:
    CPackageTestHost()
    {
        m_undo = TRegistry<const IUndoHost>::Set(this);
        m_ui = TRegistry<IUiService>::Set(this);
    }
    ~CPackageTestHost()
    {
        TRegistry<const IUndoHost>::Set(m_undo);
        TRegistry<IUiService>::Set(m_ui);
        unsetenv(CCompactModel::kProgramOverride);
    }
    int GetMaxUndoLevels() const override { return 0; }
    CString GetTempFolder() const override { return (m_folder.Path().string() + "/").c_str(); }
    CObjLib* GetOpenObjLib() const override { return nullptr; }
    int MessageBox(const CString&, const CString&, unsigned int) override
    {
        ++messages;
        return IDOK;
    }
    std::string Path(const std::string& name) const { return m_folder / name; }
    /// A shell script as the solver program.
    void UseProgram(const std::string& script)
    {
        const std::string path = Path("fake rnetcalc");
        WriteTextFile(path, "#!/bin/sh\n" + script + "\n");
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        setenv(CCompactModel::kProgramOverride, path.c_str(), 1);
    }
    /// The real solver program (the test program knows where it was built).
    void UseProgramFile(const char* path) { setenv(CCompactModel::kProgramOverride, path, 1); }

    int messages = 0;

private:
    TempFolder m_folder{"sorvik packages"};
    const IUndoHost* m_undo = nullptr;
    IUiService* m_ui = nullptr;
};

/// A package of the type with its defaults built, named "U1".
inline ObjRefHolder<CChipObj> MakePackage(int type)
{
    ObjRefHolder<CChipObj> package(new CChipObj(type));
    package->SetName("U1");
    package->SetDefaults(nullptr);
    return package;
}
