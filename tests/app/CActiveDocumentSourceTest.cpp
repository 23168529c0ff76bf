// CActiveDocumentSource: the main window's active document, or the current document when the
// global override is set or there is no main window; registered, it is what the model sees.
#include "app/CActiveDocumentSource.h"

#include "model/IModelDocument.h"

#include <gtest/gtest.h>

namespace
{
// Checks which document CActiveDocumentSource reports as its current document, its override and
// its main window callback vary. CDocument is an inert stub: the tests compare addresses only, so
// its methods return empty values and two instances are told apart by pointer. The last test goes
// through the registration and asks the way the model does.
class CDocument : public IModelDocument
{
public:
    CGroupObj* GetModelRoot() const override { return nullptr; }
    int GetNodeTree(const CNodeObj*) const override { return 0; }
    bool IsSettingUp() const override { return false; }
    bool IsRoomModel() const override { return false; }
    void CreateRoomFloorAndCeiling() override {}
    double GetLengthTolerance() const override { return 0.0; }
    bool GetMinObjectSize(double&) const override { return false; }
    bool IsTransient() const override { return false; }
    const IGlobalSettings* GetGlobalSettings() const override { return nullptr; }
    int GetProbeIndex(const CString&) override { return -1; }
    const CString& GetFolder() const override { return m_folder; }
    CString GetSubmodelNameText() const override { return CString(); }
    bool MakeUniqueSubmodelFileName(const CString&, CString&) const override { return false; }
    void NotifyUpdate(CObject*, std::uint64_t, CNodeObj*) override {}
    void BeginUpdateBatch() override {}
    void EndUpdateBatch(bool) override {}
    void SetNodeDisabled(CNodeObj*, bool) override {}
    CNodeObj* GetSelectableAncestor(CNodeObj* node) const override { return node; }

private:
    CString m_folder;
};

TEST(CActiveDocumentSourceTest, ActiveDocumentByWindowAndOverride)
{
    CDocument current;
    // The document the main window reports. It is expected only with a window and no override; the
    // other three rows expect `current`.
    CDocument framed;
    const struct
    {
        const char* name;
        bool mainFrame;
        bool globalOverride;
        IModelDocument* active;
    } cases[] = {
        {"no main window", false, false, &current},
        {"no main window, override", false, true, &current},
        {"main window", true, false, &framed},
        {"main window, override", true, true, &current},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new source for each row, so no override or window callback carries over from the row
        // before.
        CActiveDocumentSource source;
        source.SetCurrentDocument(&current);
        source.SetGlobalOverride(c.globalOverride);
        if (c.mainFrame)
            source.SetMainFrame([&framed] { return &framed; });
        EXPECT_EQ(source.GetActiveDocument(), c.active);
    }
}

TEST(CActiveDocumentSourceTest, WindowWithoutDocumentAndNoCurrentDocument)
{
    CActiveDocumentSource source;
    EXPECT_EQ(source.GetActiveDocument(), nullptr);
    CDocument current;
    source.SetCurrentDocument(&current);
    source.SetMainFrame([] { return static_cast<IModelDocument*>(nullptr); });
    // A main window without a document gives null; the source does not fall back to the current
    // document that is set.
    EXPECT_EQ(source.GetActiveDocument(), nullptr);
    // An empty function takes the main window away again, and the current document shows through.
    source.SetMainFrame({});
    EXPECT_EQ(source.GetActiveDocument(), &current);
}

TEST(CActiveDocumentSourceTest, RegisteredItIsTheModelsActiveDocument)
{
    CDocument current;
    CActiveDocumentSource source;
    source.SetCurrentDocument(&current);
    // Declared after the source, so the registration ends before the source is destroyed.
    const TScopedRegistration<IActiveDocumentSource> registration(source);
    EXPECT_EQ(GetActiveSorvikDoc(), &current);
    // Changed while registered: the next query must see it, so the answer may not be kept from the
    // first one.
    source.SetCurrentDocument(nullptr);
    EXPECT_EQ(GetActiveSorvikDoc(), nullptr);
}
} // namespace
