/*
 * Shows an image scaled to fit the label without distortion and takes replacement pictures by drop
 * or from a context menu. Both routes work only while a widget record is set that is not
 * read-only, and both end in imageChanged; the stored image stays as it is. Setting an image does
 * not redraw, so updatePixmap must follow it, while a resize redraws by itself.
 */
#include "previewwidget.h"

#include "fhdroppedfiles.h"
#include "fhfiledialogs.h"
#include "fhiconpixmap.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

PreviewWidget::PreviewWidget(QWidget *parent)
    : QLabel(parent)
{
    // The Ignored policy keeps the pixmap's own size out of the layout; otherwise each fitted
    // pixmap would change the size hint of the label it was fitted to.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    setAlignment(Qt::AlignCenter);
    setAcceptDrops(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &PreviewWidget::showContextMenu);
}

void PreviewWidget::updatePixmap()
{
    if (m_image.isNull() || m_image.height() == 0 || height() == 0) {
        setPixmap(QPixmap());
        return;
    }
    const float r = float(m_image.width()) / float(m_image.height());
    QSize size;
    // A shape wider than the label is bound by its width, any other by its height: 400x200 in a
    // 100x100 label has r = 2 > 1 and becomes 100x50.
    if (r > float(width()) / float(height()))
        size = QSize(width(), int(width() / r));
    else
        size = QSize(int(height() * r), height());
    // Truncation can leave nothing to draw: 1000x1 in a 100x100 label gives a height of int(0.1) =
    // 0.
    if (size.isEmpty()) {
        setPixmap(QPixmap());
        return;
    }
    setPixmap(iconPixmap(this, m_image, size));
}

void PreviewWidget::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    updatePixmap();
}

void PreviewWidget::showContextMenu(QPoint pos)
{
    if (!editable())
        return;
    QMenu menu(this);
    menu.addAction(tr("Change Preview Image"), this, &PreviewWidget::choosePicture);
    menu.exec(mapToGlobal(pos));
}

void PreviewWidget::choosePicture()
{
    FhFileDialogRequest request;
    request.kind = FhFileDialogRequest::OpenFile;
    request.parent = this;
    request.caption = tr("Choose Preview Image");
    request.filter = tr("Images (*.png *.jpg)");
    request.nativeDialog = nativeFileDialogs();
    const QString file = askFileName(request);
    if (!file.isEmpty() && QFileInfo::exists(file))
        emit imageChanged(file);
}

void PreviewWidget::dragEnterEvent(QDragEnterEvent *event)
{
    const QString file = droppedFile(event->mimeData(), FhDropTakes::LocalFiles);
    if (!editable() || file.isEmpty())
        return;
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") || suffix == QLatin1String("png"))
        event->acceptProposedAction();
}

void PreviewWidget::dropEvent(QDropEvent *event)
{
    // Refused at drag enter otherwise; a drop sent anyway changes nothing.
    const QString file = droppedFile(event->mimeData(), FhDropTakes::LocalFiles);
    if (!editable() || file.isEmpty())
        return;
    emit imageChanged(file);
    event->acceptProposedAction();
}
