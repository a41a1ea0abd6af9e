#pragma once
// FhWebElementTool: pinned web elements; a double click places one of
// 1000 x 1000 pixels. Dropped images and videos are refused meanwhile.

#include "fhpinnedmediatool.h"

class FhWebElementTool : public FhPinnedMediaTool
{
public:
    using FhPinnedMediaTool::FhPinnedMediaTool;

    PanoViewerTool id() const override;
    QString iconResource() const override;
    QChar letter() const override { return QLatin1Char('W'); }
    QString label() const override;
    bool ownsKind(int elementKind) const override;
    bool doubleClick(QMouseEvent *event, double pan, double tilt) override;
    FileDrop imageDrop() const override { return FileDrop::Nothing; }
    FileDrop videoDrop() const override { return FileDrop::Nothing; }
    Poster poster() const override { return Poster::Image; }
};
