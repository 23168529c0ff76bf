// A project document that is the active one, with its room settings at hand and the session
// log's lines recorded: the equipment builds read the room through the active document.
#pragma once

#include "objects/datacenter/CRoomSettings.h"
#include "objects/datacenter/EquipmentBuild.h"

#include "tests/document/DocCommandTestSupport.h"
#include "tests/model/FakeDocumentSource.h"

#include "document/CSorvikDoc.h"
#include "document/IProgramLog.h"

#include "model/ActiveDocument.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class CRecordingProgramLog : public IProgramLog
{
public:
    void AppendSessionLog(const CString& text) override { lines.push_back(text.str()); }
    void StoreSessionLog() override {}
    void DeleteStaleSupportZip(const CString&) override {}
    void UpdateSupportPackage(const CString&, bool) override {}

    std::vector<std::string> lines;
};

class CRoomDocFixture : public CDocCommandTestBase
{
protected:
    CRoomDocFixture()
    {
        doc.InitNewDocument();
        room = dynamic_cast<CRoomSettings*>(doc.GetRoomSettings());
        interior = doc.GetPackageRoot()->GetInterior();
    }

    /// The object in the interior at (x, y, z) of the interior.
    template <class T> T* Place(T* object, const char* name, const TPoint3D& at)
    {
        TDocWithObjects::Add(interior, object, name);
        object->GetTransform().SetTranslation(at);
        return object;
    }

    /// The object's height in the model root's frame.
    double HeightOf(const CNodeObj& node) const
    {
        double y = -1.0;
        EXPECT_TRUE(GetHeightInRoot(node, *doc.GetModelRoot(), y));
        return y;
    }

    CSorvikDoc doc;
    CRoomSettings* room = nullptr;
    CInteriorObj* interior = nullptr;
    CFakeDocumentSource source{&doc};
    TScopedRegistration<IActiveDocumentSource> active{source};
    CRecordingProgramLog log;
    TScopedRegistration<IProgramLog> logRegistration{log};
};
