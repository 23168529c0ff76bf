// Mardune: the calculator that the modeller starts from its Tools menu. One window: the line to
// evaluate, its result with its digits, a conversion of the result between two units of one
// quantity, and the history of the lines evaluated, which can be copied.
#include "external/mardune/CMarduneCalculator.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
constexpr const char* kUsage =
    "Usage: mardune [--help] [--version]\n"
    "The calculator: type an expression (sin, cos, tg, arcsin, arccos, arctg, lg, ln, sqrt,\n"
    "mod, pi, e, deg), optionally followed by \": <unit> -> <unit>\", and press Enter.\n"
    "  --help     shows this text\n"
    "  --version  shows the version\n";

// The window around one calculator. It keeps the last good value as a number, so that choosing
// other units converts it again without evaluating the line or reading back rounded text.
class CMarduneFrame : public wxFrame
{
public:
    CMarduneFrame() : wxFrame(nullptr, wxID_ANY, "Mardune")
    {
        // The controls belong to their parent windows, and the sizers to the panel once SetSizer
        // is called, so the plain pointers kept in the members are never deleted here.
        auto* panel = new wxPanel(this);
        auto* column = new wxBoxSizer(wxVERTICAL);

        auto* lineRow = new wxBoxSizer(wxHORIZONTAL);
        // Without wxTE_PROCESS_ENTER the field would not send the wxEVT_TEXT_ENTER event bound
        // below.
        m_line = new wxTextCtrl(panel, wxID_ANY, "", wxDefaultPosition, wxSize(320, -1),
                                wxTE_PROCESS_ENTER);
        auto* equals = new wxButton(panel, wxID_ANY, "=", wxDefaultPosition, wxSize(40, -1));
        lineRow->Add(m_line, 1, wxEXPAND | wxRIGHT, 4);
        lineRow->Add(equals, 0);
        column->Add(lineRow, 0, wxEXPAND | wxALL, 6);

        auto* resultRow = new wxBoxSizer(wxHORIZONTAL);
        resultRow->Add(new wxStaticText(panel, wxID_ANY, "Result:"), 0,
                       wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
        m_result = new wxTextCtrl(panel, wxID_ANY, "", wxDefaultPosition, wxDefaultSize,
                                  wxTE_READONLY);
        resultRow->Add(m_result, 1, wxEXPAND);
        column->Add(resultRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);

        auto* unitRow = new wxBoxSizer(wxHORIZONTAL);
        m_quantity = new wxChoice(panel, wxID_ANY);
        // The names are appended in the table's order and the list is not sorted, so a selection's
        // index is also the calculator's quantity index. FillUnits and ShowConversion rely on
        // this.
        for (const std::string& name : m_calculator.QuantityNames())
            m_quantity->Append(wxString::FromUTF8(name.c_str()));
        m_from = new wxChoice(panel, wxID_ANY);
        m_to = new wxChoice(panel, wxID_ANY);
        unitRow->Add(m_quantity, 1, wxRIGHT, 4);
        unitRow->Add(m_from, 0, wxRIGHT, 4);
        unitRow->Add(new wxStaticText(panel, wxID_ANY, "->"), 0,
                     wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
        unitRow->Add(m_to, 0);
        column->Add(unitRow, 0, wxEXPAND | wxALL, 6);
        m_converted = new wxTextCtrl(panel, wxID_ANY, "", wxDefaultPosition, wxDefaultSize,
                                     wxTE_READONLY);
        column->Add(m_converted, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);

        m_history = new wxListBox(panel, wxID_ANY, wxDefaultPosition, wxSize(-1, 160));
        column->Add(m_history, 1, wxEXPAND | wxALL, 6);
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        auto* copy = new wxButton(panel, wxID_ANY, "&Copy History");
        auto* clear = new wxButton(panel, wxID_ANY, "C&lear History");
        buttons->Add(copy, 0, wxRIGHT, 4);
        buttons->Add(clear, 0);
        column->Add(buttons, 0, wxALL, 6);
        panel->SetSizer(column);
        // Fits the frame to the controls and makes that its smallest size, so it has to follow the
        // filling of the sizers.
        column->SetSizeHints(this);

        m_line->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { EvaluateLine(); });
        equals->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EvaluateLine(); });
        m_quantity->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { FillUnits(); });
        m_from->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ShowConversion(); });
        m_to->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ShowConversion(); });
        copy->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CopyHistory(); });
        clear->Bind(wxEVT_BUTTON,
                    [this](wxCommandEvent&)
                    {
                        // The calculator's history and the list box hold the same lines and must
                        // be emptied together, since Copy History takes its text from the
                        // calculator and not from the list.
                        m_calculator.ClearHistory();
                        m_history->Clear();
                    });
        if (m_quantity->GetCount() > 0)
        {
            // SetSelection sends no event, so the unit lists have to be filled by a direct call.
            m_quantity->SetSelection(0);
            FillUnits();
        }
        m_line->SetFocus();
    }

private:
    // Shared by Enter and the "=" button. On failure the message takes the result's place, while
    // the last good value, its conversion and the history stay as they were.
    void EvaluateLine()
    {
        const TMarduneResult result =
            m_calculator.Evaluate(std::string(m_line->GetValue().utf8_str()));
        if (!result.ok)
        {
            m_result->SetValue(wxString::FromUTF8(result.error.c_str()));
            return;
        }
        // When the line held a conversion, this is the converted value: "25.4 * 2 : mm -> in"
        // leaves 2, which the lists below then read in whatever unit is selected there.
        m_value = result.value;
        m_hasValue = true;
        m_result->SetValue(wxString::FromUTF8(result.text.c_str()));
        // The history cannot be empty here, because a successful Evaluate has just added its line
        // at the end.
        m_history->Append(wxString::FromUTF8(m_calculator.GetHistory().back().c_str()));
        m_history->SetSelection(static_cast<int>(m_history->GetCount()) - 1);
        ShowConversion();
    }

    void FillUnits()
    {
        m_from->Clear();
        m_to->Clear();
        // Both lists get the same names in the table's order, so their selections serve directly
        // as unit indices. With no quantity selected the index is -1 and UnitNames returns
        // nothing.
        for (const std::string& name : m_calculator.UnitNames(m_quantity->GetSelection()))
        {
            m_from->Append(wxString::FromUTF8(name.c_str()));
            m_to->Append(wxString::FromUTF8(name.c_str()));
        }
        if (m_from->GetCount() > 0)
        {
            m_from->SetSelection(0);
            // Starts on two different units where there are two, so the first conversion shown is
            // not a unit into itself. A quantity with one unit uses it on both sides.
            m_to->SetSelection(m_to->GetCount() > 1 ? 1 : 0);
        }
        ShowConversion();
    }

    void ShowConversion()
    {
        double converted = 0.0;
        // An empty list reports -1 as its selection, which Convert refuses. That case and the time
        // before the first result both end in an empty field.
        if (!m_hasValue || !m_calculator.Convert(m_quantity->GetSelection(), m_from->GetSelection(),
                                                 m_to->GetSelection(), m_value, converted))
        {
            m_converted->SetValue("");
            return;
        }
        // With 50.8 as the value and mm and in selected, the field reads "50.8 mm = 2 in".
        m_converted->SetValue(wxString::FromUTF8(
            (CMarduneCalculator::FormatValue(m_value) + " " +
             std::string(m_from->GetStringSelection().utf8_str()) + " = " +
             CMarduneCalculator::FormatValue(converted) + " " +
             std::string(m_to->GetStringSelection().utf8_str()))
                .c_str()));
    }

    void CopyHistory()
    {
        // The locker opens the clipboard and closes it when it goes out of scope. It tests false
        // if the clipboard could not be opened, and then nothing is copied.
        wxClipboardLocker locker;
        if (!locker)
            return;
        // The clipboard takes ownership of the data object, so it must not be deleted here.
        wxTheClipboard->SetData(
            new wxTextDataObject(wxString::FromUTF8(m_calculator.HistoryText().c_str())));
        // Asks for the text to stay available after the program has ended.
        wxTheClipboard->Flush();
    }

    CMarduneCalculator m_calculator;
    wxTextCtrl* m_line = nullptr;
    wxTextCtrl* m_result = nullptr;
    wxChoice* m_quantity = nullptr;
    wxChoice* m_from = nullptr;
    wxChoice* m_to = nullptr;
    wxTextCtrl* m_converted = nullptr;
    wxListBox* m_history = nullptr;
    double m_value = 0.0;
    // Tells a real result of 0 from no result yet, which m_value alone could not.
    bool m_hasValue = false;
};

class CMarduneApp : public wxApp
{
public:
    // The frame is not deleted by hand: a top-level window destroys itself when closed, and
    // closing the last one ends the program. Returning true lets the event loop start.
    bool OnInit() override
    {
        (new CMarduneFrame())->Show();
        return true;
    }
};
} // namespace

// Registers the application class without generating a main, since the one below has to run first.
// wxEntry creates the application object.
wxIMPLEMENT_APP_NO_MAIN(CMarduneApp);

int main(int argc, char** argv)
{
    // The options are answered before the toolkit starts: no display is needed for them.
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--help") == 0)
        {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0)
        {
            std::printf("Mardune %d.%02d.%04d\n", MARDUNE_MAJOR, MARDUNE_MINOR, MARDUNE_BUILD);
            return 0;
        }
        // An unknown option ends with code 2 and the usage on stderr, while the answered options
        // return 0 and write to stdout. The window therefore opens only when no argument is given.
        std::fprintf(stderr, "mardune: unknown option '%s'\n%s", argv[i], kUsage);
        return 2;
    }
    return wxEntry(argc, argv);
}
