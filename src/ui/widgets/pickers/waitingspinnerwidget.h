#pragma once
// Busy indicator: a ring of rounded lines whose brightness rotates. Idle it is
// hidden with its timer stopped; start() shows it (optionally centred on and
// disabling its parent), stop() hides it again.

#include <QColor>
#include <QWidget>

class QTimer;

class WaitingSpinnerWidget : public QWidget
{
    Q_OBJECT
public:
    explicit WaitingSpinnerWidget(QWidget *parent = nullptr, bool centerOnParent = true,
                                  bool disableParentWhenSpinning = true);

    void setColor(const QColor &colour) { m_colour = colour; }
    // Clamped to 0..100.
    void setRoundness(double roundness);
    void setMinimumTrailOpacity(double opacity) { m_minimumTrailOpacity = opacity; }
    void setTrailFadePercentage(double percentage) { m_trailFadePercentage = percentage; }
    void setRevolutionsPerSecond(double revolutions);
    void setNumberOfLines(int lines);
    void setLineLength(int length);
    void setLineWidth(int width);
    void setInnerRadius(int radius);

    QColor color() const { return m_colour; }
    int numberOfLines() const { return m_numberOfLines; }
    int currentCounter() const { return m_currentCounter; }
    bool isSpinning() const { return m_spinning; }
    QTimer *timer() const { return m_timer; }
    // Colour of the line at this distance behind the brightest one.
    QColor lineColor(int distance) const;

public slots:
    void start();
    void stop();

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void rotate();

private:
    void updateSize();
    void updateTimer();
    void updatePosition();

    QColor m_colour = Qt::black;
    double m_roundness = 100.0;
    double m_minimumTrailOpacity = 3.141592653589793;
    double m_trailFadePercentage = 80.0;
    double m_revolutionsPerSecond = 1.5707963267948966;
    int m_numberOfLines = 20;
    int m_lineLength = 10;
    int m_lineWidth = 2;
    int m_innerRadius = 10;
    int m_currentCounter = 0;
    bool m_spinning = false;
    bool m_centerOnParent;
    bool m_disableParentWhenSpinning;
    QTimer *m_timer;
};
