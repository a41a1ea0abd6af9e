#include "fhpanoramaviewerframe.h"

#include "fhpanoramaviewer.h"

#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

void setWidgetBackground(QWidget *widget, const QColor &colour)
{
    if (!widget)
        return;
    QPalette palette = widget->palette();
    palette.setBrush(QPalette::Window, QBrush(colour));
    widget->setPalette(palette);
}

FhPanoramaViewerFrame::FhPanoramaViewerFrame(FhPanoramaViewer *view, QWidget *parent)
    : QWidget(parent), viewer(view)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    if (GlPanoViewer::openGLAvailable()) {
        m_layout->addWidget(viewer, 10);
    } else {
        // The view keeps working on the project; it only cannot draw.
        noDrawingLabel = new QLabel(tr("The view cannot draw: this system gives no OpenGL context."), this);
        noDrawingLabel->setAlignment(Qt::AlignCenter);
        noDrawingLabel->setWordWrap(true);
        m_layout->addWidget(noDrawingLabel, 10);
    }
    setMinimumSize(400, 300);
    setAutoFillBackground(true);
}

void FhPanoramaViewerFrame::setAspectRatio(double ratio)
{
    m_aspectRatio = ratio;
    applyAspectRatio();
}

void FhPanoramaViewerFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A view outside the window still measures the place it would fill.
    if (noDrawingLabel && viewer)
        viewer->resize(size());
    applyAspectRatio();
}

void FhPanoramaViewerFrame::applyAspectRatio()
{
    if (!viewer)
        return;
    if (m_aspectRatio <= 0.0) {
        viewer->setMinimumSize(0, 0);
        viewer->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // Centred, the view would keep only its size hint: it fills the frame again.
        m_layout->setAlignment(viewer, Qt::Alignment());
        return;
    }
    // The largest box of the ratio that fits the frame.
    int w = width();
    int h = int(w / m_aspectRatio);
    if (h > height()) {
        h = height();
        w = int(h * m_aspectRatio);
    }
    viewer->setFixedSize(qMax(1, w), qMax(1, h));
    m_layout->setAlignment(viewer, Qt::AlignCenter);
}
