#pragma once
// FhSoundTool: pinned sounds; a double click asks for a sound file and pins
// it there.

#include "fhpinnedfiletool.h"

class FhSoundTool : public FhPinnedFileTool
{
public:
    using FhPinnedFileTool::FhPinnedFileTool;

    PanoViewerTool id() const override;
    QString iconResource() const override;
    QChar letter() const override { return QLatin1Char('S'); }
    QString label() const override;

protected:
    int elementKind() const override;
    int mediaKind() const override { return 0; }
    QString dialogCaption() const override;
    QString dialogFilter() const override;
    QString undoText() const override;
};
