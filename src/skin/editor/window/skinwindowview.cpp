/*
 * Carries out the view commands of the skin editor: zoom, canvas size, preview state, snapping,
 * background and the side panes. The zoom commands only move the zoom box; its change signal leads
 * through the host to slotZoomChanged, which rescales the canvas and places the scroll bars. The
 * other canvas commands copy action states or numbers into the canvas, the model or the settings,
 * and most then ask for a repaint. The pane commands depend on the floating flags in the shared
 * panes struct, which the two detach methods flip and store.
 */
#include "skinwindowview.h"

#include "editorscrollarea.h"
#include "fhsettings.h"
#include "fhskineditorwindow.h"
#include "floatingdialog.h"
#include "skineditor2.h"
#include "skinmodel2.h"
#include "skinproperties.h"
#include "skintree.h"
#include "skinwindowseams.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>

// Moves one entry along the zoom box and stops at the last, so the box stays the one place that
// holds the zoom step.
void SkinWindowView::slotZoomIn()
{
    if (m_toolBarWidgets.zoomCombo->currentIndex() < m_toolBarWidgets.zoomCombo->count() - 1)
        m_toolBarWidgets.zoomCombo->setCurrentIndex(m_toolBarWidgets.zoomCombo->currentIndex() + 1);
}

void SkinWindowView::slotZoomOut()
{
    if (m_toolBarWidgets.zoomCombo->currentIndex() > 0)
        m_toolBarWidgets.zoomCombo->setCurrentIndex(m_toolBarWidgets.zoomCombo->currentIndex() - 1);
}

// The exact comparison works because 1.0 is stored as the item data itself, not calculated.
void SkinWindowView::slotZoom100()
{
    for (int i = 0; i < m_toolBarWidgets.zoomCombo->count(); ++i) {
        if (m_toolBarWidgets.zoomCombo->itemData(i).toDouble() == 1.0)
            m_toolBarWidgets.zoomCombo->setCurrentIndex(i);
    }
}

// Picks the largest step at which both sides of the skin fit the scroll area, or the first step if
// none does. A 600 by 400 skin in a 1000 by 700 area gets 1.5, as 900 by 600 fits but 2.0 would
// need a width of 1200. Needs a skinModel.
void SkinWindowView::slotZoomFit()
{
    double chosen = m_toolBarWidgets.zoomCombo->itemData(0).toDouble();
    for (int i = 1; i < m_toolBarWidgets.zoomCombo->count(); ++i) {
        const double factor = m_toolBarWidgets.zoomCombo->itemData(i).toDouble();
        if (m_views.skinModel->width * factor <= m_views.canvasScrollArea->width()
            && m_views.skinModel->height * factor <= m_views.canvasScrollArea->height())
            chosen = factor;
    }
    for (int i = 0; i < m_toolBarWidgets.zoomCombo->count(); ++i) {
        if (m_toolBarWidgets.zoomCombo->itemData(i).toDouble() == chosen)
            m_toolBarWidgets.zoomCombo->setCurrentIndex(i);
    }
}

void SkinWindowView::slotZoomChanged(int index)
{
    // An index of -1, as from an emptied box, has no data and gives 0. Stopping here also keeps
    // zero out of the divisions by zoomFactor below.
    const double factor = m_toolBarWidgets.zoomCombo->itemData(index).toDouble();
    if (factor <= 0)
        return;
    const double old = m_views.canvas->zoomFactor;
    QScrollBar *hBar = m_views.canvasScrollArea->horizontalScrollBar();
    QScrollBar *vBar = m_views.canvasScrollArea->verticalScrollBar();
    const QSize viewport = m_views.canvasScrollArea->viewport()->size();
    // The visible part in unzoomed canvas units: a scroll value of 300 at an old factor of 1.5
    // becomes 200.
    QRect area(int(hBar->value() / old), int(vBar->value() / old), int(viewport.width() / old),
               int(viewport.height() / old));
    const SkinElementSPtr active = m_views.skinModel ? m_views.skinModel->activeElement() : SkinElementSPtr();
    const QPoint o = m_views.canvas->canvasOffset();
    bool inView = false;
    if (active) {
        // A viewport larger than the canvas would count empty space as visible, so the area is cut
        // to the canvas. Taking off the offset then brings it into the coordinates of the
        // elements.
        area.setWidth(qMin(area.width(), m_views.canvas->canvasWidth));
        area.setHeight(qMin(area.height(), m_views.canvas->canvasHeight));
        area.translate(-o);
        const QPoint topLeft(int(active->pixelX()), int(active->pixelY()));
        const QPoint bottomRight(int(active->pixelX() + active->pixelWidth()),
                                 int(active->pixelY() + active->pixelHeight()));
        inView = area.contains(topLeft) || area.contains(bottomRight);
    }
    // Read before applyCanvasSize, which can change the bars' ranges. Without an element in view
    // the old proportion is kept: 300 of 600 becomes 600 of 1200. A maximum of 0 has no
    // proportion, so the bar goes to its minimum.
    const int hValue = hBar->value(), hMax = hBar->maximum();
    const int vValue = vBar->value(), vMax = vBar->maximum();
    m_views.canvas->zoomFactor = factor;
    m_views.canvas->applyCanvasSize();
    m_views.canvas->update();
    if (inView) {
        // An element that was in view is kept in view, with a margin of 200 pixels. At x = 100,
        // offset 20 and factor 2, the target is 240. `active` is set here, since inView can become
        // true only with one.
        m_views.canvasScrollArea->ensureVisible(int((active->pixelX() + float(o.x())) * factor),
                                        int((active->pixelY() + float(o.y())) * factor), 200, 200);
    } else {
        // The view keeps its relative position.
        hBar->setValue(hMax > 0 ? int(float(hValue) / float(hMax) * float(hBar->maximum())) : hBar->minimum());
        vBar->setValue(vMax > 0 ? int(float(vValue) / float(vMax) * float(vBar->maximum())) : vBar->minimum());
    }
}

// Takes unzoomed sizes and keeps them in the canvas, while the widget gets the zoomed size cut to
// whole pixels: 333 at 1.5 gives 499. The model's own size is left alone.
void SkinWindowView::setCanvasSize(int width, int height)
{
    m_views.canvas->canvasWidth = width;
    m_views.canvas->setFixedWidth(int(width * m_views.canvas->zoomFactor));
    m_views.canvas->update();
    m_views.canvas->canvasHeight = height;
    m_views.canvas->setFixedHeight(int(height * m_views.canvas->zoomFactor));
    m_views.canvas->update();
}

// The three state slots share this pattern and differ in the number they store: 0 normal, 1 mouse
// over, 2 selected.
void SkinWindowView::slotStateNormal()
{
    m_views.canvas->previewState = 0;
    m_views.canvas->update();
}

void SkinWindowView::slotStateMouseOver()
{
    m_views.canvas->previewState = 1;
    m_views.canvas->update();
}

void SkinWindowView::slotStateSelected()
{
    m_views.canvas->previewState = 2;
    m_views.canvas->update();
}

void SkinWindowView::slotSnapping()
{
    m_views.canvas->snapToGrid = m_commands.snapGridAct->isChecked();
    m_views.canvas->snapToGuides = m_commands.snapGuidesAct->isChecked();
}

// The model's flag is set in either case, but the canvas is resized only while no container is
// opened. Needs a skinModel.
void SkinWindowView::slotShowOffCanvasElements()
{
    const bool on = m_commands.offCanvasAct->isChecked();
    m_views.skinModel->showOffCanvas = on;
    if (!m_views.skinModel->containerOpened) {
        if (on) {
            // The bounds can start left of or above the skin, hence the difference: from -50 to
            // 370 the canvas is 420 wide.
            m_views.canvas->canvasWidth
                = int(m_views.skinModel->contentBounds.right - m_views.skinModel->contentBounds.left);
            m_views.canvas->canvasHeight
                = int(m_views.skinModel->contentBounds.bottom - m_views.skinModel->contentBounds.top);
        } else {
            m_views.canvas->canvasWidth = m_views.skinModel->width;
            m_views.canvas->canvasHeight = m_views.skinModel->height;
        }
        m_views.canvas->applyCanvasSize();
    }
    m_views.canvas->update();
}

void SkinWindowView::slotToggleSoloMode(bool v)
{
    // Brings the check mark in line with `v` without telling the action's listeners. Putting back
    // the earlier blocked state, not plain false, respects a caller that had already blocked it.
    const bool blocked = m_commands.propertiesSoloAct->blockSignals(true);
    m_commands.propertiesSoloAct->setChecked(v);
    m_commands.propertiesSoloAct->blockSignals(blocked);
}

void SkinWindowView::slotCanvasBgColor(const QObject *from)
{
    const FhSettingKey<QString> &key = FhSettingKeys::skineditor::canvasbgcolor;
    if (from == m_commands.bgWhiteAct) {
        FhSettings::setValue(key, QStringLiteral("white"));
    } else if (from == m_commands.bgBlackAct) {
        FhSettings::setValue(key, QStringLiteral("black"));
    } else if (from == m_commands.bgGrayAct) {
        FhSettings::setValue(key, QStringLiteral("gray"));
    } else if (from == m_commands.bgCustomAct) {
        const QColor start(FhSettings::value(key));
        const QColor chosen = QColorDialog::getColor(start, &m_host.editorWindow(), tr("Canvas Background Color"));
        // A cancelled dialog returns an invalid colour, and the stored one then stays.
        if (chosen.isValid())
            FhSettings::setValue(key, chosen.name(QColor::HexRgb));
    }
    m_views.canvas->update();
}

void SkinWindowView::slotMaximizeCanvas(const QObject *from)
{
    // A floating pane is left as it is by both toggles; only docked panes are hidden or shown.
    const bool propertiesDocked = !m_panes.propertiesFloating;
    const bool treeDocked = !m_panes.treeFloating;
    if (from == m_commands.togglePropertiesAct) {
        if (propertiesDocked)
            m_views.propertiesPane->setVisible(!m_views.propertiesPane->isVisible());
        if (m_views.propertiesPane->isVisible())
            m_views.treePane->setVisible(true);
        return;
    }
    if (propertiesDocked)
        m_views.propertiesPane->setVisible(!m_views.propertiesPane->isVisible());
    if (treeDocked)
        m_views.treePane->setVisible(!m_views.treePane->isVisible());
}

// Switches between docked and floating, for the action and for closing the window alike: closing
// emits finished, which comes back here through the host. hide() does not emit finished, so
// docking does not start a second round.
void SkinWindowView::slotDetachTree()
{
    if (m_panes.treeFloating) {
        FhSettings::setValue(FhSettingKeys::skineditor::treewindow, m_panes.treeWindow->saveGeometry());
        m_commands.detachTreeAct->setText(tr("Detach Tree View"));
        m_panes.treeWindow->hide();
        // Index 0 returns the tree to the front of the splitter; the properties pane is added at
        // the end instead.
        m_views.splitter->insertWidget(0, m_views.treePane);
    } else {
        if (!m_panes.treeWindow) {
            m_panes.treeWindow = new FloatingDialog(&m_host.editorWindow(), 0);
            new QVBoxLayout(m_panes.treeWindow);
            m_panes.treeWindow->setAcceptDrops(true);
            m_panes.treeWindow->setWindowTitle(tr("Tree View"));
            QObject::connect(m_panes.treeWindow, &QDialog::finished, &m_host.editorWindow(),
                             [host = &m_host] { host->slotDetachTree(); });
        }
        m_commands.detachTreeAct->setText(tr("Reattach Tree View"));
        if (FhSettings::contains(FhSettingKeys::skineditor::treewindow))
            m_panes.treeWindow->restoreGeometry(FhSettings::value(FhSettingKeys::skineditor::treewindow));
        else
            m_panes.treeWindow->resize(m_views.treePane->size());
        m_panes.treeWindow->layout()->addWidget(m_views.treePane);
        // The pane may have been hidden by slotMaximizeCanvas, and its window would then open
        // empty.
        m_views.treePane->show();
        m_panes.treeWindow->show();
    }
    m_panes.treeFloating = !m_panes.treeFloating;
    FhSettings::setValue(FhSettingKeys::skineditor::treefloating, m_panes.treeFloating);
    // Comes last because the tab order compares the windows the panes are in, which have just
    // changed.
    applyTabOrder();
}

void SkinWindowView::slotDetachProperties()
{
    if (m_panes.propertiesFloating) {
        FhSettings::setValue(FhSettingKeys::skineditor::propertieswindow, m_panes.propertiesWindow->saveGeometry());
        m_commands.detachPropertiesAct->setText(tr("Detach Properties View"));
        m_panes.propertiesWindow->hide();
        m_views.splitter->addWidget(m_views.propertiesPane);
    } else {
        if (!m_panes.propertiesWindow) {
            m_panes.propertiesWindow = new FloatingDialog(&m_host.editorWindow(), 1);
            new QVBoxLayout(m_panes.propertiesWindow);
            m_panes.propertiesWindow->setWindowTitle(tr("Properties View"));
            QObject::connect(m_panes.propertiesWindow, &QDialog::finished, &m_host.editorWindow(),
                             [host = &m_host] { host->slotDetachProperties(); });
        }
        m_commands.detachPropertiesAct->setText(tr("Reattach Properties View"));
        if (FhSettings::contains(FhSettingKeys::skineditor::propertieswindow))
            m_panes.propertiesWindow->restoreGeometry(
                FhSettings::value(FhSettingKeys::skineditor::propertieswindow));
        else
            m_panes.propertiesWindow->resize(m_views.propertiesPane->size());
        m_panes.propertiesWindow->layout()->addWidget(m_views.propertiesPane);
        m_views.propertiesPane->show();
        m_panes.propertiesWindow->show();
    }
    m_panes.propertiesFloating = !m_panes.propertiesFloating;
    FhSettings::setValue(FhSettingKeys::skineditor::propertiesfloating, m_panes.propertiesFloating);
    applyTabOrder();
}

void SkinWindowView::applyTabOrder()
{
    // Canvas, tree, then the properties, wherever the panes were created
    // (the tree first): Tab from the canvas is the step to the elements'
    // list, and Shift+Tab walks back the same way. A floating pane keeps
    // its own window's order.
    QWidget *propertiesView
        = m_views.properties->parentWidget() ? m_views.properties->parentWidget()->parentWidget() : nullptr;
    const QList<QWidget *> chain{m_views.canvas, m_views.tree, propertiesView};
    QWidget *previous = nullptr;
    for (QWidget *next : chain) {
        if (!next)
            continue;
        // A tab order can link widgets of one window only. With the properties floating, just the
        // step from canvas to tree is set.
        if (previous && previous->window() == next->window())
            QWidget::setTabOrder(previous, next);
        previous = next;
    }
}
