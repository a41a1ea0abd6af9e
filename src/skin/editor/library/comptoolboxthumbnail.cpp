#include "comptoolboxthumbnail.h"

#include "fhiconpixmap.h"
#include "fhwidgetresources.h"
#include "itemsthumbnailview.h"
#include "skinlibraryresources.h"

#include <QApplication>
#include <QEnterEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <QToolTip>
#include <QVBoxLayout>

CompToolboxThumbnail::CompToolboxThumbnail(ItemsThumbnailView *view, QWidget *parent)
    : QWidget(parent)
    , m_view(view)
{
    initSkinLibraryResources();
    setAutoFillBackground(true);
    setActive(false);
}

void CompToolboxThumbnail::setActive(bool active)
{
    m_active = active;
    const bool dark = darkTheme();
    if (dark)
        setBackgroundRole(active ? QPalette::Mid : QPalette::Base);
    else
        setBackgroundRole(active ? QPalette::Window : QPalette::Dark);
    update();
}

bool CompToolboxThumbnail::dragDistanceReached(QMouseEvent *event, const QPoint &pressed) const
{
    if (event->buttons().testFlag(Qt::RightButton))
        return false;
    if ((event->position().toPoint() - pressed).manhattanLength() < QApplication::startDragDistance())
        return false;
    return !m_view->isPicking();
}

// ---- components --------------------------------------------------------------

WidgetThumbnail::WidgetThumbnail(SkinWidget *widget, ItemsThumbnailView *view, QWidget *parent)
    : CompToolboxThumbnail(view, parent)
    , m_widget(widget)
{
}

int WidgetThumbnail::pictureBoxHeight() const
{
    const int bw = width() - 2 * m_margin;
    return int(bw * 0.7499999776482589 - 15);
}

bool WidgetThumbnail::isOverImage(int x, int y) const
{
    const int bw = width() - 2 * m_margin;
    const int bh = pictureBoxHeight();
    return m_margin < x && x < m_margin + bw && m_margin < y && y < bh + m_margin;
}

bool WidgetThumbnail::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        if (isOverImage(help->pos().x(), help->pos().y())) {
            const QString text = m_widget->description.isEmpty()
                                     ? QStringLiteral("<b>%1</b>").arg(m_widget->title)
                                     : QStringLiteral("<b>%1</b><br>%2").arg(m_widget->title, m_widget->description);
            QToolTip::showText(help->globalPos(), text, this);
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return CompToolboxThumbnail::event(event);
}

void WidgetThumbnail::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (event->button() != Qt::RightButton && isOverImage(p.x(), p.y()))
        m_pressed = p;
}

void WidgetThumbnail::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton && !m_active)
        emit activeWidgetChanged(m_widget);
}

void WidgetThumbnail::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton)
        emit insertWidgetIntoSkin(m_widget);
}

void WidgetThumbnail::mouseMoveEvent(QMouseEvent *event)
{
    if (!dragDistanceReached(event, m_pressed))
        return;
    auto *data = new QMimeData;
    data->setData(QLatin1String(SkinLibraryTexts::widgetFormat), m_widget->filePath.toUtf8());
    QImage picture = m_widget->preview.isNull()
                         ? QImage(100, 70, QImage::Format_ARGB32_Premultiplied)
                         : m_widget->preview.scaled(100, 70, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                               .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (m_widget->preview.isNull())
        picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.fillRect(picture.rect(), QColor(0, 0, 0, 150));
    }
    const QPixmap pixmap = QPixmap::fromImage(picture);
    ItemsThumbnailView::startDrag(this, data, pixmap, QPoint(pixmap.width() / 2, pixmap.height() / 2));
}

void WidgetThumbnail::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int W = width();
    const int H = height();
    const int m = m_margin;
    const int bw = W - 2 * m;
    const int bh = pictureBoxHeight();
    const QImage &image = m_widget->preview;
    if (!image.isNull() && image.height() > 0 && bh > 0) {
        const float r = float(image.width()) / float(image.height());
        int w, h;
        if (r > float(bw) / float(bh)) {
            w = bw;
            h = int(bw / r);
        } else {
            h = bh;
            w = int(bh * r);
        }
        if (w > 0 && h > 0) {
            const QPixmap pixmap = iconPixmap(this, image, QSize(w, h));
            painter.drawPixmap(QRect((bw - w) / 2 + m, (bh - h) / 2 + m, w, h), pixmap);
        }
    }
    painter.setPen(palette().color(QPalette::WindowText));
    const QString title = painter.fontMetrics().elidedText(m_widget->title, Qt::ElideRight, W - 2 * m);
    painter.drawText(QRect(m, H - 20, W - 2 * m, 20), Qt::AlignCenter, title);
}

// ---- icons -------------------------------------------------------------------

IconThumbnail::IconThumbnail(SkinIcon *icon, ItemsThumbnailView *view, QWidget *parent)
    : CompToolboxThumbnail(view, parent)
    , m_icon(icon)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    m_label = new QLabel(this);
    m_label->setScaledContents(true);
    layout->addWidget(m_label);
}

void IconThumbnail::setThumbnailSize(QSize size)
{
    m_thumbnailSize = size;
    setFixedSize(size);
    m_labelSize = size - QSize(20, 20);
    m_label->setFixedSize(m_labelSize);
}

QPixmap IconThumbnail::newStatePixmap() const
{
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
    data->setData(QLatin1String(SkinLibraryTexts::iconFormat), m_icon->filePath.toUtf8());
    ItemsThumbnailView::startDrag(this, data, QPixmap(m_icon->filePath), QPoint(0, 0));
}

// ---- Lottie animations -------------------------------------------------------

LottieThumbnail::LottieThumbnail(SkinLottie *lottie, ItemsThumbnailView *view, QWidget *parent)
    : CompToolboxThumbnail(view, parent)
    , m_lottie(lottie)
{
    m_pixmap = iconPixmapFromFile(this, QStringLiteral(":/images/lottie.png"), QSize(256, 256));
}

bool LottieThumbnail::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), QFileInfo(m_lottie->filePath).fileName(),
                           this);
        return true;
    }
    return CompToolboxThumbnail::event(event);
}

void LottieThumbnail::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton)
        m_pressed = event->position().toPoint();
}

void LottieThumbnail::mouseReleaseEvent(QMouseEvent *)
{
    if (!m_active)
        emit activeLottieChanged(m_lottie);
}

void LottieThumbnail::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton)
        emit insertLottieIntoSkin(m_lottie);
}

void LottieThumbnail::mouseMoveEvent(QMouseEvent *event)
{
    if (!dragDistanceReached(event, m_pressed))
        return;
    auto *data = new QMimeData;
    data->setData(QLatin1String(SkinLibraryTexts::lottieFormat), m_lottie->filePath.toUtf8());
    // The animation's own picture, scaled to the drag size.
    QPixmap pixmap(100, 100);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(QRect(0, 0, 100, 100), m_pixmap);
    }
    ItemsThumbnailView::startDrag(this, data, pixmap, QPoint(0, 0));
}

void LottieThumbnail::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int W = width();
    const int H = height();
    const int m = m_margin;
    const int s = H - (2 * m + 15);
    if (s > 0)
        painter.drawPixmap(QRect(m + (W - 2 * m - s) / 2, m, s, s), m_pixmap);
    painter.setPen(palette().color(QPalette::WindowText));
    const QString name = painter.fontMetrics().elidedText(m_lottie->name, Qt::ElideRight, W - 2 * m);
    painter.drawText(QRect(m, H - 20, W - 2 * m, 20), Qt::AlignCenter, name);
}
