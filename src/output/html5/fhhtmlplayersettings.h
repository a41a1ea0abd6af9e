#pragma once
// FhHtmlPlayerSettings: the player settings that the HTML5 writer copies from
// the output item into every node's "panorama" element.

#include "fhpanoramanode.h"

#include <QDomElement>

class FhHtmlPanorama;

class FhHtmlPlayerSettings
{
public:
    explicit FhHtmlPlayerSettings(FhHtmlPanorama &writer);

    void write(QDomElement panorama, FhPanoramaNodeSPtr node);

private:
    FhHtmlPanorama &m_writer;
};
