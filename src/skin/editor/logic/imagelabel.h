#pragma once
// An image preview label of the skin property forms. A plain child of its form.

#include <QLabel>
#include <QWidget>

class ImageLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ImageLabel(QWidget *parent = nullptr);
    void setImage(const QPixmap &pixmap);

signals:
    void signalImageChanged();
};
