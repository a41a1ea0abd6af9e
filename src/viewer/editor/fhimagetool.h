#pragma once
// FhImageTool: pinned images; a double click asks for an image file and
// pins it there, and a dropped image is pinned where it was dropped.

#include "fhpinnedfiletool.h"

class FhImageTool : public FhPinnedFileTool
{
public:
    using FhPinnedFileTool::FhPinnedFileTool;

    PanoViewerTool id() const override;
    QString iconResource() const override;
    QChar letter() const override { return QLatin1Char('I'); }
    QString label() const override;
    FileDrop imageDrop() const override { return FileDrop::PinnedMedia; }
    Poster poster() const override { return Poster::Image; }

protected:
    int elementKind() const override;
    int mediaKind() const override { return 2; }
    QString dialogCaption() const override;
    QString dialogFilter() const override;
    QString undoText() const override;
};
