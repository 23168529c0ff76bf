// The table of kind dialogs behind the model's property-dialog seam.
#include "dialogs/properties/CPropsDialogs.h"

#include "dialogs/properties/CPropDlgCLP.h"
#include "dialogs/properties/CPropDlgCPL.h"
#include "dialogs/properties/CPropDlgCTR.h"
#include "dialogs/properties/CPropDlgEOP.h"
#include "dialogs/properties/CPropDlgEVT.h"
#include "dialogs/properties/CPropDlgEWP.h"
#include "dialogs/properties/CPropDlgFANx.h"
#include "dialogs/properties/CPropDlgFSR.h"
#include "dialogs/properties/CPropDlgHPP.h"
#include "dialogs/properties/CPropDlgHSx.h"
#include "dialogs/properties/CPropDlgMPO.h"
#include "dialogs/properties/CPropDlgPCM.h"
#include "dialogs/properties/CPropDlgPLT.h"
#include "dialogs/properties/CPropDlgPPR.h"
#include "dialogs/properties/CPropDlgPVR2.h"
#include "dialogs/properties/CPropDlgRES1Page.h"
#include "dialogs/properties/CPropDlgRGN.h"
#include "dialogs/properties/CPropDlgSBL.h"
#include "dialogs/properties/CPropDlgSMO.h"
#include "dialogs/properties/CPropDlgTEC.h"
#include "dialogs/properties/CPropDlgTHV.h"
#include "dialogs/properties/ObjectEditHints.h"

#include "dialogs/properties/CPropDlgBase.h"

#include "model/props/CModelProps.h"
#include "model/props/CProps_CLP.h"
#include "model/props/CProps_CPL.h"
#include "model/props/CProps_CTR.h"
#include "model/props/CProps_EOP.h"
#include "model/props/CProps_EVT.h"
#include "model/props/CProps_EWP.h"
#include "model/props/CProps_FANx.h"
#include "model/props/CProps_FSR.h"
#include "model/props/CProps_HPP.h"
#include "model/props/CProps_HSx.h"
#include "model/props/CProps_MPO.h"
#include "model/props/CProps_PCM.h"
#include "model/props/CProps_PLT.h"
#include "model/props/CProps_PPR.h"
#include "model/props/CProps_PVR.h"
#include "model/props/CProps_RES.h"
#include "model/props/CProps_RGN.h"
#include "model/props/CProps_SBL.h"
#include "model/props/CProps_SMO.h"
#include "model/props/CProps_TEC.h"
#include "model/props/CProps_THV.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CCompObj.h"

#include <memory>

namespace
{
// The factories down to the table share one signature, so parameters a kind has no use for stay
// unnamed. Each casts the props to its own class and returns null when the object is of another,
// so a wrong table row ends in no dialog rather than a bad cast. The result is a bare new object
// that the caller must take ownership of. This factory hands on the distributePower pointer
// itself, not its value.
CPropDlgBase* MakeSolidBlockDlg(CModelProps& props, CCompObj*, IModelDocument* document,
                                CWnd* parent, int* distributePower)
{
    auto* block = dynamic_cast<CProps_SBL*>(&props);
    return block ? new CPropDlgSBL(*block, document, parent, distributePower) : nullptr;
}

// Serves both PROPS_HS3 and PROPS_HS2, whose props have to be CProps_HSx for the cast to succeed.
CPropDlgBase* MakeHeatSourceDlg(CModelProps& props, CCompObj*, IModelDocument* document,
                                CWnd* parent, int*)
{
    auto* source = dynamic_cast<CProps_HSx*>(&props);
    return source ? new CPropDlgHSx(*source, document, parent) : nullptr;
}

// Passes the component along with the props. Where a factory leaves that parameter unnamed, the
// dialog is built without knowing which component it edits.
CPropDlgBase* MakeCoolingPipeDlg(CModelProps& props, CCompObj* component,
                                 IModelDocument* document, CWnd* parent, int*)
{
    auto* pipe = dynamic_cast<CProps_CLP*>(&props);
    return pipe ? new CPropDlgCLP(*pipe, component, document, parent) : nullptr;
}

CPropDlgBase* MakeColdPlateDlg(CModelProps& props, CCompObj*, IModelDocument* document,
                               CWnd* parent, int*)
{
    auto* plate = dynamic_cast<CProps_CPL*>(&props);
    return plate ? new CPropDlgCPL(*plate, document, parent) : nullptr;
}

CPropDlgBase* MakeVentDlg(CModelProps& props, CCompObj* component, IModelDocument* document,
                          CWnd* parent, int*)
{
    auto* vent = dynamic_cast<CProps_EVT*>(&props);
    return vent ? new CPropDlgEVT(*vent, component, document, parent) : nullptr;
}

CPropDlgBase* MakePlanarResistanceDlg(CModelProps& props, CCompObj* component,
                                      IModelDocument* document, CWnd* parent, int*)
{
    auto* resistance = dynamic_cast<CProps_PPR*>(&props);
    return resistance ? new CPropDlgPPR(*resistance, component, document, parent) : nullptr;
}

CPropDlgBase* MakeContactResistanceDlg(CModelProps& props, CCompObj* component,
                                       IModelDocument* document, CWnd* parent, int*)
{
    auto* contact = dynamic_cast<CProps_CTR*>(&props);
    return contact ? new CPropDlgCTR(*contact, component, document, parent) : nullptr;
}

CPropDlgBase* MakeResistorDlg(CModelProps& props, CCompObj*, IModelDocument* document,
                              CWnd* parent, int*)
{
    auto* resistor = dynamic_cast<CProps_RES*>(&props);
    return resistor ? new CPropDlgRES1Page(*resistor, document, parent) : nullptr;
}

CPropDlgBase* MakeHeatPipeDlg(CModelProps& props, CCompObj*, IModelDocument* document,
                              CWnd* parent, int*)
{
    auto* pipe = dynamic_cast<CProps_HPP*>(&props);
    return pipe ? new CPropDlgHPP(*pipe, document, parent) : nullptr;
}

/// The int of a modal opening is the number of vias an import produced (-1: not imported).
CPropDlgBase* MakeThermalViaDlg(CModelProps& props, CCompObj* component,
                                IModelDocument* document, CWnd* parent, int* importedCount)
{
    auto* via = dynamic_cast<CProps_THV*>(&props);
    // The pointer is read at once, so the dialog gets a plain count and no link to the caller's
    // int. A null pointer becomes -1, while 12 arrives as 12 and 0 stays 0, which keeps an import
    // without vias apart from no import.
    return via ? new CPropDlgTHV(*via, component, document, parent,
                                 importedCount ? *importedCount : -1)
               : nullptr;
}

CPropDlgBase* MakeFluidRegionDlg(CModelProps& props, CCompObj*, IModelDocument* document,
                                 CWnd* parent, int*)
{
    auto* region = dynamic_cast<CProps_RGN*>(&props);
    return region ? new CPropDlgRGN(*region, document, parent) : nullptr;
}

CPropDlgBase* MakeMonitorProbeDlg(CModelProps& props, CCompObj*, IModelDocument* document,
                                  CWnd* parent, int*)
{
    auto* probe = dynamic_cast<CProps_MPO*>(&props);
    return probe ? new CPropDlgMPO(*probe, document, parent) : nullptr;
}

CPropDlgBase* MakeSubmodelDlg(CModelProps& props, CCompObj*, IModelDocument* document,
                              CWnd* parent, int*)
{
    auto* submodel = dynamic_cast<CProps_SMO*>(&props);
    return submodel ? new CPropDlgSMO(*submodel, document, parent) : nullptr;
}

CPropDlgBase* MakeCoolerDlg(CModelProps& props, CCompObj* component, IModelDocument* document,
                            CWnd* parent, int*)
{
    auto* cooler = dynamic_cast<CProps_TEC*>(&props);
    return cooler ? new CPropDlgTEC(*cooler, component, document, parent) : nullptr;
}

// Takes both optional inputs: the component and, as for the solid block, the caller's
// distributePower pointer, which is null for a modeless opening.
CPropDlgBase* MakePlateDlg(CModelProps& props, CCompObj* component, IModelDocument* document,
                           CWnd* parent, int* distributePower)
{
    auto* plate = dynamic_cast<CProps_PLT*>(&props);
    return plate ? new CPropDlgPLT(*plate, component, document, parent, distributePower)
                 : nullptr;
}

CPropDlgBase* MakePorousVolumeDlg(CModelProps& props, CCompObj* component,
                                  IModelDocument* document, CWnd* parent, int*)
{
    auto* volume = dynamic_cast<CProps_PVR*>(&props);
    return volume ? new CPropDlgPVR2(*volume, component, document, parent) : nullptr;
}

CPropDlgBase* MakePcmBlockDlg(CModelProps& props, CCompObj*, IModelDocument* document,
                              CWnd* parent, int*)
{
    auto* block = dynamic_cast<CProps_PCM*>(&props);
    return block ? new CPropDlgPCM(*block, document, parent) : nullptr;
}

// PROPS_FAN and PROPS_EFN both lead here, so one dialog class covers both. A kind whose props do
// not derive from CProps_FANx would get null from this factory and needs its own.
CPropDlgBase* MakeFanDlg(CModelProps& props, CCompObj* component, IModelDocument* document,
                         CWnd* parent, int*)
{
    auto* fan = dynamic_cast<CProps_FANx*>(&props);
    return fan ? new CPropDlgFANx(*fan, component, document, parent) : nullptr;
}

CPropDlgBase* MakeEnclosureOpenDlg(CModelProps& props, CCompObj* component,
                                   IModelDocument* document, CWnd* parent, int*)
{
    auto* opening = dynamic_cast<CProps_EOP*>(&props);
    return opening ? new CPropDlgEOP(*opening, component, document, parent) : nullptr;
}

CPropDlgBase* MakeFlowSourceDlg(CModelProps& props, CCompObj* component,
                                IModelDocument* document, CWnd* parent, int*)
{
    auto* source = dynamic_cast<CProps_FSR*>(&props);
    return source ? new CPropDlgFSR(*source, component, document, parent) : nullptr;
}

// A factory has no effect until a row in the table below pairs it with a kind code, because Find
// looks nowhere else.
CPropDlgBase* MakeWallPatchDlg(CModelProps& props, CCompObj* component, IModelDocument* document,
                               CWnd* parent, int*)
{
    auto* patch = dynamic_cast<CProps_EWP*>(&props);
    return patch ? new CPropDlgEWP(*patch, component, document, parent) : nullptr;
}

// Kinds get their rows here as their dialogs are written.
constexpr CPropsDialogs::TKindDialog kProgramTable[] = {
    {PROPS_SBL, &MakeSolidBlockDlg},  {PROPS_HS3, &MakeHeatSourceDlg},
    {PROPS_HS2, &MakeHeatSourceDlg},  {PROPS_CLP, &MakeCoolingPipeDlg},
    {PROPS_CPL, &MakeColdPlateDlg},
    {PROPS_EVT, &MakeVentDlg},
    {PROPS_PPR, &MakePlanarResistanceDlg},
    {PROPS_CTR, &MakeContactResistanceDlg},
    {PROPS_RES, &MakeResistorDlg},
    {PROPS_HPP, &MakeHeatPipeDlg},
    {PROPS_THV, &MakeThermalViaDlg},
    {PROPS_RGN, &MakeFluidRegionDlg},
    {PROPS_MPO, &MakeMonitorProbeDlg},
    {PROPS_SMO, &MakeSubmodelDlg},
    {PROPS_TEC, &MakeCoolerDlg},
    {PROPS_PLT, &MakePlateDlg},
    {PROPS_PVR, &MakePorousVolumeDlg},
    {PROPS_PCM, &MakePcmBlockDlg},
    {PROPS_FAN, &MakeFanDlg},
    {PROPS_EFN, &MakeFanDlg},
    {PROPS_EOP, &MakeEnclosureOpenDlg},
    {PROPS_FSR, &MakeFlowSourceDlg},
    {PROPS_EWP, &MakeWallPatchDlg},
};
} // namespace

// The span refers to a constexpr array with static lifetime, so it stays valid for the whole run,
// and copying it copies no rows.
std::span<const CPropsDialogs::TKindDialog> CPropsDialogs::GetProgramTable()
{
    return kProgramTable;
}

CPropsDialogs::CPropsDialogs() : m_table(GetProgramTable()) {}

// Uses the given table in place of the program's. Only the view is stored, so the rows must
// outlive this object; a temporary array would leave Find reading rows that are gone.
CPropsDialogs::CPropsDialogs(std::span<const TKindDialog> table) : m_table(table) {}

// Scans in table order and takes the first usable row, so the earlier row wins if a kind is listed
// twice. A row with a null make is skipped, which lets a later row for the same kind answer. Null
// means the kind has no dialog, and both opening methods test for it before calling.
CPropsDialogs::TMakeDialog CPropsDialogs::Find(int kind) const
{
    for (const TKindDialog& row : m_table)
        if (row.kind == kind && row.make)
            return row.make;
    return nullptr;
}

// Blocks until the dialog closes and returns true only after OK. An unknown kind, props of the
// wrong class and a cancel all give false, so the caller cannot tell them apart. distributePower
// goes to the factory untouched, and the factory decides how it is used: as a pointer, as an
// import count or not at all.
bool CPropsDialogs::RunPropsDialog(CModelProps& props, CCompObj* component,
                                   IModelDocument* document, CWnd* parent, int* distributePower)
{
    const TMakeDialog make = Find(props.GetTypeCode());
    if (!make)
        return false;
    // With ownership taken here, every return below destroys the dialog, the cancel path included.
    const std::unique_ptr<CPropDlgBase> dialog(
        make(props, component, document, parent, distributePower));
    // The null test comes first because a factory may refuse the props, and DoModal must not be
    // called then.
    if (!dialog || dialog->DoModal() != IDOK)
        return false;
    // A modeless dialog sends these as its edit ends; a modal OK ends the edit here.
    if (const auto* hints = dynamic_cast<const IObjectEditHints*>(dialog.get()))
        SendObjectEditHints(document, component, hints->GetObjectEditHints());
    // A dialog that does not implement IObjectEditHints makes the cast above null and sends
    // nothing, yet the edit still counts as done.
    return true;
}

// Returns without waiting for the edit to finish. The result is null if the kind has no row, the
// factory refuses the props or the window cannot be created. Otherwise the caller gets a pointer
// to use but not to delete. No hints are sent here, since the edit is still open.
CWnd* CPropsDialogs::CreatePropsDialog(CModelProps& props, CCompObj* component,
                                       IModelDocument* document, CWnd* parent)
{
    const TMakeDialog make = Find(props.GetTypeCode());
    if (!make)
        return nullptr;
    // The nullptr stands in the place of distributePower, so the thermal via dialog receives -1,
    // and the solid block and plate dialogs get no int to refer to.
    std::unique_ptr<CPropDlgBase> dialog(make(props, component, document, parent, nullptr));
    // Until CreateModeless succeeds the unique_ptr stays the owner, so a failed creation destroys
    // the dialog on return. The release has to come after this test, or the failure path would
    // have no owner left.
    if (!dialog || !dialog->CreateModeless())
        return nullptr;
    // From here the dialog deletes itself when its window goes.
    return dialog.release();
}
