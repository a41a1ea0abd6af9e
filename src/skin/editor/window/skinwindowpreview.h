#pragma once
// SkinWindowPreview: the live preview from the skin editor's side: one
// preview window at a time, its size entries and mobile mode.

#include <QCoreApplication>
#include <QPointer>
#include <QString>

class DialogSkin2;
class QAction;
class SkinPreview;

class SkinWindowPreview
{
    // The window's texts keep its translation context.
    Q_DECLARE_TR_FUNCTIONS(DialogSkin2)
public:
    // `livePreview`: the window's preview, made here on first use.
    SkinWindowPreview(DialogSkin2 &window, QPointer<SkinPreview> &livePreview)
        : m_window(window)
        , m_livePreview(livePreview)
    {
    }

    void slotLivePreview();
    void slotLivePreviewToggleIsMobile();
    static bool parsePreviewSize(const QString &text, int &width, int &height);
    void slotPreviewSizeSelected(QAction *action);

private:
    DialogSkin2 &m_window;
    QPointer<SkinPreview> &m_livePreview;
};
