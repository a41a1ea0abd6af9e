#pragma once
// FhHtmlVrFiles: what a tour with WebVR needs beside its skins: the WebXR
// script libraries and one small equirectangular picture per node that the
// player shows in VR while the node's tiles load.

#include "fhprogress.h"

class FhHtmlPanorama;

class FhHtmlVrFiles
{
public:
    explicit FhHtmlVrFiles(FhHtmlPanorama &writer);

    // Nothing without WebVR in the output.
    void write(FhProgressSPtr progress);

private:
    FhHtmlPanorama &m_writer;
};
