#pragma once
// FhMapLayer: one custom layer of a multi-layer tour map as a plain value
// (name, tile template or style, maximum zoom); FhMap owns its layer records.

#include <QString>

class FhMapLayer
{
public:
    QString name;
    QString templateOrStyle;
    int maxZoom = 18;
};
