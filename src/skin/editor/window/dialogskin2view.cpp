// How the canvas shows the skin: zoom, canvas size, preview state,
// snapping, off-canvas elements, background colour, hidden and detached panes.

#include "dialogskin2.h"

#include "editorscrollarea.h"
#include "fhsettings.h"
#include "floatingdialog.h"
#include "skineditor2.h"
#include "skinproperties.h"
#include "skintree.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>

// Only moves the combo box; its index signal then runs slotZoomChanged(), which does the zooming.
// At the last step nothing happens.
void DialogSkin2::slotZoomIn()
{
    if (zoomCombo->currentIndex() < zoomCombo->count() - 1)
        zoomCombo->setCurrentIndex(zoomCombo->currentIndex() + 1);
}

void DialogSkin2::slotZoomOut()
{
    if (zoomCombo->currentIndex() > 0)
        zoomCombo->setCurrentIndex(zoomCombo->currentIndex() - 1);
}

// Looks for the factor, not a fixed index, so it still works if steps are added. The exact
// comparison holds because 1.0 is stored as it is.
void DialogSkin2::slotZoom100()
{
    for (int i = 0; i < zoomCombo->count(); ++i) {
        if (zoomCombo->itemData(i).toDouble() == 1.0)
            zoomCombo->setCurrentIndex(i);
    }
}

// Picks the largest step at which the whole skin fits. A 1000 x 600 skin in a 1600 x 1000 area
// fits at 150% (1500 x 900) but not at 200%, so 150% is chosen. If nothing fits, the first step is
// used anyway.
void DialogSkin2::slotZoomFit()
{
    double chosen = zoomCombo->itemData(0).toDouble();
    for (int i = 1; i < zoomCombo->count(); ++i) {
        const double factor = zoomCombo->itemData(i).toDouble();
        if (skinModel->width * factor <= canvasScrollArea->width()
            && skinModel->height * factor <= canvasScrollArea->height())
            chosen = factor;
    }
    for (int i = 0; i < zoomCombo->count(); ++i) {
        if (zoomCombo->itemData(i).toDouble() == chosen)
            zoomCombo->setCurrentIndex(i);
    }
}

// If the active element was in view before the change, it is scrolled into view again; otherwise
// the scroll bars keep their relative position.
void DialogSkin2::slotZoomChanged(int index)
{
    // An index of -1 has no item data and gives 0, which the next test turns away; it also keeps
    // zero out of the later divisions by the old zoom.
    const double factor = zoomCombo->itemData(index).toDouble();
    if (factor <= 0)
        return;
    const double old = canvas->zoomFactor;
    QScrollBar *hBar = canvasScrollArea->horizontalScrollBar();
    QScrollBar *vBar = canvasScrollArea->verticalScrollBar();
    const QSize viewport = canvasScrollArea->viewport()->size();
    // The visible part of the canvas in unscaled units: a scroll value of 300 at 150% is 200.
    QRect area(int(hBar->value() / old), int(vBar->value() / old), int(viewport.width() / old),
               int(viewport.height() / old));
    const SkinElementSPtr active = skinModel ? skinModel->activeElement() : SkinElementSPtr();
    const QPoint o = canvas->canvasOffset();
    bool inView = false;
    if (active) {
        area.setWidth(qMin(area.width(), canvas->canvasWidth));
        area.setHeight(qMin(area.height(), canvas->canvasHeight));
        // Moves the area from canvas to element coordinates. With an offset of 50, a left edge of
        // 200 becomes 150.
        area.translate(-o);
        const QPoint topLeft(int(active->canvasLeft()), int(active->canvasTop()));
        const QPoint bottomRight(int(active->canvasLeft() + active->pixelWidth()),
                                 int(active->canvasTop() + active->pixelHeight()));
        // Only two opposite corners are tested, so an element that reaches beyond the view at both
        // counts as out of view.
        inView = area.contains(topLeft) || area.contains(bottomRight);
    }
    // Saved before applyCanvasSize(), since resizing the canvas can change both the range and the
    // value of the scroll bars.
    const int hValue = hBar->value(), hMax = hBar->maximum();
    const int vValue = vBar->value(), vMax = vBar->maximum();
    canvas->zoomFactor = factor;
    canvas->applyCanvasSize();
    canvas->update();
    if (inView) {
        // Adds the offset back, scales by the new factor and asks for 200 pixels of room around
        // the element's top left corner.
        canvasScrollArea->ensureVisible(int((active->canvasLeft() + float(o.x())) * factor),
                                        int((active->canvasTop() + float(o.y())) * factor), 200, 200);
    } else {
        // The view keeps its relative position.
        hBar->setValue(hMax > 0 ? int(float(hValue) / float(hMax) * float(hBar->maximum())) : hBar->minimum());
        // A value of 300 out of 600 becomes 500 when the new maximum is 1000. A maximum of 0 means
        // nothing could be scrolled; testing for it avoids dividing by zero.
        vBar->setValue(vMax > 0 ? int(float(vValue) / float(vMax) * float(vBar->maximum())) : vBar->minimum());
    }
}

// Width and height are unscaled; the widget gets the zoomed size. 800 x 600 at 150% makes it 1200
// x 900.
void DialogSkin2::setCanvasSize(int width, int height)
{
    canvas->canvasWidth = width;
    canvas->setFixedWidth(int(width * canvas->zoomFactor));
    canvas->update();
    canvas->canvasHeight = height;
    canvas->setFixedHeight(int(height * canvas->zoomFactor));
    canvas->update();
}

// The preview state is 0 for normal, 1 for mouse over and 2 for selected. It is set on the canvas
// only; the skin is not changed.
void DialogSkin2::slotStateNormal()
{
    canvas->previewState = 0;
    canvas->update();
}

void DialogSkin2::slotStateMouseOver()
{
    canvas->previewState = 1;
    canvas->update();
}

void DialogSkin2::slotStateSelected()
{
    canvas->previewState = 2;
    canvas->update();
}

// Copies both check marks instead of flipping a flag, so either action can lead here and repeated
// calls do no harm.
void DialogSkin2::slotSnapping()
{
    canvas->snapToGrid = snapGridAct->isChecked();
    canvas->snapToGuides = snapGuidesAct->isChecked();
}

void DialogSkin2::slotShowOffCanvasElements()
{
    const bool on = offCanvasAct->isChecked();
    skinModel->showOffCanvas = on;
    // With a container open only the flag is stored, and the canvas keeps its size. Otherwise the
    // canvas takes the extent of the content: bounds from -100 to 900 make it 1000 wide.
    if (!skinModel->containerOpened) {
        if (on) {
            canvas->canvasWidth = int(skinModel->contentBounds.right - skinModel->contentBounds.left);
            canvas->canvasHeight = int(skinModel->contentBounds.bottom - skinModel->contentBounds.top);
        } else {
            canvas->canvasWidth = skinModel->width;
            canvas->canvasHeight = skinModel->height;
        }
        canvas->applyCanvasSize();
    }
    canvas->update();
}

// Sets the check mark without the action's signals, so its own slots do not run. The earlier
// blocking state is put back, rather than false, in case a caller had already blocked them.
void DialogSkin2::slotToggleSoloMode(bool v)
{
    const bool blocked = propertiesSoloAct->blockSignals(true);
    propertiesSoloAct->setChecked(v);
    propertiesSoloAct->blockSignals(blocked);
}

void DialogSkin2::slotCanvasBgColor()
{
    const FhSettingKey<QString> &key = FhSettingKeys::skineditor::canvasbgcolor;
    QObject *from = sender();
    if (from == bgWhiteAct) {
        FhSettings::setValue(key, QStringLiteral("white"));
    } else if (from == bgBlackAct) {
        FhSettings::setValue(key, QStringLiteral("black"));
    } else if (from == bgGrayAct) {
        FhSettings::setValue(key, QStringLiteral("gray"));
    } else if (from == bgCustomAct) {
        const QColor start(FhSettings::value(key));
        const QColor chosen = QColorDialog::getColor(start, this, tr("Canvas Background Color"));
        // Cancelling the colour dialog gives an invalid colour, and the stored one stays.
        if (chosen.isValid())
            FhSettings::setValue(key, chosen.name(QColor::HexRgb));
    }
    canvas->update();
}

// Floating panes are left alone; only docked ones are shown or hidden.
void DialogSkin2::slotMaximizeCanvas()
{
    const bool propertiesDocked = !propertiesFloating;
    const bool treeDocked = !treeFloating;
    if (sender() == togglePropertiesAct) {
        if (propertiesDocked)
            propertiesPane->setVisible(!propertiesPane->isVisible());
        // Whenever the properties are visible after the toggle, the tree is shown as well.
        if (propertiesPane->isVisible())
            treePane->setVisible(true);
        return;
    }
    // Each pane flips on its own, so if only one of two docked panes is visible, they change
    // places.
    if (propertiesDocked)
        propertiesPane->setVisible(!propertiesPane->isVisible());
    if (treeDocked)
        treePane->setVisible(!treePane->isVisible());
}

// Serves both directions, depending on treeFloating. It is also connected to the window's
// finished(), so closing the floating window docks the tree again.
void DialogSkin2::slotDetachTree()
{
    if (treeFloating) {
        FhSettings::setValue(FhSettingKeys::skineditor::treewindow, treeWindow->saveGeometry());
        detachTreeAct->setText(tr("Detach Tree View"));
        // hide() does not emit finished(), so this does not call the slot a second time.
        treeWindow->hide();
        // Index 0 puts the tree back as the first pane; inserting it also takes it out of the
        // floating window.
        splitter->insertWidget(0, treePane);
    } else {
        if (!treeWindow) {
            treeWindow = new FloatingDialog(this, 0);
            new QVBoxLayout(treeWindow);
            treeWindow->setAcceptDrops(true);
            treeWindow->setWindowTitle(tr("Tree View"));
            connect(treeWindow, &QDialog::finished, this, &DialogSkin2::slotDetachTree);
        }
        detachTreeAct->setText(tr("Reattach Tree View"));
        if (FhSettings::contains(FhSettingKeys::skineditor::treewindow))
            treeWindow->restoreGeometry(FhSettings::value(FhSettingKeys::skineditor::treewindow));
        else
            treeWindow->resize(treePane->size());
        treeWindow->layout()->addWidget(treePane);
        // slotMaximizeCanvas() may have hidden the pane while it was docked, and the window would
        // then open empty.
        treePane->show();
        treeWindow->show();
    }
    treeFloating = !treeFloating;
    FhSettings::setValue(FhSettingKeys::skineditor::treefloating, treeFloating);
    // The pane has moved to another window, so the Tab chain has to be set up again.
    applyTabOrder();
}

// The counterpart of slotDetachTree(), except that the pane returns to the end of the splitter.
void DialogSkin2::slotDetachProperties()
{
    if (propertiesFloating) {
        FhSettings::setValue(FhSettingKeys::skineditor::propertieswindow, propertiesWindow->saveGeometry());
        detachPropertiesAct->setText(tr("Detach Properties View"));
        propertiesWindow->hide();
        splitter->addWidget(propertiesPane);
    } else {
        if (!propertiesWindow) {
            propertiesWindow = new FloatingDialog(this, 1);
            new QVBoxLayout(propertiesWindow);
            propertiesWindow->setWindowTitle(tr("Properties View"));
            connect(propertiesWindow, &QDialog::finished, this, &DialogSkin2::slotDetachProperties);
        }
        detachPropertiesAct->setText(tr("Reattach Properties View"));
        if (FhSettings::contains(FhSettingKeys::skineditor::propertieswindow))
            propertiesWindow->restoreGeometry(
                FhSettings::value(FhSettingKeys::skineditor::propertieswindow));
        else
            propertiesWindow->resize(propertiesPane->size());
        propertiesWindow->layout()->addWidget(propertiesPane);
        propertiesPane->show();
        propertiesWindow->show();
    }
    propertiesFloating = !propertiesFloating;
    FhSettings::setValue(FhSettingKeys::skineditor::propertiesfloating, propertiesFloating);
    applyTabOrder();
}

void DialogSkin2::applyTabOrder()
{
    // Canvas, tree, then the properties, wherever the panes were created
    // (the tree first): Tab from the canvas is the step to the elements'
    // list, and Shift+Tab walks back the same way. A floating pane keeps
    // its own window's order.
    QWidget *propertiesView = properties->parentWidget() ? properties->parentWidget()->parentWidget() : nullptr;
    const QList<QWidget *> chain{canvas, tree, propertiesView};
    QWidget *previous = nullptr;
    for (QWidget *next : chain) {
        if (!next)
            continue;
        // Qt can only chain widgets of the same window. With the tree floating, neither of its
        // neighbours is linked to it.
        if (previous && previous->window() == next->window())
            QWidget::setTabOrder(previous, next);
        previous = next;
    }
}
