#pragma once
// The element tree of the skin editor: one hand-painted row per element of
// the displayed root (the opened container, else the skin's root), the
// front-most child first. Clicks toggle the editor flags (shown, locked,
// expanded) and the selection directly; reordering and renaming go through
// the controller, one undo step each.
//
// Holds the document and the controller weakly; GUI thread only.

#include "skinmodel2.h"

#include <QPixmap>
#include <QPointer>
#include <QScrollArea>
#include <QSet>
#include <QWeakPointer>
#include <QWidget>


class FhSkinController;
class QLineEdit;
class QMenu;
class QTimer;

class SkinTree : public QWidget
{
    Q_OBJECT
public:
    SkinTree(QSharedPointer<FhSkinController> controller, QSharedPointer<SkinModel2> document, QWidget *window);

    // Drop positions relative to the target row.
    enum DropPosition { DropBefore = 0, DropInto = 1, DropAfter = 2, DropEnd = 3 };

    bool inCompactMode() const { return m_compact; }
    bool compactMode() const { return m_compact; }
    int rowHeight() const { return m_rowHeight; }
    int iconSize() const { return m_iconSize; }
    int contentHeight() const { return m_contentHeight; }
    // The scroll area's viewport became `size`: the rows take its width,
    // and autoscroll and painting know how much of the tree shows.
    void fitToViewport(const QSize &size);
    // The lower-case suffix of a dropped file's path.
    static QString lowerSuffix(const QString &path);

    // The element whose row holds y, or null.
    SkinElementSPtr elementAt(int y) const;
    // Middle of the element's row, -1 when it has none.
    int rowCenterY(const SkinElementSPtr &element) const;
    // Every element whose row meets the span between a and b, in row order.
    void collectRowsBetween(QList<SkinElementSPtr> &list, const QPoint &a, const QPoint &b) const;
    // The ids of the rows as listed, two blanks per level below the top.
    QStringList rows() const;
    // The displayed rows, top to bottom.
    QList<SkinElementSPtr> visibleRows() const;
    // Row of the Sounds section under y: 0 the header, k the k-th sound;
    // -1 above the section.
    int soundIndexAt(int y) const;
    // Middle of a sound's row, -1 when it is not listed.
    int soundCenterY(const SkinSound *sound) const;
    bool soundsExpanded() const { return m_soundsExpanded; }
    SkinSound *shownSound() const { return m_shownSound; }

    static QPixmap elementTypeIcon(const SkinElement &element, int edge);
    // Where a row's expand triangle, type icon and id start, by depth.
    static int triangleX(int depth) { return 20 * depth + 7; }
    static int iconX(int depth) { return 20 * depth + 22; }
    int textX(int depth) const { return iconX(depth) + m_iconSize + 4; }
    // The paste entry the clipboard offers ("Paste Element", "Paste
    // Actions", ...), as SkinClipboard::offer() judges it; empty for none;
    // `elementsOnly` accepts only elements.
    static QString pasteText(bool elementsOnly);
    // The element menu for a tree point (the row under it selected first);
    // null where no element row is. The caller owns it.
    QMenu *buildContextMenu(const QPoint &position);
    static QString positionText(const SkinElement &element);

    // Interaction state (read by painting and the tests).
    SkinElementSPtr dropTarget;
    int dropPosition = DropBefore;
    bool dragging = false;

signals:
    void signalSelectionChanged();
    void signalDeselect();
    void signalScrollToYPos(int y);
    void signalAddDragDropWidget(SkinElementSPtr parent, QString file, int x, int y);
    void signalAddDragDropIcon(SkinElementSPtr parent, QString file, int x, int y);
    void signalAddDragDropLottie(SkinElementSPtr parent, QString file, int x, int y);

public slots:
    void slotUpdateTree();
    void slotDeselectSounds();
    void setCompactMode(bool compact);
    void setScrollPosition(int position);
    void revealElement(SkinElementSPtr element);
    void showContextMenu(const QPoint &position);

private slots:
    void slotIdEdited();
    void slotElementColorSelected(const QString &color);
    void slotScrollTimer();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool event(QEvent *event) override;
    // Drops; moves use the default handling.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    SkinElementSPtr displayedRoot(const SkinModel2 &document) const;
    void collectRows(const SkinElementSPtr &element, QList<SkinElementSPtr> &rows, bool isRoot) const;
    void paintElementRow(QPainter &painter, const SkinModel2 &document, const SkinElementSPtr &element, int &y,
                         int depth, bool ancestorsShown, bool ancestorLocked);
    void moveActiveElement(bool down);
    void paintSounds(QPainter &painter, const SkinModel2 &document, int y);
    int elementRowsHeight(const SkinModel2 &document) const;
    void maybeDragSound(SkinModel2 &document, QMouseEvent *event);
    void dropSelection(SkinModel2 &document);
    void stateChanged(SkinModel2 &document);

    QWeakPointer<FhSkinController> m_controller;
    QWeakPointer<SkinModel2> m_document;
    QWidget *m_window = nullptr;
    int m_rowHeight = 36;
    int m_iconSize = 30;
    bool m_compact = false;
    bool m_soundsExpanded = true;
    SkinSound *m_shownSound = nullptr;
    QColor m_lineColor;
    QPixmap m_eye, m_eyeClosed, m_lock, m_eyeHalf, m_eyeClosedHalf, m_lockHalf, m_triangle, m_triangleDown,
        m_warning;
    int m_contentHeight = 0;
    int m_contentWidth = 0;
    int m_endZoneTop = -100;
    int m_scrollPosition = 0;
    int m_visibleHeight = 0;
    QTimer *m_scrollTimer = nullptr;
    bool m_scrollDown = false;
    SkinElementSPtr m_firstPainted, m_lastPainted;
    // The rows being repainted and the selection, while painting.
    int m_paintTop = 0;
    int m_paintBottom = 0;
    QSet<SkinElement *> m_paintSelected;
    QPoint m_pressPosition;
    SkinElementSPtr m_pressedElement;
    QPoint m_rangeAnchor;
    bool m_doubleClickGuard = false;
    bool m_skipNextAutoscroll = false;
    bool m_rearranging = false;
    QLineEdit *m_editor = nullptr;
    SkinElementSPtr m_editedElement;
};
