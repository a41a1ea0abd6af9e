#pragma once
// Stand-ins for the panes of the skin editor window that are built by
// their own views later: the property panel and the components toolbox. Each offers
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

// The components toolbox: opens empty; counts library loads.
class ComponentsToolboxStub : public QDialog
{
    Q_OBJECT
public:
    enum PickGraphicType { PickIcon = 0, PickIconSvg = 1, PickLottie = 2 };
    ComponentsToolboxStub(QWidget *parent, QSharedPointer<QObject> project, QSharedPointer<SkinModel2> model);

    void reloadLibrary() { ++libraryLoads; }
    void setActiveCategories(const QStringList &categories) { activeCategories = categories; }
    void startGraphicPicking(int type) { pickingType = type; }
    // Where the "Create Component" dialog takes over: the component's
    // document and picture are kept.
    void offerComponent(const QByteArray &xml, const QImage &preview)
    {
        offeredXml = xml;
        offeredPreview = preview;
        ++offers;
    }

    int libraryLoads = 0;
    int offers = 0;
    QByteArray offeredXml;
    QImage offeredPreview;
    int pickingType = -1;
    QStringList activeCategories;

signals:
    void signalInsertWidgetIntoSkin(SkinElementSPtr parent, QString file, int x, int y);
    void signalInsertIconIntoSkin(SkinElementSPtr parent, QString file, int x, int y);
    void signalInsertLottieIntoSkin(SkinElementSPtr parent, QString file, int x, int y);
    void signalGraphicPicked(QStringList files);
};
