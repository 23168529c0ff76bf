// The yardstick of the start-up benchmark: the least program on the toolkit, linked with the
// toolkit's core and base libraries only. Like the modeller, it answers "--version" in main
// before the toolkit starts, so the two differ only in what loading them costs.
#include <wx/app.h>
#include <wx/frame.h>

#include <cstdio>
#include <cstring>

namespace
{
class CMinimalApp : public wxApp
{
public:
    bool OnInit() override
    {
        (new wxFrame(nullptr, wxID_ANY, "Minimal"))->Show();
        return true;
    }
};
} // namespace

wxIMPLEMENT_APP_NO_MAIN(CMinimalApp);

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0)
    {
        std::printf("Minimal 1.0\n");
        return 0;
    }
    return wxEntry(argc, argv);
}
