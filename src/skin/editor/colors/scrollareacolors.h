#pragma once
// The scrolling area that holds the rows of the "Change Colors" dialog.

#include <QScrollArea>
#include <QWidget>

// The scroll area around the rows: a press on its free space clears the
// selection unless Ctrl is held.
class ScrollAreaColors : public QScrollArea
{
    Q_OBJECT
public:
    explicit ScrollAreaColors(QWidget *parent = nullptr);

signals:
    void deselectColors();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
