#pragma once
// FhElementInfoFrame: the element information window, a frameless tool-tip
// frame of caption and value rows describing one panorama element, shown by
// the editor view and the element list over the element under the pointer.
// The element model has no widgets, so the frame is built here and reached
// through FhPanoramaElement::infoWidget once install() ran. The caller owns
// the frame. A hotspot that links to an image on the web fetches a preview
// into its frame, the frame owning the request.

#include "hlvpanoramaproject.h"

#include <QFrame>

class FhPanoramaElement;
class QGridLayout;
class QLabel;
class QNetworkAccessManager;
class QNetworkReply;

class FhElementInfoFrame : public QFrame
{
    Q_OBJECT
public:
    // Makes FhPanoramaElement::infoWidget build these frames.
    static void install();
    // A new frame for the element; null for a kind that has none.
    static FhElementInfoFrame *build(FhPanoramaElement *element, const HlvPanoramaProjectSPtr &project);
    // The tool-tip look: the inactive tool-tip colours, opaque, and a panel frame.
    static void styleInfoFrame(QFrame *frame);
    // A clip length in tenths of a second as "mm:ss" or "mm:ss.t".
    static QString durationText(int tenths);

    // The hotspot's link image, when the frame shows one.
    QLabel *imageLabel() const { return m_image; }
    // The value shown beside a caption ("Title:"); empty when there is no such row.
    QString value(const QString &caption) const;

private slots:
    void requestFinished(QNetworkReply *reply);

private:
    FhElementInfoFrame();
    void addRow(int row, const QString &caption, const QString &value);
    void buildHotspot(FhPanoramaElement *element, const HlvPanoramaProjectSPtr &project);

    QGridLayout *m_grid = nullptr;
    QLabel *m_image = nullptr;
    QNetworkAccessManager *m_network = nullptr;
};
