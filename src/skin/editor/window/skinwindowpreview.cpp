#include "skinwindowpreview.h"

#include "dialogskin2.h"

#include "hlvpanoramaproject.h"
#include "skinpreview.h"

#include <QAction>
#include <QFileInfo>
#include <QRegularExpression>

void SkinWindowPreview::slotLivePreview()
{
    if (!m_livePreview) {
        m_livePreview
            = new SkinPreview(QFileInfo(m_window.currentFile).fileName(), m_window.skinModel,
                              m_window.previewAsMobileAction->isChecked(), m_window.project(), &m_window);
        QObject::connect(m_livePreview, &QDialog::finished, &m_window, &QWidget::raise);
    }
    m_livePreview->show();
    m_livePreview->activateWindow();
    m_livePreview->raise();
}

void SkinWindowPreview::slotLivePreviewToggleIsMobile()
{
    if (!m_livePreview)
        return;
    m_livePreview->setIsMobile(m_window.previewAsMobileAction->isChecked());
    m_livePreview->updateTitle();
}

bool SkinWindowPreview::parsePreviewSize(const QString &text, int &width, int &height)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d+)\\s*x\\s*(\\d+)\\s*-"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    width = match.captured(1).toInt();
    height = match.captured(2).toInt();
    return true;
}

void SkinWindowPreview::slotPreviewSizeSelected(QAction *action)
{
    if (action == m_window.previewAsMobileAction) {
        slotLivePreviewToggleIsMobile();
        return;
    }
    int width = 0;
    int height = 0;
    if (!action || !parsePreviewSize(action->text(), width, height))
        return;
    slotLivePreview();
    m_livePreview->resize(width, height);
}
