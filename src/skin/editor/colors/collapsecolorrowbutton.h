#pragma once
// The arrow of a row of the "Change Colors" dialog, which opens and closes the
// row's source lines.

#include <QLabel>
#include <QPixmap>
#include <QWidget>

class CollapseColorRowButton : public QLabel
{
    Q_OBJECT
public:
    explicit CollapseColorRowButton(QWidget *parent = nullptr);
    bool isOpen() const { return open; }

signals:
    void toggleOpen(bool open);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QPixmap closedPixmap;
    QPixmap openPixmap;
    bool open = false;
};
