// HIMETRIC units, hundredths of a millimetre, in which an OLE object and its container tell
// each other sizes and positions, against the screen's pixels.
#pragma once

namespace Platform {

inline constexpr int HimetricPerInch = 2540;

// Rounded to the nearest unit, halves away from zero (MulDiv).
int PixelsToHimetric(int pixels, int pixelsPerInch);
int HimetricToPixels(int himetric, int pixelsPerInch);

// The container's coordinates of a point or size that the object gives in HIMETRIC, and back
// (IOleControlSite::TransformCoords): container coordinates are fractional pixels, so the way
// there keeps the fraction and the way back rounds to the nearest unit.
float HimetricToContainer(long himetric, int pixelsPerInch);
long ContainerToHimetric(float container, int pixelsPerInch);

} // namespace Platform
