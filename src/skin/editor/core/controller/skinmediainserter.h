#pragma once
// SkinMediaInserter: images, SVG data, icons, Lottie files and videos
// dropped onto the skin editor's canvas or element tree, or imported, and
// the custom image element of a hotspot template; x and y in canvas pixels.
// In the canvas's mouse-over and pressed states a picture dropped on a
// button (SVG on an SVG element) replaces that state. Every change goes
// through its controller's undo stack.

#include "fhskinimage.h"
#include "skinelement.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QSize>
#include <QString>

class FhSkinController;
class QUndoStack;

class SkinMediaInserter
{
    // The undo texts keep the controller's translation context.
    Q_DECLARE_TR_FUNCTIONS(FhSkinController)
public:
    explicit SkinMediaInserter(FhSkinController &controller)
        : m_controller(controller)
    {
    }

    // `sourceFilename` empty: the picture's own source file.
    void addImage(const SkinElementSPtr &parent, const FhSkinImage &img, int x, int y, const QString &sourceFilename);
    void addImageIcon(const SkinElementSPtr &parent, const QString &normalFilename, const QString &overFilename,
                      const QString &activeFilename, int x, int y);
    void addSvgIcon(const SkinElementSPtr &parent, const QString &normalFilename, const QString &overFilename,
                    const QString &activeFilename, int x, int y);
    void addSvg(const SkinElementSPtr &parent, const QByteArray &svgData, int x, int y, bool isSvg,
                const QString &sourceFilename);
    void addLottie(const SkinElementSPtr &parent, const QString &lottieFilename, int x, int y);
    void addVideo(const SkinElementSPtr &parent, const QString &filename, QSize videoSize, int x, int y);
    // The element showing the hotspot's custom image, inside a hotspot template.
    void addHotspotCustomImageElement(const SkinElementSPtr &parent);

private:
    QUndoStack *undoStack() const;

    FhSkinController &m_controller;
};
