// A stand-in for the modeller's Measure window in the views' tests: the document opens it for
// its Measure command, so that the views see the measure active, and it keeps the picks the
// document hands it.
#pragma once

#include "document/IEditToolDialogs.h"

#include "platform/window/CDialog.h"

#include <utility>
#include <vector>

class CRecordingMeasure : public CDialog, public IMeasurePicks
{
public:
    void PickVertex(CNodeObj* node, int index) override { vertices.emplace_back(node, index); }
    void PickPoint(CNodeObj* node, int index, const TPoint3D&) override
    {
        vertices.emplace_back(node, index);
    }
    std::vector<std::pair<CNodeObj*, int>> vertices;
};

/// Opens the recording window as the document's Measure; no other tool.
class CRecordingTools : public IEditToolDialogs
{
public:
    CDialog* OpenToolWindow(EEditTool tool, CSorvikDoc&, CWnd*) override
    {
        return tool == EEditTool::measure ? &measure : nullptr;
    }
    bool RunShiftDialog(CWnd*, TPoint3D&) override { return false; }
    CRecordingMeasure measure;
};
