#pragma once
// SkinWindowPreview: the live preview from the skin editor's side: one
// preview window at a time, its size entries and mobile mode.

#include <QCoreApplication>
#include <QString>

class DialogSkin2;
class QAction;

class SkinWindowPreview
{
    // The window's texts keep its translation context.
    Q_DECLARE_TR_FUNCTIONS(DialogSkin2)
public:
    explicit SkinWindowPreview(DialogSkin2 &window)
        : m_window(window)
    {
    }

    void slotLivePreview();
    void slotLivePreviewToggleIsMobile();
    static bool parsePreviewSize(const QString &text, int &width, int &height);
    void slotPreviewSizeSelected(QAction *action);

private:
    DialogSkin2 &m_window;
};
