#pragma once
// ResizeScrollArea: the track area's scroll area, which says when it is
// resized so the track rows can follow its width.

#include <QScrollArea>

class ResizeScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    using QScrollArea::QScrollArea;
signals:
    void signalResize();

protected:
    void resizeEvent(QResizeEvent *event) override;
};
