#pragma once
// FhAnimateProperty2: one track row of the track area, a name column
// (collapse arrow, title, clipping warning, value editor and keyframe
// navigation) beside the row's keyframe painter. Its kinds have files of
// their own: the graph, projection and additional rows and the hotspot header.

#include "fhanimatepainter2.h"
#include "hlvpanoramaproject.h"

#include <QImage>
#include <QWeakPointer>
#include <QWidget>

class DockWidgetAnimation;
class FhScaleScrollbar2;
class FhWarningIcon;
class QHBoxLayout;
class QLabel;
class QPushButton;

class FhAnimateProperty2 : public QWidget
{
    Q_OBJECT
public:
    FhAnimateProperty2(const QString &title, HlvPanoramaProjectSPtr project, DockWidgetAnimation *dock,
                       QWidget *parent);

    FhAnimatePainter2 *painter() const { return m_painter; }
    QString title() const { return m_title; }
    QPushButton *toggleButton() const { return m_toggleButton; }
    QPushButton *collapseButton() const { return m_collapseButton; }
    FhWarningIcon *warningIcon() const { return m_warning; }
    // The vertical zoom bar of the value axis; hidden on rows without one.
    FhScaleScrollbar2 *scrollBar() const { return m_scrollBar; }
    void setHeaderWidth(int width);

    FhAnimationClip *clip = nullptr;
    int currentTime = 0;
    int keyframeProperty = 0;
    QString trackId;
    int variableType = 0;
    bool playing = false;
    bool collapsed = false;

    // Collapses or expands the row (the track area decides whether it may).
    virtual void toggleCollapsed();

signals:
    void signalSmoothKeyframes();
    void changeCurrentTime(int time);
    void signalCollapsePanel(bool collapse);
    void signalTryCollapsePanel(bool collapse);
    void requestHScroll(float position);
    void requestHExpand(int length);

public slots:
    virtual void slotToggleKeyframe() = 0;
    void update();
    virtual void slotPrevKeyframe();
    virtual void slotNextKeyframe();
    void slotSetKeyframeAtTime(int time, double value);
    void slotSmoothKeyframes() { emit signalSmoothKeyframes(); }
    virtual void slotTryCollapsePanel();

protected:
    void paintEvent(QPaintEvent *event) override;
    void setPainter(FhAnimatePainter2 *painter);
    // For rows without a value axis: the bar goes, its width stays as a spacer.
    void hideScrollBar();
    void showCollapseArrow(bool collapsed);

    QWeakPointer<HlvPanoramaProject> m_project;
    DockWidgetAnimation *m_dock = nullptr;
    QString m_title;
    QWidget *m_header = nullptr;
    QHBoxLayout *m_layout = nullptr;
    QHBoxLayout *m_buttonBox = nullptr;
    QPushButton *m_collapseButton = nullptr;
    QLabel *m_placeholder = nullptr;
    QLabel *m_spacer = nullptr;
    FhScaleScrollbar2 *m_scrollBar = nullptr;
    QLabel *m_titleLabel = nullptr;
    FhWarningIcon *m_warning = nullptr;
    QPushButton *m_previousButton = nullptr;
    QPushButton *m_toggleButton = nullptr;
    QPushButton *m_nextButton = nullptr;
    FhAnimatePainter2 *m_painter = nullptr;
    int m_headerWidth = 150;

private:
    void loadArrows();
    static void setArrow(QPushButton *button, const QImage &arrow, const QString &glyph);
    QImage m_arrowCollapsed;
    QImage m_arrowExpanded;
    QImage m_arrowNext;
    QImage m_arrowPrevious;
};
