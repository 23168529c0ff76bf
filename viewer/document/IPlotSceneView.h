// IPlotSceneView: what the viewer's document (and the bars that reach the view through it) ask
// of its 3-D view, which lies above them: the variables the view's legend and the palette
// window show, the fog mode's switch, the streamline animation and the camera's turning. The
// view registers itself with the document while it exists.
#pragma once

class CObjManNode;
class CSVarDescriptor;
struct TStreamTransform;

class IPlotSceneView
{
public:
    /// The variable of the legend for the current object; null when none.
    virtual CSVarDescriptor* GetLegendVariable() const = 0;
    /// The palette window's variable, else the document's default scalar variable.
    virtual CSVarDescriptor* GetPaletteVariable() const = 0;
    /// The surface variable of the components.
    virtual CSVarDescriptor* GetCurrentScalarVar() const = 0;
    /// Turns the fog visualisation on or off.
    virtual void ToggleFogMode() = 0;
    /// The client size of the view's window; false while it has none (or a minimised one).
    virtual bool GetSceneClientSize(int& width, int& height) const = 0;
    /// Paints the picture again (a mark-up changed in place).
    virtual void RedrawScene() = 0;
    /// Fits the camera to a component or component group; false for other nodes.
    virtual bool FitSceneToNode(const CObjManNode* node) = 0;
    /// Starts the streamline animation once the events already queued are handled (the
    /// automatic streamline commands end with it).
    virtual void PostStartAnimation() = 0;
    /// The transform the view traces streamlines with (its scene's placement of the model).
    virtual void GetStreamlineTransform(TStreamTransform& transform) const = 0;
    /// Whether the streamline animation runs (the bars show Stop for it).
    virtual bool IsStreamlineAnimationRunning() const = 0;
    /// The camera's rotation, column-major as GL takes it.
    virtual void GetSceneRotation(double rotation[16]) const = 0;
    /// Turns the camera by `angle` radians about `axis` (eye coordinates) and paints again; not
    /// a camera change the view's history records.
    virtual void RotateSceneBy(const double axis[3], double angle) = 0;

protected:
    IPlotSceneView() = default;
    IPlotSceneView(const IPlotSceneView&) = default;
    IPlotSceneView& operator=(const IPlotSceneView&) = default;
    ~IPlotSceneView() = default;
};
