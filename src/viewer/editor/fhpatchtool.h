#pragma once
// FhPatchTool: patches, the retouching pictures laid over the panorama; a
// double click on a spherical panorama makes one under the pointer with a
// new file name of its own.

#include "fhviewertool.h"

#include <QSharedPointer>

class FhPanoramaNode;
class HlvPanoramaProject;

class FhPatchTool : public FhViewerTool
{
public:
    using FhViewerTool::FhViewerTool;

    PanoViewerTool id() const override;
    QString iconResource() const override;
    QChar letter() const override { return QLatin1Char('A'); }
    QString label() const override;
    bool ownsKind(int elementKind) const override;
    bool doubleClick(QMouseEvent *event, double pan, double tilt) override;
    Poster poster() const override { return Poster::Image; }

    bool pressOn(FhPanoramaElement *element, QMouseEvent *event) override;
    bool pressHandles(FhPanoramaElement *active, QMouseEvent *event) override;
    bool drag(FhPanoramaElement *active, QMouseEvent *event) override;
    void release(FhPanoramaElement *active) override;

private:
    void createPatchAt(QMouseEvent *event);
    // The patch file the settings' name pattern gives, numbered on past the
    // files that exist and the names other patches of the node use.
    QString newPatchFilename(const QSharedPointer<FhPanoramaNode> &node,
                             const QSharedPointer<HlvPanoramaProject> &p) const;
};
