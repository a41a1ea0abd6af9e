/*
 * Makes the live preview on demand and otherwise brings the existing one forward, using a QPointer
 * that turns null when the window is destroyed. A chosen size entry is parsed from its text first,
 * so that only a valid one opens the preview and resizes it.
 */
#include "skinwindowpreview.h"

#include "fhskineditorwindow.h"
#include "hlvpanoramaproject.h"
#include "skinmodel2.h"
#include "skinpreview.h"
#include "skinwindowseams.h"

#include <QAction>
#include <QFileInfo>
#include <QRegularExpression>

void SkinWindowPreview::slotLivePreview()
{
    if (!m_livePreview) {
        m_livePreview
            = new SkinPreview(QFileInfo(m_fileState.currentFile).fileName(), m_views.skinModel,
                              m_commands.previewAsMobileAction->isChecked(), m_host.project(), &m_host.editorWindow());
        QObject::connect(m_livePreview, &QDialog::finished, &m_host.editorWindow(), &QWidget::raise);
    }
    m_livePreview->show();
    m_livePreview->activateWindow();
    m_livePreview->raise();
}

void SkinWindowPreview::slotLivePreviewToggleIsMobile()
{
    if (!m_livePreview)
        return;
    m_livePreview->setIsMobile(m_commands.previewAsMobileAction->isChecked());
    m_livePreview->updateTitle();
}

bool SkinWindowPreview::parsePreviewSize(const QString &text, int &width, int &height)
{
    // Needs a lower-case x and a dash after the second number: "1024 x 768 - Tablet" gives 1024
    // and 768, while "1024x768" fails and leaves both outputs untouched.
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
    // The mobile entry is handled first, as it is a toggle and not a size.
    if (action == m_commands.previewAsMobileAction) {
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
