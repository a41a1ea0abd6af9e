#pragma once
// SkinWindowPreview: the live preview from the skin editor's side: one
// preview window at a time, its size entries and mobile mode.

#include <QCoreApplication>
#include <QPointer>
#include <QString>

class SkinWindowHost;
struct SkinWindowViews;
struct SkinWindowCommands;
struct SkinWindowFileState;
class QAction;
class SkinPreview;

class SkinWindowPreview
{
    // The window's texts keep its translation context.
    Q_DECLARE_TR_FUNCTIONS(DialogSkin2)
public:
    // `livePreview`: the window's preview, made here on first use.
    SkinWindowPreview(SkinWindowHost &host, const SkinWindowViews &views, const SkinWindowCommands &commands,
                      const SkinWindowFileState &fileState, QPointer<SkinPreview> &livePreview)
        : m_host(host)
        , m_views(views)
        , m_commands(commands)
        , m_fileState(fileState)
        , m_livePreview(livePreview)
    {
    }

    void slotLivePreview();
    void slotLivePreviewToggleIsMobile();
    static bool parsePreviewSize(const QString &text, int &width, int &height);
    void slotPreviewSizeSelected(QAction *action);

private:
    SkinWindowHost &m_host;
    const SkinWindowViews &m_views;
    const SkinWindowCommands &m_commands;
    const SkinWindowFileState &m_fileState;
    QPointer<SkinPreview> &m_livePreview;
};
