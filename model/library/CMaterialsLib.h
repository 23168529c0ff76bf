// CMaterialsLib: the materials library (".sml"), a container of material records the user
// keeps beside the built-in database; and its manager.
#pragma once

#include "model/library/CSorvikLib.h"
#include "model/library/CSorvikLibUi.h"

#include <memory>

class CMaterialsContainer;

class CMaterialsLib : public CSorvikLib
{
    DECLARE_DYNAMIC(CMaterialsLib)

public:
    explicit CMaterialsLib(ILibraryHost* host);
    ~CMaterialsLib() override;

    void DeleteContent() override;
    void CreateContent() override;
    bool HasContent() const override { return m_content != nullptr; }
    void Serialize(CArchive& ar) override;

    CMaterialsContainer* GetContent() const { return m_content.get(); }

    class CUiManager;

private:
    std::unique_ptr<CMaterialsContainer> m_content;
};

/// The manager of the materials library.
class CMaterialsLib::CUiManager : public CSorvikLibUi
{
public:
    explicit CUiManager(ILibraryHost& host) : CSorvikLibUi(host, TLibraryKind::materials) {}

    CMaterialsLib* GetMaterialsLib() const { return static_cast<CMaterialsLib*>(GetLibrary()); }

    CString& GetLibraryPath() override;
    CSorvikLib* CreateLibrary() override;
    unsigned int GetTextId(int index) const override;
    void OnLibraryChanged() override;
    void OnLibrarySaved() override;

    void OnNew() { New(); }
    void OnOpen() { Open(); }
    void OnSave() { (void)Save(); }
    void OnSaveAs() { (void)SaveAs(); }

    DECLARE_MESSAGE_MAP()
};
