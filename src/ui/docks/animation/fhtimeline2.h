#pragma once
// FhTimeline2: the time ruler above the tracks. It labels the clip's time
// span, shows the playhead, lets the user click or drag it, and scrolls on
// its own while a drag leaves the ruler. Times are tenths of a second; when
// zoomed the ruler shows part of a wider content (scale and scroll position
// in percent, set by the clip header). 12 pixels of margin lie before time 0.

#include <QImage>
#include <QTimer>
#include <QWidget>

class FhTimeline2 : public QWidget
{
    Q_OBJECT
public:
    explicit FhTimeline2(QWidget *parent = nullptr);

    static QString formatTime(int time);

    void setLength(int length);
    int length() const { return m_length; }
    void setCurrentTime(int time);
    int currentTime() const { return m_currentTime; }
    void setPlayheadPercent(float percent);
    float playheadPercent() const { return m_playheadPercent; }
    void setScrollPosition(float position);
    float scrollPosition() const { return m_scrollPosition; }
    void setScale(float scale);
    float scale() const { return m_scale; }
    void setVideoDuration(double duration);
    void setPlaying(bool playing) { m_playing = playing; }
    bool isDragging() const { return m_dragging; }

    // Content width, the steps of the small ticks and of the labels, and the
    // mapping between times and widget x.
    int contentWidth() const;
    int minorStep() const;
    int labelStep() const;
    double xOfTime(double time) const;
    double timeAtX(double x) const;

signals:
    void currentTimeChanged(int time);
    void scrollPositionChanged(float position);
    void dragPositionChanged(float position);
    void signalSetDragMode(bool dragging);
    void mouseDown(double time);

public slots:
    void scrollLeft();
    void scrollRight();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // A clip of no length is drawn and handled as one of length 1.
    int safeLength() const { return m_length > 0 ? m_length : 1; }
    double pixelsPerUnit() const { return double(contentWidth()) / safeLength(); }
    double offset() const { return m_scrollPosition * contentWidth() / 100.0; }
    int playheadX() const;
    void updatePercent();

    int m_length = 100;
    int m_currentTime = 0;
    float m_playheadPercent = 0;
    double m_videoDuration = -1;
    float m_scrollPosition = 0;
    float m_scale = 100;
    QImage m_playheadImage;
    bool m_dragging = false;
    bool m_playing = false;
    float m_dragTime = 0;
    float m_autoScrollStep = 2.5f;
    QTimer m_scrollLeftTimer;
    QTimer m_scrollRightTimer;
};
