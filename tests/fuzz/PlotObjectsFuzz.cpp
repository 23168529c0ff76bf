// Fuzz target: the viewer's plot objects read from a configuration archive: a section record
// (plane, variable names, then a rebuild over a small grid tree with fields) and a probe
// record, each as an object of its class, and the section view's camera record applied to a
// view of the current section; a streamline record of any schema, then traced through a
// uniform flow. The first byte picks the class (0xF0 and above: a streamline).
#include "tests/fuzz/FuzzSupport.h"

#include "viewer/fields/CGrid.h"
#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CBoundaryDetector.h"
#include "viewer/fields/CPlotStreamtrace.h"
#include "viewer/fields/CProbe.h"
#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/fields/CScalarField.h"
#include "viewer/fields/CScalarFieldContainer.h"
#include "viewer/fields/CStreamIntegrator.h"
#include "viewer/fields/IPlotSectionSource.h"
#include "viewer/fields/IStreamtraceSource.h"
#include "viewer/views/section/CPlot3DViewSection.h"
#include "viewer/views/section/CSectViewState.h"

#include <cstring>
#include <memory>
#include <vector>

namespace
{

/// A two-grid tree with one variable "T", as a document would offer it.
class CFuzzSource : public IPlotSectionSource
{
public:
    // The child is attached before the field container is made from the root, so the container is
    // given the finished tree. The field is filled with 1.0 at its nodes, the value count being
    // taken from the field itself.
    CFuzzSource() : m_variable("T", 0x3u)
    {
        m_root = MakeGrid({0, 1, 3}, {0, 2}, {0, 1, 2});
        // The child covers x 1 to 3, y 0 to 2 and z 0 to 1, which lies inside the root, and its
        // outer faces fall on root grid lines. It adds lines at x = 2, y = 1 and z = 0.5.
        auto child = MakeGrid({1, 2, 3}, {0, 1, 2}, {0, 0.5, 1});
        if (m_root && child)
            (void)m_root->AddChild(child);
        m_fields = std::make_unique<CScalarFieldContainer>(*m_root);
        // Fields are requested by the descriptor's address, and FindScalarVariable hands out that
        // same address.
        if (CScalarField* field = m_fields->GetOrCreateField(&m_variable))
        {
            std::vector<double> values(static_cast<std::size_t>(field->GetNodeCount()), 1.0);
            (void)field->SetValues(values);
        }
    }
    const CGrid* GetRootGrid() const override { return m_root.get(); }
    const CScalarFieldContainer* GetCurrentFields() const override { return m_fields.get(); }
    int GetPlotComponentCount() const override { return 0; }
    const CPlotComponent* GetPlotComponent(int) const override { return nullptr; }
    CSVarDescriptor* FindScalarVariable(const char* name) const override
    {
        return std::strcmp(name, "T") == 0 ? &m_variable : nullptr;
    }
    CVVarDescriptor* FindVectorVariable(const char*) const override { return nullptr; }
    // The root's box stands for the whole domain, since the child does not reach beyond it.
    void GetDomainExtent(int axis, double& low, double& high) const override
    {
        low = m_root->GetBoxMin()[axis];
        high = m_root->GetBoxMax()[axis];
    }
    TComponentNodeInfo GetComponentNode(const CPlotComponent*) const override { return {}; }
    void AnnounceChange(std::uint32_t) override {}
    bool IsMeshDisplayMode() const override { return true; }
    CPlotSection* GetCurrentSection() const override { return m_section; }

    // Not owned. It points to a section on the stack of the current run and must be null again
    // before that section is destroyed.
    CPlotSection* m_section = nullptr;

private:
    // Gives null as soon as one axis is refused, and the half-made grid is then freed.
    static std::unique_ptr<CGrid> MakeGrid(std::vector<double> x, std::vector<double> y,
                                           std::vector<double> z)
    {
        auto grid = std::make_unique<CGrid>();
        const std::vector<double>* axes[3] = {&x, &y, &z};
        for (int axis = 0; axis < 3; ++axis)
            if (!grid->SetAxis(axis, TArray1D(*axes[axis])))
                return nullptr;
        return grid;
    }

    // Mutable because the const FindScalarVariable returns a pointer through which the descriptor
    // can be changed.
    mutable CSVarDescriptor m_variable;
    std::unique_ptr<CGrid> m_root;
    std::unique_ptr<CScalarFieldContainer> m_fields;
};

/// A uniform flow over one grid with a tracing context, for streamline records.
class CFuzzFlow : public IStreamtraceSource
{
public:
    // The context gets plain pointers to the grid, detector and fields, so these are filled first.
    // The velocity is (1, 0.25, 0.25): a path that crosses the three units of x drifts by 0.75 in
    // y and in z.
    CFuzzFlow()
    {
        m_root = std::make_unique<CGrid>();
        const std::vector<double> lines = {0, 1, 2, 3};
        for (int axis = 0; axis < 3; ++axis)
            (void)m_root->SetAxis(axis, TArray1D(lines));
        m_fields = std::make_unique<CScalarFieldContainer>(*m_root);
        for (int c = 0; c < 3; ++c)
            if (CScalarField* field = m_fields->GetOrCreateField(&m_components[c]))
            {
                std::vector<double> values(static_cast<std::size_t>(field->GetNodeCount()),
                                           c == 0 ? 1.0 : 0.25);
                (void)field->SetValues(values);
            }
        m_detector.Rebuild(*m_root);
        m_context.SetDomain(m_root.get());
        m_context.SetDetectors(&m_detector, &m_detector);
        m_context.SetVelocityFields(m_fields->FindField(&m_components[0]),
                                    m_fields->FindField(&m_components[1]),
                                    m_fields->FindField(&m_components[2]));
    }
    CStreamIntegrator* GetTracingContext() const override { return &m_context; }
    TStreamtraceOptions GetStreamtraceOptions() const override { return m_options; }
    // Only the settings that are present replace an option; the others keep their value.
    void ApplyLegacyStreamtraceSettings(const TLegacyStreamtraceSettings& settings) override
    {
        if (settings.streamlineType)
            m_options.streamlineType = *settings.streamlineType;
        if (settings.particleCount)
            m_options.particleCount = *settings.particleCount;
    }
    const CSVarDescriptor* FindStreamlineVariable(const CString&) const override
    {
        return nullptr;
    }
    const CScalarField* FindCurrentField(const CSVarDescriptor*) const override
    {
        return nullptr;
    }

    void SetInjector(int type) { m_options.injectorType = type; }

private:
    CSVarDescriptor m_components[3] = {{"VX", 1u}, {"VY", 1u}, {"VZ", 1u}};
    std::unique_ptr<CGrid> m_root;
    std::unique_ptr<CScalarFieldContainer> m_fields;
    CBoundaryDetector m_detector;
    // Declared after the grid, fields and detector it points to, so it is destroyed before them.
    // Mutable because the const GetTracingContext hands it out for writing.
    mutable CStreamIntegrator m_context;
    TStreamtraceOptions m_options;
};

// The flow is registered before the record is read and stays so through the trace. The streamline
// lives inside the try block, so it is destroyed before the registration is cleared, on the normal
// path and when an exception passes through.
void ReadAndTraceStreamline(CArchive& ar, int injector)
{
    static CFuzzFlow flow;
    // The flow is shared by successive runs, so the injector type is set anew for each.
    flow.SetInjector(injector);
    IStreamtraceSource::SetProcessSource(&flow);
    try
    {
        const std::unique_ptr<CPlotStreamtrace> line(ReadStreamtrace(ar));
        if (line)
        {
            line->SetShortTrace(true);
            line->Update(TStreamTransform());
            double phase = 0.0;
            line->AdvancePhase(0.5, phase);
        }
    }
    catch (...)
    {
        IStreamtraceSource::SetProcessSource(nullptr);
        throw;
    }
    IStreamtraceSource::SetProcessSource(nullptr);
}

} // namespace

// The first byte only selects the reader and the record starts at the second. Below 0xF0 the
// remainder by 3 decides: 0 a section, 1 a probe, 2 a camera record. So 0xEF (239) reads a camera
// record, while 0xF1 (241) reads a streamline with injector type 1.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The empty input must be turned away before data[0] is read and size - 1 is formed, which
    // would wrap around.
    if (size < 1 || fuzz::IsTooLarge(size))
        return 0;
    static CFuzzSource source;
    IPlotSectionSource::SetProcessSource(&source);
    CPlotSection current(&source);
    current.SetScalarVariable(source.FindScalarVariable("T"), false);
    current.RefreshAll();
    // Published only after its variable is set and it has been refreshed, so the source never
    // offers a half-prepared section.
    source.m_section = &current;
    fuzz::CInputFile file(data + 1, size - 1);
    // A record refused with a standard exception is an ordinary outcome: it is swallowed and
    // control still reaches the resets at the end.
    try
    {
        CArchive ar(&file, CArchive::load, 4096);
        // Tested first, because bytes from 0xF0 up also have a remainder by 3 and would otherwise
        // go to the other readers.
        if (data[0] >= 0xF0)
            ReadAndTraceStreamline(ar, data[0] % 3);
        else if (data[0] % 3 == 2)
        {
            // The holder takes the object as its base class, so it is freed even when the cast
            // below gives null.
            const std::unique_ptr<CObject> object(ar.ReadObject(RUNTIME_CLASS(CSectViewState)));
            if (auto* state = dynamic_cast<CSectViewState*>(object.get()))
            {
                CPlot3DViewSection view(&source, nullptr);
                view.OnUpdate(0x8000);
                // The handlers are called by hand so that the view has an area, 200 by 160, before
                // the record is applied to it.
                view.OnSize(CRect(0, 0, 200, 160));
                view.ApplyViewState(state);
                CPoint image;
                view.WindowToImage(view.GetImageRect().CenterPoint(), image, true);
            }
        }
        else if (data[0] % 3 == 0)
        {
            const std::unique_ptr<CObject> section(ar.ReadObject(RUNTIME_CLASS(CPlotSection)));
            if (auto* read = dynamic_cast<CPlotSection*>(section.get()))
            {
                double value = 0.0;
                // The point lies within the root's extents of 3, 2 and 2 whichever two axes the
                // plane spans.
                read->ValueAt(1.5, 0.5, &value, nullptr, nullptr);
                std::vector<TSegment2D> segments;
                read->CollectGridLines(segments);
            }
        }
        else
        {
            const std::unique_ptr<CProbe> probe(ReadProbe(ar));
            if (probe)
                probe->UpdateValues();
        }
    }
    catch (const std::exception&)
    {
    }
    // The source is static and outlives this call, while the section does not, so the pointer is
    // dropped here.
    source.m_section = nullptr;
    IPlotSectionSource::SetProcessSource(nullptr);
    return 0;
}
