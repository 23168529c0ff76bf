// The arbitrary axis algorithm of the DXF format: an extrusion direction becomes the frame of
// an object coordinate system, whose points are then turned into world coordinates.
#pragma once

/// A 3 x 4 matrix stored row by row: columns 0, 1 and 2 are the unit x, y and z axes of the
/// object coordinate system in world coordinates; column 3 holds (0, 0, elevation).
struct TOcsFrame
{
    double m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
};

/// Divides the components by their length when it is positive; returns the length.
double NormalizeVector3(double& x, double& y, double& z);

/// Without a direction (null, or one of zero or not finite length) the axes are the world
/// axes. Otherwise z is the normalised direction; x is world y cross z when |z.x| and |z.y|
/// are both below 1/64, else world z cross z; y is z cross x. Column 3 gets the elevation.
void BuildArbitraryAxisFrame(TOcsFrame& frame, const double* direction, double elevation);

/// x times the x axis plus y times the y axis plus z times the z axis; the elevation column
/// is not added.
void OcsToWcs(const TOcsFrame& frame, const double in[3], double out[3]);
