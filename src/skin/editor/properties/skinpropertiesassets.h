#pragma once
// Linked pictures, drawings and animations of the property panel: bringing
// the stored copies up to date with their files, revealing a file, and
// removing links while keeping the copies. The sections hand it their
// refresh buttons, one per linked slot.

#include "skinmodel2.h"

#include <QObject>
#include <QPoint>
#include <QWeakPointer>

class FhSkinController;
class QPushButton;
class QWidget;

class SkinPropertiesAssets : public QObject
{
    Q_OBJECT
public:
    // The slots: the picture of the normal, over and pressed state, the
    // same of a drawing, and an animation.
    static constexpr int SlotCount = 7;

    SkinPropertiesAssets(QWeakPointer<FhSkinController> controller, QWeakPointer<SkinModel2> model, QObject *parent);

    void setButton(int slot, QPushButton *button) { m_buttons[slot] = button; }
    // Shows the buttons of the slots the whole selection has.
    void fillButtons(const QList<SkinElementSPtr> &elements);
    // Reloads the slot of the button, or every picture and drawing, of the
    // selection or of the whole skin.
    void refresh(const QObject *button);
    // Forgets the links of the button's slot, or of every slot.
    void removeLinks(QWidget *button);
    void showMenu(QPushButton *button, QPoint pos, QWidget *menuParent);

private:
    // The linked-asset slot a refresh button stands for, or -1.
    int slotOf(const QObject *button) const;

    QWeakPointer<FhSkinController> m_controller;
    QWeakPointer<SkinModel2> m_model;
    QPushButton *m_buttons[SlotCount] = {};
};
