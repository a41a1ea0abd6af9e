/*
 * Declares the widget that gathers the rows, the clip header and the scroll area, and passes
 * values, times and clip requests between them and other code through signals and slots. The
 * playhead is stored as a percentage of the clip's length and turned into a time on demand, while
 * the current time is a whole number in a field of its own. Project and controller are held weakly
 * and the clip by plain pointer, so the widget keeps none of them alive.
 */
#pragma once
// FhAnimateProperties2: the track area of the Animation dock. Under the clip
// header it shows one row per keyframe track of the dock's current clip
// (pan, tilt, field of view, projection, then the clip's additional tracks)
// and hands the shared timeline state (current time, playhead, length,
// zoom) to every row and painter. It hosts the gestures that span rows:
// the rubber band, dragging the clip's end, keyframe jumps, the track menu,
// paste and smoothing. It re-emits the clip header's requests for the dock.

#include "fhanimationclip.h"
#include "fhenumtables.h"
#include "hlvpanoramaproject.h"
#include "resizescrollarea.h"

#include <QMap>
#include <QTimer>
#include <QWeakPointer>
#include <QWidget>

class DockWidgetAnimation;
class FhAnimateHotspotHeader;
class FhAnimateProperty2;
class FhAnimatePropertyGraph2;
class FhAnimatePropertyProjection2;
class FhPanoProjectController;
class FhPropertiesHeader2;
class QVBoxLayout;

class FhAnimateProperties2 : public QWidget
{
    Q_OBJECT
public:
    // The arguments are shared pointers but the matching fields are weak, so the caller must keep
    // strong references of its own for as long as the widget is to work with them.
    FhAnimateProperties2(QSharedPointer<FhPanoProjectController> controller, HlvPanoramaProjectSPtr project,
                         DockWidgetAnimation *dock);

    FhPropertiesHeader2 *header() const { return m_header; }
    ResizeScrollArea *scrollArea() const { return m_scrollArea; }
    FhAnimatePropertyGraph2 *panRow() const { return m_panRow; }
    FhAnimatePropertyGraph2 *tiltRow() const { return m_tiltRow; }
    FhAnimatePropertyGraph2 *fovRow() const { return m_fovRow; }
    FhAnimatePropertyProjection2 *projectionRow() const { return m_projectionRow; }
    // Returned by reference, so a caller sees later changes to the list. Code that may add or
    // remove rows while looping needs its own copy.
    const QList<FhAnimateProperty2 *> &rows() const { return m_rows; }
    const QList<FhAnimateProperty2 *> &additionalRows() const { return m_additionalRows; }
    const QMap<QString, FhAnimateHotspotHeader *> &hotspotHeaders() const { return m_hotspotHeaders; }
    FhAnimationClip *currentClip() const { return m_currentClip; }
    // Ticks while a clip's end is dragged past the area's edge.
    QTimer *durationTimer() { return &m_durationTimer; }
    int headerWidth() const { return m_headerWidth; }
    int currentTime() const { return m_currentTime; }
    int animLength() const { return m_animLength; }
    float dragPosition() const { return m_dragPosition; }
    bool isPlaying() const { return m_playing; }
    // The playhead's time: length × position / 100 (product in single precision).
    double playheadTime() const { return double(float(m_animLength) * m_dragPosition) / 100.0; }

    void setCurrentClip(FhAnimationClip *clip);
    void setCurrentTime(int time);
    void setDragTime(float time);
    void setHeaderWidth(int width);
    void setPlaying(bool playing);
    void fitGraphs();
    void updateAdditionalTracks();
    void showAdditionalTrackRows(bool show);
    void getCurrentValues(double &pan, double &tilt, double &fov);
    FhAnimatePropertyGraph2 *addGraphProperty(const QString &title);
    void removeTrackRow(FhAnimateProperty2 *row);

signals:
    void panChanged(double value);
    void tiltChanged(double value);
    void fovChanged(double value);
    void currentValuesChanged();
    void timelineMouseDown(double time);
    void createClip(QString clipTitle, AnimationType animType, bool flyIn, bool videoPano);
    void removeClip(QString clipTitle);
    void duplicateClip(QString clipTitle, QString newClipTitle);
    void changeCurrentClip(QString clipTitle);
    void toggleKeyframes();
    void magicKeyframes();
    void hotspotKeyframes(QString hotspotId);

public slots:
    void setPan(double value);
    void setTilt(double value);
    void setFov(double value);
    void setHotspotViewerValues(QString hotspotId, double pan, double tilt);
    bool getHotspotViewerValues(QString hotspotId, double &pan, double &tilt);
    void updateAdditionalTrackValues();
    void setAnimLength(int length);
    void slotSmoothKeyframes();
    void slotPasteKeyframe();
    void jumpToPrevKeyframe();
    void jumpToNextKeyframe();
    // Hides QWidget::update(), which is not virtual: a call through a QWidget pointer gets the
    // plain repaint, and the overloads taking a rectangle or region need the QWidget:: prefix
    // here.
    void update();

private slots:
    void showContextMenu(QPoint pos);
    void slotRequestChangeAnimLength(int length);
    void slotScrollPositionChanged(float pos);
    void slotScrollScaleChanged(float scale);
    void slotCurrentTimeChanged(int time);
    void slotSetDragMode(bool b);
    void slotDragPositionChanged(float pos);
    void slotEmitCurrentValuesChanged();
    // A row's collapse button emits signalTryCollapsePanel with the wanted state and leaves the
    // row as it is; folding happens in the row's toggleCollapsed().
    void slotTryCollapsePanel(bool collapse);
    void slotDragClipDuration();
    void slotTracksScrollAreaResized();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void addRow(FhAnimateProperty2 *row);
    void setupRowPainter(FhAnimateProperty2 *row, const QColor &colour);
    void applyViewState(FhAnimateProperty2 *row);
    bool gesturesBlocked() const;
    void spreadSelectionRect(bool visible, bool additive);
    bool hasKeyframeForJump(int t) const;

    DockWidgetAnimation *m_dock = nullptr;
    QWeakPointer<HlvPanoramaProject> m_project;
    QWeakPointer<FhPanoProjectController> m_controller;
    // Null until a clip is set. Unlike the weak pointers above, it does not turn null when the
    // clip is destroyed, so it has to be changed before that.
    FhAnimationClip *m_currentClip = nullptr;
    QVBoxLayout *m_mainLayout = nullptr;
    QVBoxLayout *m_trackLayout = nullptr;
    ResizeScrollArea *m_scrollArea = nullptr;
    QList<FhAnimateProperty2 *> m_rows;
    QList<FhAnimateProperty2 *> m_additionalRows;
    // QMap iterates in key order, so walking the headers gives neither insertion order nor the
    // order on screen.
    QMap<QString, FhAnimateHotspotHeader *> m_hotspotHeaders;
    FhPropertiesHeader2 *m_header = nullptr;
    FhAnimatePropertyGraph2 *m_panRow = nullptr;
    FhAnimatePropertyGraph2 *m_tiltRow = nullptr;
    FhAnimatePropertyGraph2 *m_fovRow = nullptr;
    FhAnimatePropertyProjection2 *m_projectionRow = nullptr;
    int m_headerWidth = 150;
    double m_scrollPosition = 0;
    double m_scale = 100;
    int m_currentTime = 0;
    int m_animLength = 100;
    // Percentage of m_animLength, not a time. With length 250 and position 33.5, playheadTime()
    // gives 250 × 33.5 / 100 = 83.75, a fraction the integer m_currentTime cannot hold. A length
    // of 0 gives time 0, as nothing is divided by the length.
    float m_dragPosition = 0;
    bool m_dragMode = false;
    bool m_playing = false;
    bool m_rubberBandActive = false;
    // Starts as (0, 0), which is also a real position, so the point alone cannot tell whether a
    // press has happened.
    QPoint m_pressPoint;
    QRect m_selectionRect;
    bool m_durationDragActive = false;
    int m_durationPressX = 0;
    int m_durationCurrentX = 0;
    double m_durationRemainder = 0;
    // A member by value that dies with the widget: the pointer from durationTimer() must not be
    // deleted or kept longer.
    QTimer m_durationTimer;
};
