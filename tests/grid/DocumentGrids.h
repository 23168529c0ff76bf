// A new document whose grids part works on it, with the services the program registers at
// start-up for the grid layer (the headless window host, the object-grid factory and the
// preprocessed model's factory), and a box component placed in a group. Free of the test
// framework, so that the benchmarks build their models as the tests do.
#pragma once

#include "grid/CGridAndElements.h"
#include "grid/CObjectGridFactory.h"

#include "check/CPreprocModelData.h"
#include "document/CSorvikDoc.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "platform/TRegistry.h"
#include "platform/window/CHeadlessHost.h"

#include <memory>

/// Registers the grid library's factory, so that groups get object grids, as the application
/// does at start-up.
class CGridFactoryScope
{
public:
    CObjectGridFactory factory;
    TScopedRegistration<IObjectGridFactory> registration{factory};
};

/// A box component of the props kind, placed at `at` in `parent`.
inline CCompObj* AddBoxComponent(CGroupObj& parent, int kind, const TPoint3D& at,
                                 const TPoint3D& size)
{
    ObjRefHolder<CCompObj> component = CreateComponent(kind, GEOM_BOX);
    component->GetGeometry()->SetSize(size);
    component->SetTransform(CTransform(at, {}));
    parent.AddChild(component.Get());
    return component.Get();
}

/// The document and its grids with the services they need; `m_grids` is null only when the
/// document has no grids part of this library.
class CDocumentGrids
{
public:
    CDocumentGrids()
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
