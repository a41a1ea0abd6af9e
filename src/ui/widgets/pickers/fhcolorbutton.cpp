/*
 * Shows a colour as an icon and runs a modal dialog on a click to choose another. The signal is
 * connected to clicked before the dialog, so signalClicked comes before the dialog opens, and also
 * when the dialog is disabled. setColor emits nothing; signalColorChanged comes only from an
 * accepted dialog.
 */
#include "fhcolorbutton.h"

#include <QColorDialog>
#include <QImage>
#include <QPainter>
#include <QPolygon>

FhColorButton::FhColorButton()
{
    connect(this, &QToolButton::clicked, this, &FhColorButton::emitSignalClicked);
    connect(this, &QToolButton::clicked, this, &FhColorButton::changeColorDialog);
}

QImage FhColorButton::swatchImage(const QColor &colour, bool undefined)
{
    QImage image(19, 19, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (undefined || !colour.isValid())
        return image;
    QPainter painter(&image);
    if (colour.alpha() == 0) {
        painter.fillRect(0, 0, 9, 9, Qt::white);
        painter.fillRect(9, 9, 9, 9, Qt::white);
        painter.fillRect(9, 0, 9, 9, Qt::lightGray);
        painter.fillRect(0, 9, 9, 9, Qt::lightGray);
        return image;
    }
    // Source mode replaces pixels instead of blending them. The lower-right triangle therefore
    // keeps the colour's own alpha, while the upper-left half shows the same colour opaque for
    // comparison.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(image.rect(), Qt::white);
    QColor opaque = colour;
    opaque.setAlpha(255);
    painter.fillRect(QRect(2, 2, 15, 15), opaque);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(QPolygon({QPoint(17, 2), QPoint(17, 17), QPoint(2, 17)}));
    return image;
}

void FhColorButton::setColor(const QColor &colour, bool undefined)
{
    m_colour = colour;
    undefinedColor = undefined;
    setIcon(QIcon(QPixmap::fromImage(swatchImage(colour, undefined))));
    update();
}

void FhColorButton::emitSignalClicked()
{
    emit signalClicked();
}

void FhColorButton::changeColorDialog()
{
    if (!dialogEnabled)
        return;
    auto *dialog = new QColorDialog(this);
    dialog->setOption(QColorDialog::DontUseNativeDialog, true);
    dialog->setOption(QColorDialog::ShowAlphaChannel, alphaEnabled);
    dialog->setCurrentColor(m_colour);
    if (dialog->exec() == QDialog::Accepted) {
        const QColor chosen = dialog->currentColor();
        const QColor next = alphaEnabled ? QColor::fromRgba(chosen.rgba()) : chosen;
        // The default second argument also ends the undefined state once a colour is chosen.
        setColor(next);
        emit signalColorChanged(next);
    }
    delete dialog;
}
