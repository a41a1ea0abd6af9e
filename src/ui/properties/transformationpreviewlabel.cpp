/*
 * Keeps the chosen preview size in the settings and turns menu choices and resizes into signals. A
 * size choice goes through setPreviewSize, which stores it, and then signals the change; detaching
 * is just signalled, and the menu follows the public detached flag.
 */
#include "transformationpreviewlabel.h"

#include "fhsettings.h"

#include <QContextMenuEvent>
#include <QMenu>

TransformationPreviewLabel::TransformationPreviewLabel(QWidget *parent) : QLabel(parent)
{
    setPreviewSize(FhSettings::value(FhSettingKeys::remap::previewsize));
}

// Sends no signal itself, so a direct caller has to refresh the preview. The size is a minimum: a
// layout may still make the label larger.
void TransformationPreviewLabel::setPreviewSize(int size)
{
    FhSettings::setValue(FhSettingKeys::remap::previewsize, size);
    m_previewSize = size;
    setMinimumSize(size, size);
}

void TransformationPreviewLabel::emitMinSize()
{
    setPreviewSize(SmallSize);
    emit signalSizeChanged();
}

void TransformationPreviewLabel::emitMedSize()
{
    setPreviewSize(MediumSize);
    emit signalSizeChanged();
}

void TransformationPreviewLabel::emitMaxSize()
{
    setPreviewSize(LargeSize);
    emit signalSizeChanged();
}

void TransformationPreviewLabel::emitDetach()
{
    emit signalDetach();
}

void TransformationPreviewLabel::setStayOnTop()
{
    // The QPointer turns null by itself when the window is destroyed.
    if (!window)
        return;
    m_stayOnTop = !m_stayOnTop;
    window->hide();
    // Qt applies a changed window flag by hiding the window, so it has to be shown again
    // afterwards.
    window->setWindowFlag(Qt::WindowStaysOnTopHint, m_stayOnTop);
    window->show();
}

void TransformationPreviewLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    emit signalSizeChanged();
}

void TransformationPreviewLabel::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    if (!detached) {
        const struct {
            const char *text;
            int size;
            void (TransformationPreviewLabel::*slot)();
        } sizes[] = {{QT_TR_NOOP("Small"), SmallSize, &TransformationPreviewLabel::emitMinSize},
                     {QT_TR_NOOP("Medium"), MediumSize, &TransformationPreviewLabel::emitMedSize},
                     {QT_TR_NOOP("Large"), LargeSize, &TransformationPreviewLabel::emitMaxSize}};
        for (const auto &s : sizes) {
            QAction *a = menu.addAction(tr(s.text));
            a->setCheckable(true);
            // A stored size other than 150, 300 or 450 leaves the three entries unticked.
            a->setChecked(m_previewSize == s.size);
            connect(a, &QAction::triggered, this, s.slot);
        }
    }
    QAction *detach = menu.addAction(detached ? tr("Attach") : tr("Detach"));
    connect(detach, &QAction::triggered, this, &TransformationPreviewLabel::emitDetach);
    if (detached) {
        QAction *top = menu.addAction(tr("Stay on top"));
        top->setCheckable(true);
        top->setChecked(m_stayOnTop);
        connect(top, &QAction::triggered, this, &TransformationPreviewLabel::setStayOnTop);
    }
    menu.exec(event->globalPos());
}
