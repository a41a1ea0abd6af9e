#pragma once
// FhPanoramaViewerFrame: the widget the project window lays out around the
// editor view: keeps the view filling it, or at the aspect ratio of the tour
// when one is set. The view is the window's; the frame only lays it out.

#include <QColor>
#include <QWidget>

class FhPanoramaViewer;
class QLabel;
class QVBoxLayout;

// Gives the widget a solid window colour in all colour groups.
void setWidgetBackground(QWidget *widget, const QColor &colour);

class FhPanoramaViewerFrame : public QWidget
{
    Q_OBJECT
public:
    FhPanoramaViewerFrame(FhPanoramaViewer *viewer, QWidget *parent);

    void setAspectRatio(double ratio);
    double aspectRatio() const { return m_aspectRatio; }

    FhPanoramaViewer *viewer = nullptr;
    // Shown in place of the view when the system gives no OpenGL context.
    QLabel *noDrawingLabel = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyAspectRatio();

    QVBoxLayout *m_layout = nullptr;
    double m_aspectRatio = 0.0;
};
