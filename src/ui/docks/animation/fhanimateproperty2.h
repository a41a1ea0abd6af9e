#pragma once
// FhAnimateProperty2 and its kinds: one track row of the track area, a name
// column (collapse arrow, title, clipping warning, value editor and keyframe
// navigation) beside the row's keyframe painter. The graph row edits a
// value curve (pan, tilt, field of view, a hotspot's pan or tilt), the
// projection row the projection track, the additional row a skin variable
// or subtitle track; the hotspot header groups a hotspot's pan and tilt rows.

#include "fhanimategraphpainter2.h"
#include "fhanimateprojectionpainter2.h"
#include "hlvpanoramaproject.h"

#include <QImage>
#include <QWeakPointer>
#include <QWidget>

class DockWidgetAnimation;
class FhEnterSpinBox;
class FhPanoProjectController;
class FhScaleScrollbar2;
class FhWarningIcon;
class QComboBox;
class QDoubleSpinBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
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

class FhAnimatePropertyGraph2 : public FhAnimateProperty2
{
    Q_OBJECT
public:
    using FhAnimateProperty2::FhAnimateProperty2;

    void initGraph(const QString &trackId, int variableType);
    FhAnimateGraphPainter2 *graphPainter() const { return static_cast<FhAnimateGraphPainter2 *>(m_painter); }
    FhEnterSpinBox *spinBox() const { return m_spinBox; }
    void setMinValue(int value, int limit);
    void setMaxValue(int value, int limit);
    void setUnit(const QString &suffix);
    // Shows the value without signals; a hotspot row also previews it.
    void setValue(double value);
    double value() const;

    int defaultMin = -360;
    int defaultMax = 360;

signals:
    void valueChanged(double value);

public slots:
    void slotToggleKeyframe() override;
    void fitGraph(bool shrink);
    void slotValueChanged(double value);
    void slotValueConfirmed();
    // "Reset Scrollbar" and "Fit Graph" at a point of the zoom bar.
    void showScrollbarContextMenu(const QPoint &point);

private:
    void createModifyKeyframe();
    FhEnterSpinBox *m_spinBox = nullptr;
};

class FhAnimatePropertyProjection2 : public FhAnimateProperty2
{
    Q_OBJECT
public:
    FhAnimatePropertyProjection2(const QString &title, HlvPanoramaProjectSPtr project, DockWidgetAnimation *dock,
                                 QWidget *parent);
    FhAnimateProjectionPainter2 *projectionPainter() const
    {
        return static_cast<FhAnimateProjectionPainter2 *>(m_painter);
    }

public slots:
    void slotToggleKeyframe() override;
    void slotSetKeyframeAtTime(int time, double value, double transitionTime);
};

class FhAnimatePropertyAdditional : public FhAnimateProperty2
{
    Q_OBJECT
public:
    FhAnimatePropertyAdditional(const QString &title, HlvPanoramaProjectSPtr project, DockWidgetAnimation *dock,
                                const QString &trackId, int variableType, QWidget *parent);

    QDoubleSpinBox *numberEditor() const { return m_number; }
    QComboBox *booleanEditor() const { return m_boolean; }
    QLineEdit *lineEditor() const { return m_line; }
    // Shows the track's value at the current time in the editor.
    void showValue(const FhKeyframe *keyframe);

public slots:
    void slotToggleKeyframe() override;
    void slotSetKeyframeAtTime(int time, double value, QString valueString);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QDoubleSpinBox *m_number = nullptr;
    QComboBox *m_boolean = nullptr;
    QLineEdit *m_line = nullptr;
    QPlainTextEdit *m_text = nullptr;
};

class FhAnimateHotspotHeader : public FhAnimateProperty2
{
    Q_OBJECT
public:
    FhAnimateHotspotHeader(const QString &hotspotId, QSharedPointer<FhPanoProjectController> controller,
                           DockWidgetAnimation *dock, QWidget *parent);

    FhAnimatePropertyGraph2 *panRow = nullptr;
    FhAnimatePropertyGraph2 *tiltRow = nullptr;
    void toggleCollapsed() override;

signals:
    void hotspotKeyframes(QString hotspotId);

public slots:
    void slotToggleKeyframe() override;
    void slotPrevKeyframe() override;
    void slotNextKeyframe() override;

private:
    QWeakPointer<FhPanoProjectController> m_controller;
};
