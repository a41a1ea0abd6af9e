/*
 * Shows a pixmap at a fixed height and signals after every set.
 */
#include "imagelabel.h"

ImageLabel::ImageLabel(QWidget *parent)
    : QLabel(parent)
{
    setFixedHeight(24);
    setMinimumWidth(24);
}

void ImageLabel::setImage(const QPixmap &pixmap)
{
    setPixmap(pixmap);
    emit signalImageChanged();
}
