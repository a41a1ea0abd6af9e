#include "skinwindowpreview.h"

#include "dialogskin2.h"

#include "hlvpanoramaproject.h"
#include "skinpreview.h"

#include <QAction>
#include <QFileInfo>
#include <QRegularExpression>

void SkinWindowPreview::slotLivePreview()
{
    if (!m_window.livePreview) {
        m_window.livePreview
            = new SkinPreview(QFileInfo(m_window.currentFile).fileName(), m_window.skinModel,
                              m_window.previewAsMobileAction->isChecked(), m_window.m_project.toStrongRef(), &m_window);
        QObject::connect(m_window.livePreview, &QDialog::finished, &m_window, &QWidget::raise);
    }
    m_window.livePreview->show();
    m_window.livePreview->activateWindow();
    m_window.livePreview->raise();
}

void SkinWindowPreview::slotLivePreviewToggleIsMobile()
{
    if (!m_window.livePreview)
        return;
    m_window.livePreview->setIsMobile(m_window.previewAsMobileAction->isChecked());
    m_window.livePreview->updateTitle();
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
    m_window.livePreview->resize(width, height);
}
