// Reading a STEP file back with the kernel's XCAF reader: names, colours, volumes, unit.
#include "tests/external/tarrow/StepReadBack.h"

#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <Quantity_Color.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>
#include <TopoDS_Compound.hxx>
#include <TColStd_SequenceOfAsciiString.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <gtest/gtest.h>

#include <cmath>

namespace fs = std::filesystem;

// Carries shapes between the tests and STEP files through the geometry kernel, in both directions.
// ReadBack loads a file into a temporary XCAF document and copies plain numbers and names out of
// it, so nothing of the kernel outlives the call. LengthUnitOf asks only for the units the file
// declares, which ReadBack's volumes cannot show, and WriteBoxesStep produces input files. Units
// are chosen through Interface_Static, whose settings hold for the whole process. A failed read is
// recorded as a non-fatal test failure and the function carries on.
std::map<std::string, TReadShape> ReadBack(const fs::path& path)
{
    std::map<std::string, TReadShape> shapes;
    // The reader scales shapes to this unit, so volumes come out in mm³ even from a file declared
    // in inches.
    Interface_Static::SetCVal("xstep.cascade.unit", "MM");
    Handle(XCAFApp_Application) application = XCAFApp_Application::GetApplication();
    Handle(TDocStd_Document) document;
    application->NewDocument("MDTV-XCAF", document);
    STEPCAFControl_Reader reader;
    reader.SetNameMode(Standard_True);
    reader.SetColorMode(Standard_True);
    EXPECT_EQ(reader.ReadFile(path.c_str()), IFSelect_RetDone);
    EXPECT_TRUE(reader.Transfer(document));
    const Handle(XCAFDoc_ShapeTool) tool = XCAFDoc_DocumentTool::ShapeTool(document->Main());
    const Handle(XCAFDoc_ColorTool) colours = XCAFDoc_DocumentTool::ColorTool(document->Main());
    TDF_LabelSequence labels;
    // Free shapes are those no assembly refers to, so an assembly counts as one entry with the
    // total volume of its parts. The label sequence is counted from 1.
    tool->GetFreeShapes(labels);
    for (Standard_Integer i = 1; i <= labels.Length(); ++i)
    {
        const TDF_Label& label = labels.Value(i);
        Handle(TDataStd_Name) name;
        std::string text = "?";
        if (label.FindAttribute(TDataStd_Name::GetID(), name))
            text = TCollection_AsciiString(name->Get()).ToCString();
        TReadShape shape;
        GProp_GProps properties;
        BRepGProp::VolumeProperties(XCAFDoc_ShapeTool::GetShape(label), properties);
        // No density is given, so it is 1 and the mass equals the volume.
        shape.volume = properties.Mass();
        Quantity_Color colour;
        bool coloured = colours->GetColor(label, XCAFDoc_ColorGen, colour) ||
                        colours->GetColor(label, XCAFDoc_ColorSurf, colour);
        // A part's or a parametric object's colour comes back on its solids.
        for (TopExp_Explorer solids(XCAFDoc_ShapeTool::GetShape(label), TopAbs_SOLID);
             !coloured && solids.More(); solids.Next())
            coloured = colours->GetColor(solids.Current(), XCAFDoc_ColorGen, colour) ||
                       colours->GetColor(solids.Current(), XCAFDoc_ColorSurf, colour);
        if (coloured)
        {
            Standard_Real r = 0, g = 0, b = 0;
            // The components run from 0 to 1 and are rounded, not cut off, to recover the byte
            // written. Red goes into the low byte: red 0x25, green 0x40 and blue 0x20 give
            // 0x00204025.
            colour.Values(r, g, b, Quantity_TOC_sRGB);
            shape.colour = static_cast<int>(std::lround(r * 255)) |
                           (static_cast<int>(std::lround(g * 255)) << 8) |
                           (static_cast<int>(std::lround(b * 255)) << 16);
        }
        // A later shape of the same name replaces the earlier one, and unnamed shapes share "?",
        // so the map can be smaller than the number of labels.
        shapes[text] = shape;
    }
    application->Close(document);
    return shapes;
}

std::string LengthUnitOf(const fs::path& path)
{
    STEPControl_Reader reader;
    // Reading without a transfer is enough here, as the units are taken from the file's records
    // and no shape is built.
    EXPECT_EQ(reader.ReadFile(path.c_str()), IFSelect_RetDone);
    TColStd_SequenceOfAsciiString lengths, angles, solids;
    reader.FileUnits(lengths, angles, solids);
    if (lengths.IsEmpty())
        return {};
    TCollection_AsciiString name = lengths.First();
    name.UpperCase();
    return name.ToCString();
}


bool WriteBoxesStep(const std::filesystem::path& path, const std::vector<TStepBox>& boxes)
{
    BRep_Builder builder;
    TopoDS_Compound compound;
    // A compound only groups its members: the boxes remain separate solids and are not fused.
    builder.MakeCompound(compound);
    for (const TStepBox& box : boxes)
        builder.Add(compound,
                    BRepPrimAPI_MakeBox(gp_Pnt(box.corner[0], box.corner[1], box.corner[2]),
                                        box.size[0], box.size[1], box.size[2])
                        .Shape());
    // The writer comes before the settings because its constructor initialises the STEP
    // controller, which registers these parameters.
    STEPControl_Writer writer;
    Interface_Static::SetCVal("write.step.schema", "AP214IS");
    Interface_Static::SetCVal("write.step.unit", "MM");
    // If the transfer is refused, the write is skipped and no file is produced by this call.
    return writer.Transfer(compound, STEPControl_AsIs) == IFSelect_RetDone &&
           writer.Write(path.c_str()) == IFSelect_RetDone;
}
