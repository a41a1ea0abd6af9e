#include "skinwindowview.h"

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

void SkinWindowView::slotZoomIn()
{
    if (m_window.zoomCombo->currentIndex() < m_window.zoomCombo->count() - 1)
        m_window.zoomCombo->setCurrentIndex(m_window.zoomCombo->currentIndex() + 1);
}

void SkinWindowView::slotZoomOut()
{
    if (m_window.zoomCombo->currentIndex() > 0)
        m_window.zoomCombo->setCurrentIndex(m_window.zoomCombo->currentIndex() - 1);
}

void SkinWindowView::slotZoom100()
{
    for (int i = 0; i < m_window.zoomCombo->count(); ++i) {
        if (m_window.zoomCombo->itemData(i).toDouble() == 1.0)
            m_window.zoomCombo->setCurrentIndex(i);
    }
}

void SkinWindowView::slotZoomFit()
{
    double chosen = m_window.zoomCombo->itemData(0).toDouble();
    for (int i = 1; i < m_window.zoomCombo->count(); ++i) {
        const double factor = m_window.zoomCombo->itemData(i).toDouble();
        if (m_window.skinModel->width * factor <= m_window.canvasScrollArea->width()
            && m_window.skinModel->height * factor <= m_window.canvasScrollArea->height())
            chosen = factor;
    }
    for (int i = 0; i < m_window.zoomCombo->count(); ++i) {
        if (m_window.zoomCombo->itemData(i).toDouble() == chosen)
            m_window.zoomCombo->setCurrentIndex(i);
    }
}

void SkinWindowView::slotZoomChanged(int index)
{
    const double factor = m_window.zoomCombo->itemData(index).toDouble();
    if (factor <= 0)
        return;
    const double old = m_window.canvas->zoomFactor;
    QScrollBar *hBar = m_window.canvasScrollArea->horizontalScrollBar();
    QScrollBar *vBar = m_window.canvasScrollArea->verticalScrollBar();
    const QSize viewport = m_window.canvasScrollArea->viewport()->size();
    QRect area(int(hBar->value() / old), int(vBar->value() / old), int(viewport.width() / old),
               int(viewport.height() / old));
    const SkinElementSPtr active = m_window.skinModel ? m_window.skinModel->activeElement() : SkinElementSPtr();
    const QPoint o = m_window.canvas->canvasOffset();
    bool inView = false;
    if (active) {
        area.setWidth(qMin(area.width(), m_window.canvas->canvasWidth));
        area.setHeight(qMin(area.height(), m_window.canvas->canvasHeight));
        area.translate(-o);
        const QPoint topLeft(int(active->pixelX()), int(active->pixelY()));
        const QPoint bottomRight(int(active->pixelX() + active->pixelWidth()),
                                 int(active->pixelY() + active->pixelHeight()));
        inView = area.contains(topLeft) || area.contains(bottomRight);
    }
    const int hValue = hBar->value(), hMax = hBar->maximum();
    const int vValue = vBar->value(), vMax = vBar->maximum();
    m_window.canvas->zoomFactor = factor;
    m_window.canvas->applyCanvasSize();
    m_window.canvas->update();
    if (inView) {
        m_window.canvasScrollArea->ensureVisible(int((active->pixelX() + float(o.x())) * factor),
                                        int((active->pixelY() + float(o.y())) * factor), 200, 200);
    } else {
        // The view keeps its relative position.
        hBar->setValue(hMax > 0 ? int(float(hValue) / float(hMax) * float(hBar->maximum())) : hBar->minimum());
        vBar->setValue(vMax > 0 ? int(float(vValue) / float(vMax) * float(vBar->maximum())) : vBar->minimum());
    }
}

void SkinWindowView::setCanvasSize(int width, int height)
{
    m_window.canvas->canvasWidth = width;
    m_window.canvas->setFixedWidth(int(width * m_window.canvas->zoomFactor));
    m_window.canvas->update();
    m_window.canvas->canvasHeight = height;
    m_window.canvas->setFixedHeight(int(height * m_window.canvas->zoomFactor));
    m_window.canvas->update();
}

void SkinWindowView::slotStateNormal()
{
    m_window.canvas->previewState = 0;
    m_window.canvas->update();
}

void SkinWindowView::slotStateMouseOver()
{
    m_window.canvas->previewState = 1;
    m_window.canvas->update();
}

void SkinWindowView::slotStateSelected()
{
    m_window.canvas->previewState = 2;
    m_window.canvas->update();
}

void SkinWindowView::slotSnapping()
{
    m_window.canvas->snapToGrid = m_window.snapGridAct->isChecked();
    m_window.canvas->snapToGuides = m_window.snapGuidesAct->isChecked();
}

void SkinWindowView::slotShowOffCanvasElements()
{
    const bool on = m_window.offCanvasAct->isChecked();
    m_window.skinModel->showOffCanvas = on;
    if (!m_window.skinModel->containerOpened) {
        if (on) {
            m_window.canvas->canvasWidth
                = int(m_window.skinModel->contentBounds.right - m_window.skinModel->contentBounds.left);
            m_window.canvas->canvasHeight
                = int(m_window.skinModel->contentBounds.bottom - m_window.skinModel->contentBounds.top);
        } else {
            m_window.canvas->canvasWidth = m_window.skinModel->width;
            m_window.canvas->canvasHeight = m_window.skinModel->height;
        }
        m_window.canvas->applyCanvasSize();
    }
    m_window.canvas->update();
}

void SkinWindowView::slotToggleSoloMode(bool v)
{
    const bool blocked = m_window.propertiesSoloAct->blockSignals(true);
    m_window.propertiesSoloAct->setChecked(v);
    m_window.propertiesSoloAct->blockSignals(blocked);
}

void SkinWindowView::slotCanvasBgColor(const QObject *from)
{
    const FhSettingKey<QString> &key = FhSettingKeys::skineditor::canvasbgcolor;
    if (from == m_window.bgWhiteAct) {
        FhSettings::setValue(key, QStringLiteral("white"));
    } else if (from == m_window.bgBlackAct) {
        FhSettings::setValue(key, QStringLiteral("black"));
    } else if (from == m_window.bgGrayAct) {
        FhSettings::setValue(key, QStringLiteral("gray"));
    } else if (from == m_window.bgCustomAct) {
        const QColor start(FhSettings::value(key));
        const QColor chosen = QColorDialog::getColor(start, &m_window, tr("Canvas Background Color"));
        if (chosen.isValid())
            FhSettings::setValue(key, chosen.name(QColor::HexRgb));
    }
    m_window.canvas->update();
}

void SkinWindowView::slotMaximizeCanvas(const QObject *from)
{
    const bool propertiesDocked = !m_panes.propertiesFloating;
    const bool treeDocked = !m_panes.treeFloating;
    if (from == m_window.togglePropertiesAct) {
        if (propertiesDocked)
            m_window.propertiesPane->setVisible(!m_window.propertiesPane->isVisible());
        if (m_window.propertiesPane->isVisible())
            m_window.treePane->setVisible(true);
        return;
    }
    if (propertiesDocked)
        m_window.propertiesPane->setVisible(!m_window.propertiesPane->isVisible());
    if (treeDocked)
        m_window.treePane->setVisible(!m_window.treePane->isVisible());
}

void SkinWindowView::slotDetachTree()
{
    if (m_panes.treeFloating) {
        FhSettings::setValue(FhSettingKeys::skineditor::treewindow, m_panes.treeWindow->saveGeometry());
        m_window.detachTreeAct->setText(tr("Detach Tree View"));
        m_panes.treeWindow->hide();
        m_window.splitter->insertWidget(0, m_window.treePane);
    } else {
        if (!m_panes.treeWindow) {
            m_panes.treeWindow = new FloatingDialog(&m_window, 0);
            new QVBoxLayout(m_panes.treeWindow);
            m_panes.treeWindow->setAcceptDrops(true);
            m_panes.treeWindow->setWindowTitle(tr("Tree View"));
            QObject::connect(m_panes.treeWindow, &QDialog::finished, &m_window, &DialogSkin2::slotDetachTree);
        }
        m_window.detachTreeAct->setText(tr("Reattach Tree View"));
        if (FhSettings::contains(FhSettingKeys::skineditor::treewindow))
            m_panes.treeWindow->restoreGeometry(FhSettings::value(FhSettingKeys::skineditor::treewindow));
        else
            m_panes.treeWindow->resize(m_window.treePane->size());
        m_panes.treeWindow->layout()->addWidget(m_window.treePane);
        m_window.treePane->show();
        m_panes.treeWindow->show();
    }
    m_panes.treeFloating = !m_panes.treeFloating;
    FhSettings::setValue(FhSettingKeys::skineditor::treefloating, m_panes.treeFloating);
    applyTabOrder();
}

void SkinWindowView::slotDetachProperties()
{
    if (m_panes.propertiesFloating) {
        FhSettings::setValue(FhSettingKeys::skineditor::propertieswindow, m_panes.propertiesWindow->saveGeometry());
        m_window.detachPropertiesAct->setText(tr("Detach Properties View"));
        m_panes.propertiesWindow->hide();
        m_window.splitter->addWidget(m_window.propertiesPane);
    } else {
        if (!m_panes.propertiesWindow) {
            m_panes.propertiesWindow = new FloatingDialog(&m_window, 1);
            new QVBoxLayout(m_panes.propertiesWindow);
            m_panes.propertiesWindow->setWindowTitle(tr("Properties View"));
            QObject::connect(m_panes.propertiesWindow, &QDialog::finished, &m_window,
                             &DialogSkin2::slotDetachProperties);
        }
        m_window.detachPropertiesAct->setText(tr("Reattach Properties View"));
        if (FhSettings::contains(FhSettingKeys::skineditor::propertieswindow))
            m_panes.propertiesWindow->restoreGeometry(
                FhSettings::value(FhSettingKeys::skineditor::propertieswindow));
        else
            m_panes.propertiesWindow->resize(m_window.propertiesPane->size());
        m_panes.propertiesWindow->layout()->addWidget(m_window.propertiesPane);
        m_window.propertiesPane->show();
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
        = m_window.properties->parentWidget() ? m_window.properties->parentWidget()->parentWidget() : nullptr;
    const QList<QWidget *> chain{m_window.canvas, m_window.tree, propertiesView};
    QWidget *previous = nullptr;
    for (QWidget *next : chain) {
        if (!next)
            continue;
        if (previous && previous->window() == next->window())
            QWidget::setTabOrder(previous, next);
        previous = next;
    }
}
