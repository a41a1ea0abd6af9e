#pragma once
// Stand-in for the pane of the skin editor window that is built by its
// own view later: the property panel. It offers
// exactly the slots and signals the window wires, and keeps what it was
// asked so the window's wiring can be checked; none edits the skin.

#include "skinmodel2.h"

#include <QDialog>
#include <QImage>
#include <QScrollArea>
#include <QSharedPointer>
#include <QStringList>
#include <QWeakPointer>
#include <QWidget>

class FhSkinController;
class QLabel;

// The property panel: solo mode and the section steps are kept; the
// other requests are counted.
class SkinPropertiesStandIn : public QWidget
{
    Q_OBJECT
public:
    SkinPropertiesStandIn(QSharedPointer<FhSkinController> controller, QSharedPointer<SkinModel2> model,
                          QWidget *parent, QScrollArea *scrollArea);
    bool inSoloMode() const { return m_solo; }
    // "next" / "previous" per section step, "actions", "modifiers",
    // "skin", "refresh", "unlink", "text", in the order asked.
    QStringList requests;

signals:
    void signalToggleSoloMode(bool solo);

public slots:
    void setSoloMode(bool solo);
    void slotUpdateProperties();
    void slotSkinChanged();
    void slotShowActions();
    void slotShowModifiers();
    void slotShowPrevNextPane(bool next);
    void openTextEdit();
    void slotRefreshAssets();
    void slotRemoveAssetsLinks(QWidget *sender);
    void compToolboxGraphicPicked(QStringList files);

private:
    QWeakPointer<SkinModel2> m_model;
    QLabel *m_label = nullptr;
    bool m_solo = false;
};
