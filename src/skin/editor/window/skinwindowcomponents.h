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

class DialogSkin2;

class SkinWindowComponents
{
    // The window's texts keep its translation context.
    Q_DECLARE_TR_FUNCTIONS(DialogSkin2)
public:
    explicit SkinWindowComponents(DialogSkin2 &window)
        : m_window(window)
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
    DialogSkin2 &m_window;
};
