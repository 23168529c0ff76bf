// The contact resistance's dialog in the running program: a contact resistance inserted into
// the project, the Properties button of the package mode bar opens its dialog, the way is
// switched to the interface material (the leads' value converted over the layer's surface), a
// conductivity typed into the shown panel and applied. The dialog is saved as a picture (kept in
// the folder SORVIK_SCREENSHOT names, when set) and probed: the typed number shows as dark text in
// its field.
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/platform/TempFolder.h"

#include "dialogs/properties/CPropDlgCTR.h"

#include "dialogs/properties/CPropDlgBase.h"

#include "document/CGlobalSettings.h"
#include "model/props/CProps_CTR.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "foundation/CommandIds.h"

#include "platform/wx/CWxHost.h"

#include <gtest/gtest.h>

#include <wx/radiobut.h>
#include <wx/wx.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace
{
CProps_CTR* Contact(CSorvikDoc& doc)
{
    CNodeObj* node = doc.GetPackageRoot()->GetInterior()->FindChildByName("Contact");
    auto* contact = node ? dynamic_cast<CCompObj*>(node) : nullptr;
    return contact ? dynamic_cast<CProps_CTR*>(contact->GetProps()) : nullptr;
}

TEST(ContactResistanceDialogGuiTest, TheWaySwitchedAndAValueAppliedReachTheLayer)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("contact-resistance-gui");
    const fs::path folder = testFolder.Path();
    {
        CMainFrameGuiSession session;
        session.Start(folder);
        if (!session.IsUp())
            return;
        CWxMainFrame* frame = session.GetFrame();
        CSorvikDoc* doc = session.GetApp()->GetCurrentDocument();
        ASSERT_NE(doc, nullptr);
        ObjRefHolder<CCompObj> contact = CreateComponent(PROPS_CTR, GEOM_RECT);
        ASSERT_TRUE(contact);
        contact->SetName("Contact");
        contact->SetSize(TPoint3D(0.002, 0.001, 0.0));
        doc->GetPackageRoot()->GetInterior()->AddChild(contact.Get());
        ASSERT_EQ(doc->SetCurrentObject(contact.Get(), true, true, true), 1);
        CProps_CTR* props = Contact(*doc);
        ASSERT_NE(props, nullptr);
        props->SetContactType(CONTACT_LEADS);
        props->SetLeadArea(1e-6);
        props->SetLeadConductivity(400.0);
        const int records = doc->GetUndo().GetRecordCount();

        ASSERT_TRUE(ClickPropertiesButton(*frame));
        auto* dialog = dynamic_cast<CPropDlgCTR*>(doc->GetEditDialog());
        ASSERT_NE(dialog, nullptr) << doc->IsObjectEditOpen();
        wxWindow* window = CWxHost::WindowOf(dialog->GetPeer());
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->IsShown());
        EXPECT_EQ(window->GetLabel(), "Contact Resistance");

        ChooseRadio(*window, CPropDlgCTR::IDC_INTERFACE);
        WaitFor([&] { return dialog->GetWay() == CONTACT_INTERFACE_MATERIAL; });
        ASSERT_EQ(dialog->GetWay(), CONTACT_INTERFACE_MATERIAL);
        EXPECT_EQ(dialog->IsDlgButtonChecked(CPropDlgCTR::IDC_INTERFACE), BST_CHECKED);
        EXPECT_EQ(dialog->IsDlgButtonChecked(CPropDlgCTR::IDC_LEADS), BST_UNCHECKED);
        EXPECT_TRUE(wxDynamicCast(window->FindWindow(CPropDlgCTR::IDC_INTERFACE), wxRadioButton)
                        ->GetValue());
        wxWindow* panel =
            CWxHost::WindowOf(dialog->GetPanel(CONTACT_INTERFACE_MATERIAL).GetPeer());
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->IsShown());
        EXPECT_FALSE(CWxHost::WindowOf(dialog->GetPanel(CONTACT_LEADS).GetPeer())->IsShown());
        auto* field =
            wxDynamicCast(panel->FindWindow(CPropPanelCTR_Interface::IDC_CONDUCTIVITY), wxTextCtrl);
        ASSERT_NE(field, nullptr);
        // The leads' value over a quarter of the surface, in the fluid of the document.
        const double kf = doc->GetGlobalSettingsObject()->GetFluidConductivity();
        EXPECT_NEAR(std::stod(field->GetValue().ToStdString()), (400.0 - kf) / 4.0 + kf, 1e-3);

        field->SetValue("3.75");
        Pump();
        Press(*window, CPropDlgBase::kApplyCommand);
        Pump();
        props = Contact(*doc);
        ASSERT_NE(props, nullptr);
        EXPECT_EQ(props->GetContactType(), CONTACT_INTERFACE_MATERIAL);
        EXPECT_EQ(props->GetInterfaceConductivity(), 3.75);

        const fs::path shot = ScreenshotPath(folder, "contact-resistance.png");
        const TFieldInk ink = CaptureFieldInk(*window, *field, shot.c_str());
        EXPECT_GT(ink.dark, 10) << "the number's pixels";
        EXPECT_GT(ink.light, ink.dark) << "on a light field";

        Press(*window, IDOK);
        // The toolkit deletes a closed window when the program is next idle.
        const auto shown = []
        {
            for (wxWindow* top : wxTopLevelWindows)
                if (top->GetLabel() == "Contact Resistance")
                    return true;
            return false;
        };
        WaitFor([&] { return doc->GetEditDialog() == nullptr && !shown(); });
        EXPECT_EQ(doc->GetEditDialog(), nullptr);
        EXPECT_EQ(doc->GetUndo().GetRecordCount(), records + 1);
        for (wxWindow* top : wxTopLevelWindows)
            EXPECT_NE(top->GetLabel(), "Contact Resistance") << "left on the screen";

        session.Finish();
    }
}
} // namespace
