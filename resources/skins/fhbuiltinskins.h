#pragma once
// The bundle of the built-in tour and VR skins (":/resources/skins" and
// ":/resources/vrskins"), written by tools/skinbuilder. It lives in a static
// library, so whoever reads it calls this first; cheap, and may be called any
// number of times.

void initHalvoraBuiltinSkins();
