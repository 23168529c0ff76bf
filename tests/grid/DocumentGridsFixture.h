// A new document whose grids part works on it, with the services the program registers at
// start-up for the grid layer: the headless window host, the object-grid factory and the
// preprocessed model's factory.
#pragma once

#include "tests/grid/GridTreeTestSupport.h"

#include "grid/CGridAndElements.h"

#include "check/CPreprocModelData.h"
#include "document/CSorvikDoc.h"
#include "model/tree/CInteriorObj.h"

#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <memory>

class CDocumentGridsFixture : public testing::Test
{
protected:
    CDocumentGridsFixture()
    {
        m_doc = std::make_unique<CSorvikDoc>();
        m_doc->InitNewDocument();
        m_grids = dynamic_cast<CGridAndElements*>(m_doc->GetGridShift());
        // The program binds it through its active document; here no document is active.
        if (m_grids)
            m_grids->SetDocument(m_doc.get());
    }

    CInteriorObj& Interior() { return *m_doc->GetPackageRoot()->GetInterior(); }

    CHeadlessHost m_host;
    CGridFactoryScope m_factory;
    CPreprocModelDataFactory m_preprocFactory;
    TScopedRegistration<const IPreprocModelDataFactory> m_preproc{m_preprocFactory};
    std::unique_ptr<CSorvikDoc> m_doc;
    CGridAndElements* m_grids = nullptr;
};
