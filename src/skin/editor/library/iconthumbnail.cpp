/*
 * Shows one icon and swaps its picture as the mouse enters, presses, releases and leaves. The
 * three state pictures are rendered once, on the first show, at the label size that
 * setThumbnailSize has set by then. Over and active pictures are used only when the icon has a
 * file for them. A release announces the icon, a double click asks for its insertion, and a long
 * enough move starts a drag with its path.
 */
#include "iconthumbnail.h"

#include "comptoolboxthumbnail.h"
#include "fhiconpixmap.h"
#include "itemsthumbnailview.h"

#include <QEnterEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <QToolTip>
#include <QVBoxLayout>

IconThumbnail::IconThumbnail(SkinIcon *icon, ItemsThumbnailView *view, QWidget *parent)
    : CompToolboxThumbnail(view, parent)
    , m_icon(icon)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    m_label = new QLabel(this);
    // Pictures are not rendered again after a size change; the label stretches the existing ones.
    m_label->setScaledContents(true);
    layout->addWidget(m_label);
}

void IconThumbnail::setThumbnailSize(QSize size)
{
    m_thumbnailSize = size;
    setFixedSize(size);
    // The layout margins take 10 pixels on each side, so a 120 pixel cell leaves a 100 pixel
    // label.
    m_labelSize = size - QSize(20, 20);
    m_label->setFixedSize(m_labelSize);
}

QPixmap IconThumbnail::newStatePixmap() const
{
    // The pixmap has device pixels but is painted in label units: at ratio 2 a 100 pixel label
    // gets 200 by 200 pixels, while renderState still works with 100.
    const qreal ratio = devicePixelRatioF();
    QPixmap pixmap(m_labelSize * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void IconThumbnail::renderState(QPixmap &pixmap, const QString &file) const
{
    const float lw = float(m_labelSize.width());
    const float lh = float(m_labelSize.height());
    // Finds the largest centred rectangle of aspect ratio r inside the label. For a 100 by 100
    // label, r = 2 gives 100 by 50 at (0, 25), and r = 0.5 gives 50 by 100 at (25, 0).
    auto fit = [&](float r) {
        float w, h;
        if (lw / lh > r) {
            h = lh;
            w = lh * r;
        } else {
            w = lw;
            h = lw / r;
        }
        return QRect(int((lw - w) * 0.5f), int((lh - h) * 0.5f), int(w), int(h));
    };
    QPainter painter(&pixmap);
    if (m_icon->kind == SkinIcon::Svg) {
        QSvgRenderer renderer(file);
        const QRectF box = renderer.viewBoxF();
        // An unreadable file or a view box without height leaves the pixmap transparent and avoids
        // a division by zero.
        if (!renderer.isValid() || box.height() <= 0)
            return;
        renderer.render(&painter, fit(float(box.width() / box.height())));
        return;
    }
    const QPixmap loaded = iconPixmapFromFile(this, file, m_labelSize, Qt::KeepAspectRatio);
    if (loaded.isNull() || loaded.height() == 0)
        return;
    painter.drawPixmap(fit(float(loaded.width()) / float(loaded.height())), loaded);
}

bool IconThumbnail::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), QFileInfo(m_icon->filePath).fileName(), this);
        return true;
    }
    return CompToolboxThumbnail::event(event);
}

void IconThumbnail::showEvent(QShowEvent *event)
{
    CompToolboxThumbnail::showEvent(event);
    // The layout hides and shows cells again and again, so the files are read only the first time.
    // Cells that never scroll into view load nothing.
    if (m_rendered)
        return;
    m_normal = newStatePixmap();
    m_over = newStatePixmap();
    m_activePixmap = newStatePixmap();
    renderState(m_normal, m_icon->filePath);
    if (!m_icon->overFilePath.isEmpty())
        renderState(m_over, m_icon->overFilePath);
    if (!m_icon->activeFilePath.isEmpty())
        renderState(m_activePixmap, m_icon->activeFilePath);
    m_rendered = true;
    m_label->setPixmap(m_normal);
}

void IconThumbnail::enterEvent(QEnterEvent *)
{
    // Without an over file m_over is just transparent, and showing it would blank the cell.
    if (!m_icon->overFilePath.isEmpty())
        m_label->setPixmap(m_over);
    m_hovered = true;
}

void IconThumbnail::leaveEvent(QEvent *)
{
    m_label->setPixmap(m_normal);
    m_hovered = false;
}

void IconThumbnail::mousePressEvent(QMouseEvent *event)
{
    // A right press changes neither the picture nor the drag's starting point.
    if (event->button() == Qt::RightButton)
        return;
    m_pressed = event->position().toPoint();
    if (!m_icon->activeFilePath.isEmpty())
        m_label->setPixmap(m_activePixmap);
}

void IconThumbnail::mouseReleaseEvent(QMouseEvent *)
{
    if (m_hovered && !m_icon->overFilePath.isEmpty())
        m_label->setPixmap(m_over);
    else
        m_label->setPixmap(m_normal);
    // The button is not checked, so a right click activates the icon too. An icon that is already
    // active is not announced again. buildPreview runs before the signal, so listeners receive the
    // icon after that call.
    if (!m_active) {
        m_icon->buildPreview();
        emit activeIconChanged(m_icon);
    }
}

void IconThumbnail::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton)
        emit insertIconIntoSkin(m_icon);
}

void IconThumbnail::mouseMoveEvent(QMouseEvent *event)
{
    if (!dragDistanceReached(event, m_pressed))
        return;
    auto *data = new QMimeData;
    // The drag carries the path as UTF-8, not the record's address, so a receiver has to look the
    // icon up by its path.
    data->setData(QLatin1String(SkinLibraryTexts::iconFormat), m_icon->filePath.toUtf8());
    ItemsThumbnailView::startDrag(this, data, QPixmap(m_icon->filePath), QPoint(0, 0));
}
