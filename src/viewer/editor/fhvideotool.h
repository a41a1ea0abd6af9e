#pragma once
// FhVideoTool: pinned videos; a double click asks for a video file and
// pins it there, and a dropped video is pinned where it was dropped. The
// preview is a frame of the video.

#include "fhpinnedfiletool.h"

class FhVideoTool : public FhPinnedFileTool
{
public:
    using FhPinnedFileTool::FhPinnedFileTool;

    PanoViewerTool id() const override;
    QString iconResource() const override;
    QChar letter() const override { return QLatin1Char('V'); }
    QString label() const override;
    FileDrop videoDrop() const override { return FileDrop::PinnedMedia; }
    Poster poster() const override { return Poster::VideoFrame; }

protected:
    int elementKind() const override;
    int mediaKind() const override { return 1; }
    QString dialogCaption() const override;
    QString dialogFilter() const override;
    QString undoText() const override;
};
