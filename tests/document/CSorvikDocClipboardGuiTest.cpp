// The model clipboard between two processes on the toolkit's clipboard: this program runs
// itself again as the copying peer, which copies a subtree and keeps the clipboard (an X
// selection ends with its owner) until this process has pasted and compared it.
#include "ClipboardTestSupport.h"

#include "foundation/CommandIds.h"

#include "platform/window/CCmdUI.h"
#include "platform/window/Clipboard.h"
#include "platform/wx/CWxHost.h"

#include "tests/platform/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/wx.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace
{
constexpr const char* kPeerVariable = "SORVIK_CLIPBOARD_PEER=1";
constexpr const char* kPeerFilter =
    "--gtest_filter=CSorvikDocClipboardGuiTest.DISABLED_CopyingPeer";
constexpr const char* kReadyLine = "clipboard-ready";

bool PasteEnabled(CSorvikDoc& doc)
{
    bool enabled = false;
    int check = -1;
    return doc.EvaluateCommandRule(ID_EDIT_PASTE, enabled, check) && enabled;
}

/// The peer: copies the fixture's group, says so on its output and serves the clipboard
/// until its input gives a line or ends. Run only by the test below.
TEST(CSorvikDocClipboardGuiTest, DISABLED_CopyingPeer)
{
    if (!std::getenv("SORVIK_CLIPBOARD_PEER"))
        GTEST_SKIP() << "runs only as the peer of the paste test";
    ASSERT_TRUE(StartWxForTests());
    ASSERT_NE(dynamic_cast<CWxHost*>(&TRegistry<IWindowHost>::Get()), nullptr);
    TDocWithObjects objects;
    FillCopiedGroup(objects);
    ASSERT_EQ(objects.doc.SetCurrentObject(objects.group, false, true, true), 1);
    objects.doc.OnCmdMsg(ID_EDIT_COPY, CN_COMMAND, nullptr, nullptr);
    ASSERT_TRUE(IsClipboardFormatAvailable(RegisterClipboardFormat(kObjectClipboardFormat)));

    std::cout << kReadyLine << std::endl;
    std::thread waiter(
        []
        {
            std::string line;
            std::getline(std::cin, line);
            wxTheApp->CallAfter([] { wxTheApp->ExitMainLoop(); });
        });
    wxTheApp->MainLoop();
    waiter.join();
}

TEST(CSorvikDocClipboardGuiTest, ASubtreeCopiedInAnotherProcessPastesEqual)
{
    ASSERT_TRUE(StartWxForTests());
    // A peer that ended early must not end this process when it is told it is done.
    std::signal(SIGPIPE, SIG_IGN);
    int toPeer[2];
    int fromPeer[2];
    ASSERT_EQ(::pipe(toPeer), 0);
    ASSERT_EQ(::pipe(fromPeer), 0);

    // Everything the child needs is made before the fork: it only redirects and executes.
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        env.push_back(*e);
    std::string peerVariable = kPeerVariable;
    env.push_back(peerVariable.data());
    env.push_back(nullptr);
    std::string self = "/proc/self/exe";
    std::string filter = kPeerFilter;
    std::string disabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {self.data(), filter.data(), disabled.data(), nullptr};

    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
    {
        ::dup2(toPeer[0], STDIN_FILENO);
        ::dup2(fromPeer[1], STDOUT_FILENO);
        for (const int fd : {toPeer[0], toPeer[1], fromPeer[0], fromPeer[1]})
            ::close(fd);
        ::execve(argv[0], argv, env.data());
        ::_exit(127);
    }
    ::close(toPeer[0]);
    ::close(fromPeer[1]);

    // The peer's output up to its ready line (or its end, when it failed).
    FILE* peerOut = ::fdopen(fromPeer[0], "r");
    ASSERT_NE(peerOut, nullptr);
    std::string said;
    bool ready = false;
    char buffer[1024];
    while (!ready && std::fgets(buffer, sizeof buffer, peerOut))
    {
        said += buffer;
        ready = std::strncmp(buffer, kReadyLine, std::strlen(kReadyLine)) == 0;
    }

    if (ready)
    {
        TDocWithObjects expected;
        FillCopiedGroup(expected);
        TDocWithObjects objects;
        ASSERT_EQ(objects.doc.SetCurrentObject(objects.c, false, true, true), 1);
        EXPECT_TRUE(PasteEnabled(objects.doc));
        const int before = objects.doc.GetPackageRoot()->GetInterior()->GetChildCount();
        objects.doc.OnCmdMsg(ID_EDIT_PASTE, CN_COMMAND, nullptr, nullptr);
        CNodeObj* pasted = objects.doc.GetCurrentObject();
        ASSERT_NE(pasted, objects.c);
        ASSERT_NE(pasted, nullptr);
        EXPECT_EQ(objects.doc.GetPackageRoot()->GetInterior()->GetChildCount(), before + 1);
        EXPECT_EQ(Normalised(*pasted), Normalised(*expected.group));
        const TPoint3D at = pasted->GetTransform().GetTranslation();
        EXPECT_NEAR(at.x, 0.2, 1e-12);
        EXPECT_NEAR(at.y, 0.3, 1e-12);
        EXPECT_NEAR(at.z, 0.4, 1e-12);
    }

    // Done: the peer may give up the clipboard and end.
    const char done[] = "done\n";
    EXPECT_EQ(::write(toPeer[1], done, sizeof done - 1), static_cast<ssize_t>(sizeof done - 1));
    ::close(toPeer[1]);
    while (std::fgets(buffer, sizeof buffer, peerOut))
        said += buffer;
    std::fclose(peerOut);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(ready) << said;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
}
} // namespace
