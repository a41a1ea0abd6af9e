#pragma once
// HlvFovModes: the editor view's field of view across and up the view. The
// stored field of view spans the direction its mode says (vertical,
// horizontal or diagonal); the other directions follow from the aspect ratio
// (width over height, 0 for none yet: the stored value) and the projection.

namespace HlvFovModes {
double horizontal(double fov, double aspect, int fovMode, int projection);
double vertical(double fov, double aspect, int fovMode, int projection);
} // namespace HlvFovModes
