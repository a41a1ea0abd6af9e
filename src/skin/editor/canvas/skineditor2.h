#pragma once
// The skin editor's canvas: draws the skin of one document at a zoom, with
// the area outside the skin, grid, margins, guides, the selection, active,
// highlight and guide marks, and an editing picture of every element kind.
// It never writes the document: edits go through the controller, the
// window sets the view fields (zoom, extent, preview state, snapping).
// Its parts are classes of their own: the gestures (SkinCanvasGestures),
// the drops (SkinCanvasDropTarget) and the element pictures
// (SkinElementPainter); picking, snapping and the resize handles stay here.
// A part reads the canvas's public face and asks the rest through
// SkinCanvasSeam, which the canvas implements privately.
//
// Ownership: the canvas keeps the document and the controller weakly (the
// window owns both); every paint and size update locks the document first
// and does nothing once it is gone. GUI thread only.

#include "skincanvasdroptarget.h"
#include "skincanvasgestures.h"
#include "skincanvasseams.h"
#include "skineditortools.h"
#include "skinelementpainter.h"
#include "skinmodel2.h"

#include <QMap>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QSharedPointer>
#include <QWeakPointer>
#include <QWidget>

class FhSkinController;
class QPainter;
class QMenu;
class SkinElementAbstractRectangle;

class SkinEditor2 : public QWidget, public SkinEditorTools, private SkinCanvasSeam
{
    Q_OBJECT

    // What guide snapping found; declared first, for the read-only names below.
    QMap<SkinElementSPtr, int> m_guideHits;
    bool m_hCentreGuide = false;
    bool m_vCentreGuide = false;

public:
    SkinEditor2(QSharedPointer<FhSkinController> controller, QSharedPointer<SkinModel2> document, QWidget *window);
    ~SkinEditor2() override;

    // Where the skin's origin lies in unzoomed canvas pixels: the content
    // bounds' top-left corner comes to (0, 0) while a container is opened or
    // off-canvas elements are shown.
    QPoint canvasOffset() const;
    // Widget pixels to skin pixels of the whole canvas.
    QPoint mapToSkin(const QPoint &widgetPoint) const;
    // The widget's fixed size for the extent at the zoom.
    void applyCanvasSize();

    // One element and its subtree, each skin position moved by `offset`.
    // `showSelection` false leaves out the selection outline; `markerCopy`
    // marks an element drawn at a marker's point.
    void paintElement(QPainter &painter, const SkinElementSPtr &element, bool showSelection, const QPoint &offset,
                      bool markerCopy);
    // The whole skin on white (outside the skin cut off), or the selection
    // with a 20-pixel transparent margin; null when there is nothing.
    QImage renderToImage(bool selectionOnly);

    // "mm:ss:mmm" of a timer's interval.
    static QString timerLabel(int milliseconds);
    // The outside colour shown around the skin area for a background colour.
    static QColor outsideColor(const QColor &background);
    static QString placeholderPicture(const SkinElement &element)
    {
        return SkinElementPainter::placeholderPicture(element);
    }

    // The topmost pickable element under a skin point (null for none or
    // the start element itself); `passThrough` looks beneath permeable ones.
    SkinElementSPtr elementAt(int x, int y, bool passThrough) const;
    // Grid and guide snapping of a skin point; `toggle` (Ctrl) inverts the
    // switch. Guide snapping rewrites guideHits and the centre marks.
    QPoint snapPointToGrid(const QPoint &point, bool toggle) const;
    QPoint snapPointToGuides(const QPoint &point, bool toggle);
    // The resize handle of the active element under a skin point, -1 for none.
    int handleAt(const QPoint &point) const;
    // The canvas context menu, built from the window's actions; null when
    // nothing is selected. The caller owns it.
    QMenu *buildContextMenu();

    // ---- view fields (set by the window) ---------------------------------
    int canvasWidth = 640;
    int canvasHeight = 480;
    double zoomFactor = 1.0;
    int gridSize = 1;
    int previewState = 0;
    bool snapToGrid = false;
    bool snapToGuides = false;
    ElementTool currentTool = ToolSelect;

    // ---- what guide snapping found, which painting shows (read-only) -----
    const QMap<SkinElementSPtr, int> &guideHits = m_guideHits;
    const bool &hCentreGuide = m_hCentreGuide;
    const bool &vCentreGuide = m_vCentreGuide;

    // Whether the element shows resize handles when it is the active one.
    bool resizable(const SkinElementSPtr &element) const;
    // The canvas background colour the settings choose.
    QColor backgroundColor() const;

signals:
    void signalResetTool();
    void signalSelectionChanged();
    void signalAddDragDropMarker(SkinElementSPtr parent, QString node, int x, int y);
    void signalAddDragDropWidget(SkinElementSPtr parent, QString file, int x, int y);
    void signalAddDragDropIcon(SkinElementSPtr parent, QString file, int x, int y);
    void signalAddDragDropLottie(SkinElementSPtr parent, QString file, int x, int y);
    void signalLoadDroppedFile(QString fileName);
    void signalRequestMoveCanvas(int dx, int dy);
    void signalEditSkinElementText();
    // Tab: the element tree takes the focus (the window connects it).
    void signalFocusTree();

public slots:
    // The extent from the document (content bounds or skin size), the
    // widget size and the grid.
    void slotUpdateEditor();
    // The canvas context menu of the selection (none when it is empty).
    void showContextMenu(const QPoint &position);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    // Tab and Shift+Tab move the focus without the scroll area following.
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    // Drops (SkinCanvasDropTarget).
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // The selection while the canvas paints.
    QSet<const SkinElement *> m_paintSelected;
    // The background colour while the canvas paints (invalid otherwise):
    // every container drawn asks for it, and the setting is read from disk.
    QColor m_paintBackground;

    // SkinCanvasSeam, for the parts.
    SkinModel2SPtr document() const override { return m_document.toStrongRef(); }
    QSharedPointer<FhSkinController> controller() const override { return m_controller.toStrongRef(); }
    void makeActive(const SkinElementSPtr &element) override;
    // Guides win over the grid; the grid is not applied on top of a guide snap.
    QPoint snapBoth(const QPoint &point, bool toggle) override;
    void clearCentreGuides() override;
    void clearGuideHits() override;

    void paintMargins(QPainter &painter, const SkinModel2 &document, const QPoint &offset);
    void paintCanvasFrame(QPainter &painter, const QRect &skinArea);
    void paintGuides(QPainter &painter, const SkinModel2 &document, const QPoint &offset);
    void paintGrid(QPainter &painter, const QPoint &offset);
    QRect skinArea(const SkinModel2 &document, const QPoint &offset) const;

    QWeakPointer<FhSkinController> m_controller;
    QWeakPointer<SkinModel2> m_document;
    QWidget *m_window = nullptr;
    SkinCanvasGestures m_gestures{*this, *this};
    SkinCanvasDropTarget m_drops{*this, *this};
    SkinElementPainter m_elements{*this, *this};
};
