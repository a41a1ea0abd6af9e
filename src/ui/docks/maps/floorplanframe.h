#pragma once
// FloorplanFrame: the plain widget the Tour Map dock lays out. It holds the
// embedded web map page under the canvas and gives both its whole rectangle.

#include <QWidget>

class FloorplanFrame : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
