#pragma once
// The preview label of the components toolbox: the active component's
// picture fitted into the label. A picture file dropped on it or chosen from
// its menu is announced; the toolbox writes it into the package.

#include "skinlibraryitems.h"

#include <QImage>
#include <QLabel>

class PreviewWidget : public QLabel
{
    Q_OBJECT
public:
    explicit PreviewWidget(QWidget *parent = nullptr);
    void setWidget(SkinWidget *widget) { m_widget = widget; }
    SkinWidget *widget() const { return m_widget; }
    void setImage(const QImage &image) { m_image = image; }
    QImage image() const { return m_image; }
    void updatePixmap();

signals:
    void imageChanged(QString imageFile);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private slots:
    void showContextMenu(QPoint pos);
    void choosePicture();

private:
    bool editable() const { return m_widget && !m_widget->readOnly; }
    SkinWidget *m_widget = nullptr;
    QImage m_image;
};
