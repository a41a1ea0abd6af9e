#pragma once
// SkinWindowComponents: what the skin editor window inserts from drops and
// the components toolbox: skin components (with their id and variable
// clashes settled), markers made from tour nodes through the marker
// template, icons as buttons and Lottie animations; and components made
// from the selection or the whole skin.

#include "skinmodel2.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QString>
#include <QStringList>

class SkinWindowHost;
struct SkinWindowViews;

class SkinWindowComponents
{
    // The window's texts keep its translation context.
    Q_DECLARE_TR_FUNCTIONS(DialogSkin2)
public:
    SkinWindowComponents(SkinWindowHost &host, const SkinWindowViews &views)
        : m_host(host)
        , m_views(views)
    {
    }

    static QString newerComponentText();
    void slotAddDragDropWidget(SkinElementSPtr parent, QString widgetFile, int x, int y);
    void slotAddDragDropMarker(SkinElementSPtr, QString markerId, int x, int y);
    void slotAddDragDropIcon(SkinElementSPtr parent, QString iconFile, int x, int y);
    void slotAddDragDropLottie(SkinElementSPtr parent, QString lottieFile, int x, int y);
    static QByteArray componentXmlFromSelection(SkinModel2 &model, const QStringList &variableNames);
    static QByteArray componentXmlFromSkin(SkinModel2 &model);
    void offerComponent(const QByteArray &xml, const QImage &preview);
    void widgetFromSelection();
    void widgetFromSkin();

private:
    SkinWindowHost &m_host;
    const SkinWindowViews &m_views;
};
