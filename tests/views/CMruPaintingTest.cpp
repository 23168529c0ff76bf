// The recently used paintings: most recent first, each once, at most ten; the profile's two
// parallel lists read and written; the change notice; textures that go missing leave the list.
#include "views/CMruPainting.h"

#include "common/textures/ITexturesLibsContainerListener.h"
#include "views/IMruPaintingHost.h"

#include "tests/common/textures/TexturesTestSupport.h"

#include "foundation/CUpdateListenerList.h"

#include "platform/CScriptedUiService.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{
// The application's part: the profile's lists, a real textures container with the standard
// library "Standard" (folder "Set": Steel, Oak, Brick), the notices sent and the update
// listeners. The container's loss notice reaches the listeners as the application sends it.
class CFakeHost : public IMruPaintingHost, public ITexturesLibsContainerListener
{
public:
    CFakeHost() : container(nullptr, this)
    {
        container.SetTempFolder(m_scratch.Get().c_str());
        textures_test::WriteLibraryFile(container, m_scratch, m_scratch.Path("Standard.txl"),
                                        {"Set/Steel", "Set/Oak", "Set/Brick"});
        library = container.OpenLibrary(m_scratch.Path("Standard.txl").c_str(), false, true,
                                        false);
    }

    std::vector<CString>& GetPaintingTextures() override { return names; }
    std::vector<int>& GetPaintingColors() override { return colors; }
    CTexture* FindLibraryTexture(const CString& fullName) override
    {
        return container.FindLibraryTexture(fullName);
    }
    void UpdateAll(std::uint64_t hint) override
    {
        hints.push_back(hint);
        listeners.NotifyAll(nullptr, hint, nullptr);
    }
    bool AddUpdateListener(IUpdateListener* listener) override { return listeners.Add(listener); }
    bool RemoveUpdateListener(IUpdateListener* listener) override
    {
        return listeners.Remove(listener);
    }

    void OnTexturesResolved() override {}
    void OnTexturesLost() override { UpdateAll(kHintTexturesRemoved); }
    void OnTextureNamesChanged() override {}
    void OnTextureMappingChanged() override {}

    CTexture* Texture(const std::string& name)
    {
        return container.FindLibraryTexture(("Standard/Set/" + name).c_str());
    }

private:
    textures_test::CScratchFolder m_scratch;

public:
    CTexturesLibsContainer container;
    CTexturesLib* library = nullptr;
    std::vector<CString> names;
    std::vector<int> colors;
    std::vector<std::uint64_t> hints;
    CUpdateListenerList<IUpdateListener> listeners;
};

// The list as text: "c<colour>" for a colour, "t<name>" for a texture, blank-separated.
std::string Describe(const CMruPainting& list)
{
    std::string text;
    for (int i = 0; i < list.GetCount(); ++i)
    {
        if (!text.empty())
            text += ' ';
        text += list.IsTexture(i) ? "t" + std::string(list.GetTexture(i)->GetName().GetString())
                                  : "c" + std::to_string(list.GetColor(i));
    }
    return text;
}

// Applies "c<colour>" / "t<name>" / "m<index>" steps.
void Apply(CMruPainting& list, CFakeHost& host, const std::vector<std::string>& steps)
{
    for (const std::string& step : steps)
    {
        const std::string value = step.substr(1);
        if (step[0] == 'c')
            list.AddColor(static_cast<std::uint32_t>(std::stoul(value)));
        else if (step[0] == 't')
            list.AddTexture(host.Texture(value));
        else
            list.MoveToFront(std::stoi(value));
    }
}

TEST(CMruPainting, OrderDuplicatesAndCapacity)
{
    const struct
    {
        const char* what;
        std::vector<std::string> steps;
        const char* expected;
    } cases[] = {
        {"newest first", {"c1", "c2", "tSteel"}, "tSteel c2 c1"},
        {"a repeated colour moves up", {"c1", "c2", "c3", "c1"}, "c1 c3 c2"},
        {"the first again changes nothing", {"c1", "c2", "c2"}, "c2 c1"},
        {"a repeated texture moves up", {"tSteel", "tOak", "tSteel"}, "tSteel tOak"},
        {"black and a texture differ", {"c0", "tSteel", "c0"}, "c0 tSteel"},
        {"index 4 goes to the front",
         {"c1", "c2", "c3", "c4", "c5", "c6", "c2"},
         "c2 c6 c5 c4 c3 c1"},
        {"an eleventh pushes the oldest out",
         {"c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9", "c10", "c11"},
         "c11 c10 c9 c8 c7 c6 c5 c4 c3 c2"},
        {"a full list takes a repeat without loss",
         {"c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9", "c10", "c1"},
         "c1 c10 c9 c8 c7 c6 c5 c4 c3 c2"},
        {"move to front keeps the others' order", {"c1", "c2", "c3", "c4", "m2"}, "c2 c4 c3 c1"},
        {"move to front of the last", {"c1", "c2", "c3", "m2"}, "c1 c3 c2"},
        {"move to front of 0 or outside does nothing", {"c1", "c2", "m0", "m2", "m-1"}, "c2 c1"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CFakeHost host;
        CMruPainting list(host);
        Apply(list, host, c.steps);
        EXPECT_EQ(Describe(list), c.expected);
    }
}

TEST(CMruPainting, EveryChangeSavesBothListsAndTellsTheWindows)
{
    CFakeHost host;
    CMruPainting list(host);
    list.AddColor(0x0000FF);
    list.AddTexture(host.Texture("Oak"));
    EXPECT_EQ(host.names, (std::vector<CString>{"Standard/Set/Oak", ""}));
    EXPECT_EQ(host.colors, (std::vector<int>{0, 0x0000FF}));
    EXPECT_EQ(host.hints,
              (std::vector<std::uint64_t>{kHintPaintingsChanged, kHintPaintingsChanged}));

    // What changes nothing saves nothing and sends nothing.
    host.hints.clear();
    host.names.clear();
    list.AddTexture(host.Texture("Oak"));
    list.AddTexture(nullptr);
    list.MoveToFront(0);
    list.MoveToFront(2);
    EXPECT_TRUE(host.hints.empty());
    EXPECT_TRUE(host.names.empty());

    list.MoveToFront(1);
    EXPECT_EQ(host.names, (std::vector<CString>{"", "Standard/Set/Oak"}));
    EXPECT_EQ(host.colors, (std::vector<int>{0x0000FF, 0}));
    EXPECT_EQ(host.hints.size(), 1u);
}

TEST(CMruPainting, LoadKeepsTheStoredOrderAndDropsWhatIsGone)
{
    CFakeHost host;
    // The colours list is longer: only as many items as both lists hold are read.
    host.names = {"", "Standard/Set/Steel", "Closed/Lib/Gone", "", "", "Standard/Set/Steel"};
    host.colors = {5, 0, 0, 7, 5, 0, 99};
    CMruPainting list(host);
    list.Load();
    EXPECT_EQ(Describe(list), "c5 tSteel c7");
    EXPECT_EQ(host.names, (std::vector<CString>{"", "Standard/Set/Steel", ""}));
    EXPECT_EQ(host.colors, (std::vector<int>{5, 0, 7}));
    EXPECT_EQ(host.hints, (std::vector<std::uint64_t>{kHintPaintingsChanged}));

    // More than ten stored: the first ten stay.
    CFakeHost full;
    for (int i = 1; i <= 13; ++i)
    {
        full.names.push_back(CString());
        full.colors.push_back(i);
    }
    CMruPainting fromFull(full);
    fromFull.Load();
    EXPECT_EQ(Describe(fromFull), "c1 c2 c3 c4 c5 c6 c7 c8 c9 c10");
    EXPECT_EQ(full.colors.size(), 10u);
}

TEST(CMruPainting, TexturesThatGoMissingLeaveTheList)
{
    CFakeHost host;
    auto list = std::make_unique<CMruPainting>(host);
    EXPECT_TRUE(host.listeners.Contains(list.get()));
    Apply(*list, host, {"tSteel", "c3", "tOak"});

    // Other notices leave the list alone; so does a loss that touches none of its textures.
    host.hints.clear();
    host.UpdateAll(kHintTexturesRemoved);
    EXPECT_EQ(host.hints, (std::vector<std::uint64_t>{kHintTexturesRemoved}));
    host.Texture("Steel")->MarkMissing();
    host.hints.clear();
    list->OnUpdate(nullptr, kHintPaintingsChanged | 0x40, nullptr);
    EXPECT_EQ(Describe(*list), "tOak c3 tSteel");
    EXPECT_TRUE(host.hints.empty());

    host.UpdateAll(kHintTexturesRemoved);
    EXPECT_EQ(Describe(*list), "tOak c3");
    EXPECT_EQ(host.names, (std::vector<CString>{"Standard/Set/Oak", ""}));
    EXPECT_EQ(host.hints, (std::vector<std::uint64_t>{kHintTexturesRemoved, kHintPaintingsChanged}));

    // The list holds one reference per entry and gives them back when it goes.
    CTexture* const oak = host.Texture("Oak");
    EXPECT_EQ(oak->GetRefCount(), 2);
    list.reset();
    EXPECT_EQ(oak->GetRefCount(), 1);
    EXPECT_EQ(host.listeners.GetCount(), 0);
}

TEST(CMruPainting, ClosingALibraryDropsItsTexturesAfterTheQuestion)
{
    CFakeHost host;
    CScriptedUiService ui{IDNO, IDYES};
    const TScopedRegistration<IUiService> registration(ui);
    CMruPainting list(host);
    Apply(list, host, {"tSteel", "c3", "tOak"});

    // No: the library stays open and the list keeps its textures.
    EXPECT_FALSE(host.container.CloseLibrary(host.library));
    EXPECT_EQ(Describe(list), "tOak c3 tSteel");
    // Yes: the library's textures in the list leave it, and the profile follows.
    ASSERT_TRUE(host.container.CloseLibrary(host.library));
    EXPECT_EQ(Describe(list), "c3");
    EXPECT_EQ(host.names, (std::vector<CString>{""}));
    ASSERT_EQ(ui.GetBoxes().size(), 2u);
    EXPECT_EQ(ui.GetBoxes()[1].text,
              "Texture Library Standard is in use by some components.\nClose anyway?");
}
} // namespace
