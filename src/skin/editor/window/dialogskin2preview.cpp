// The live preview from the editor's side: one preview window at a time,
// its size entries and mobile mode, and the edits that mark its files out
// of date.

#include "dialogskin2.h"

#include "hlvpanoramaproject.h"
#include "skinpreview.h"

#include <QAction>
#include <QFileInfo>
#include <QRegularExpression>

// Creates the SkinPreview on first use and afterwards shows the same one again. Choosing a size
// opens the preview before resizing it, while the mobile entry only changes a preview that already
// exists.
void DialogSkin2::slotLivePreview()
{
    if (!livePreview) {
        // The mobile state is read once here; later changes arrive through
        // slotLivePreviewToggleIsMobile.
        livePreview = new SkinPreview(QFileInfo(currentFile).fileName(), skinModel, previewAsMobileAction->isChecked(),
                                      m_project.toStrongRef(), this);
        connect(livePreview, &QDialog::finished, this, &QWidget::raise);
    }
    livePreview->show();
    livePreview->activateWindow();
    livePreview->raise();
}

void DialogSkin2::slotLivePreviewToggleIsMobile()
{
    if (!livePreview)
        return;
    livePreview->setIsMobile(previewAsMobileAction->isChecked());
    livePreview->updateTitle();
}

// "800 x 600 - Tablet" gives 800 and 600. The dash is required, so "800x600" alone returns false
// and leaves width and height untouched.
bool DialogSkin2::parsePreviewSize(const QString &text, int &width, int &height)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d+)\\s*x\\s*(\\d+)\\s*-"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    width = match.captured(1).toInt();
    height = match.captured(2).toInt();
    return true;
}

void DialogSkin2::slotPreviewSizeSelected(QAction *action)
{
    // Handled before the parsing because this entry is a switch and not a size.
    if (action == previewAsMobileAction) {
        slotLivePreviewToggleIsMobile();
        return;
    }
    int width = 0;
    int height = 0;
    if (!action || !parsePreviewSize(action->text(), width, height))
        return;
    slotLivePreview();
    livePreview->resize(width, height);
}
