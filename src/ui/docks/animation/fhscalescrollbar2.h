#pragma once
// FhScaleScrollbar2: a scroll bar whose handle can also be resized at either
// end, so one control both zooms and scrolls. Scale is the visible part of the
// content in percent (100: all of it), position the first visible percent.
// Horizontal (orientation 1) for the time axis, vertical for value axes.

#include <QImage>
#include <QPoint>
#include <QWidget>

class FhScaleScrollbar2 : public QWidget
{
    Q_OBJECT
public:
    FhScaleScrollbar2(int orientation, QWidget *parent = nullptr);

    float scale() const { return m_scale; }
    float minScale() const { return m_minScale; }
    float position() const { return m_position; }
    float current() const { return m_current; }
    bool showCurrent() const { return m_showCurrent; }
    void setShowCurrent(bool show);

signals:
    void scaleChanged(float scale);
    void positionChanged(float position);

public slots:
    void setScale(float scale);
    void setMinScale(float scale);
    void setPosition(float position);
    void setCurrent(float current);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool horizontal() const { return m_orientation == 1; }
    int along(const QPoint &p) const { return horizontal() ? p.x() : p.y(); }
    // Length of the track: the bar's length less the two 12-pixel caps.
    int trackLength() const;
    int handleStart() const;
    int handleEnd() const;
    int capLength() const;

    int m_orientation = 1;
    float m_scale = 100;
    float m_minScale = 10;
    float m_position = 0;
    float m_current = 0;
    bool m_showCurrent = false;
    float m_startPosition = 0;
    float m_startScale = 0;
    QPoint m_pressPoint;
    bool m_resizingStart = false;
    bool m_moving = false;
    bool m_resizingEnd = false;
    QImage m_capStart;
    QImage m_capEnd;
};
