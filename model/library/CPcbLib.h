// CPcbLib: the PCB components library (".pcblib"). Its content class lives with the PCB
// boards, above the model: the library makes and reads it by its registered class name, so a
// program without the PCB library cannot create or open one. And its manager.
#pragma once

#include "model/library/CSorvikLib.h"
#include "model/library/CSorvikLibUi.h"

#include <memory>

/// Registered name of the content class.
inline constexpr const char* kPcbCompsContainerClass = "CPcbCompsContainer";

class CPcbLib : public CSorvikLib
{
    DECLARE_DYNAMIC(CPcbLib)

public:
    explicit CPcbLib(ILibraryHost* host);
    ~CPcbLib() override;

    void DeleteContent() override;
    /// Throws std::logic_error when the content class is not registered.
    void CreateContent() override;
    bool HasContent() const override { return m_content != nullptr; }
    void Serialize(CArchive& ar) override;

    /// The content, a CPcbCompsContainer.
    CObject* GetContent() const { return m_content.get(); }

    class CUiManager;

private:
    std::unique_ptr<CObject> m_content;
};

/// The manager of the PCB components library.
class CPcbLib::CUiManager : public CSorvikLibUi
{
public:
    explicit CUiManager(ILibraryHost& host) : CSorvikLibUi(host, TLibraryKind::pcbComponents) {}

    CPcbLib* GetPcbLib() const { return static_cast<CPcbLib*>(GetLibrary()); }

    CString& GetLibraryPath() override;
    CSorvikLib* CreateLibrary() override;
    unsigned int GetTextId(int index) const override;
    void OnLibraryChanged() override;
    void OnLibraryClosing() override;

    void OnNew() { New(); }
    void OnOpen() { Open(); }
    void OnClose() { (void)Close(); }
    void OnSave() { (void)Save(); }
    void OnSaveAs() { (void)SaveAs(); }

    DECLARE_MESSAGE_MAP()
};
