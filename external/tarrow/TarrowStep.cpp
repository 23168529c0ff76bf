// The converter's STEP entry: every part of a STEP file meshed and handed over as an STL file
// of its own, in millimetres.
#include "external/tarrow/KernelMessages.h"
#include "external/tarrow/StlMeshWriter.h"
#include "external/tarrow/TarrowEntries.h"

#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Controller.hxx>
#include <STEPControl_Reader.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Shape.hxx>

#include <exception>
#include <string>
#include <vector>

namespace
{
/// The parts of the shape: its solids, else its shells, else its faces.
std::vector<TopoDS_Shape> PartsOf(const TopoDS_Shape& shape)
{
    std::vector<TopoDS_Shape> parts;
    for (const TopAbs_ShapeEnum kind : {TopAbs_SOLID, TopAbs_SHELL, TopAbs_FACE})
    {
        for (TopExp_Explorer explorer(shape, kind); explorer.More(); explorer.Next())
            parts.push_back(explorer.Current());
        if (!parts.empty())
            break;
    }
    return parts;
}

int Convert(const char* stepPath, const char* stlPath, TarrowPartCallback onPart,
            TarrowCancelCallback cancel, void* context)
{
    if (!stepPath || !stlPath)
        return kTarrowFailed;
    // The shapes come in millimetres, whatever unit the file declares; the setting exists once
    // the controller is set up, and a reader takes it when it is made.
    STEPControl_Controller::Init();
    Interface_Static::SetCVal("xstep.cascade.unit", "MM");
    STEPControl_Reader reader;
    if (reader.ReadFile(stepPath) != IFSelect_RetDone)
        return kTarrowUnreadable;
    const TStopTest stop = [&] { return cancel && cancel(context) == 1; };
    if (stop())
        return kTarrowCancelled;
    if (reader.TransferRoots() <= 0)
        return kTarrowFailed;
    const std::vector<TopoDS_Shape> parts = PartsOf(reader.OneShape());
    if (parts.empty())
        return kTarrowFailed;
    for (const TopoDS_Shape& part : parts)
    {
        if (stop())
            return kTarrowCancelled;
        switch (WriteShapeStl(part, stlPath, 1.0, stop))
        {
        case EStlMeshResult::written:
            break;
        case EStlMeshResult::stopped:
            return kTarrowCancelled;
        case EStlMeshResult::empty:
            continue;
        case EStlMeshResult::failed:
            return kTarrowFailed;
        }
        if (onPart)
            onPart(context);
    }
    return kTarrowConverted;
}
} // namespace

TARROW_API int Tarrow(const char* stepPath, const char* stlPath, TarrowPartCallback onPart,
                      TarrowCancelCallback cancel, void* context, int* /*cell*/)
{
    // Nothing of the kernel's may cross into the caller.
    try
    {
        SilenceKernelMessages();
        return Convert(stepPath, stlPath, onPart, cancel, context);
    }
    catch (const Standard_Failure&)
    {
        return kTarrowFailed;
    }
    catch (const std::exception&)
    {
        return kTarrowFailed;
    }
    catch (...)
    {
        return kTarrowFailed;
    }
}
