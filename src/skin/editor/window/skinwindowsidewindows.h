#pragma once
// SkinWindowSideWindows: the skin editor window's side windows (colours,
// translations, the components toolbox, help, the main window) and the
// signals for the window's owner (output, new window, support package).

#include <QCoreApplication>

class SkinWindowHost;
struct SkinWindowViews;
struct SkinWindowSideState;

class SkinWindowSideWindows
{
    // The window's texts keep its translation context.
    Q_DECLARE_TR_FUNCTIONS(DialogSkin2)
public:
    SkinWindowSideWindows(SkinWindowHost &host, const SkinWindowViews &views, SkinWindowSideState &state)
        : m_host(host)
        , m_views(views)
        , m_state(state)
    {
    }

    void slotRefreshLinkedAssets();
    void slotSkinColors();
    void slotSkinTranslations();
    void slotTranslationsFolder();
    void initWidgets();
    void slotWidgetsToolbox(bool screenshots);
    void slotWidgetsToolbox();
    void widgetsToolboxPickGraphic(int type);
    void slotOpenOnlineHelp();
    void slotRaiseMainWindow();
    void slotEmitGenerateOutput();
    void slotEmitNewWindow();
    void slotEmitSignalSupportPackage();

private:
    SkinWindowHost &m_host;
    const SkinWindowViews &m_views;
    SkinWindowSideState &m_state;
};
