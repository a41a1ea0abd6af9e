/*
 * Opens skin editors through an installed factory and finds the ones already open. setFactory()
 * and create() share one function-local factory, so create() returns null until a factory is set.
 * openOn() searches the application's top-level windows and keeps no list of its own, so editors
 * need not register or sign off.
 */
#include "fhskineditorwindow.h"

#include "fhsystem.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace {
FhSkinEditorWindow::Factory &factory()
{
    // Built on first use, so setFactory() works even during static initialisation.
    static FhSkinEditorWindow::Factory instance;
    return instance;
}
} // namespace

void FhSkinEditorWindow::setFactory(Factory f)
{
    factory() = std::move(f);
}

FhSkinEditorWindow *FhSkinEditorWindow::create(const QSharedPointer<HlvPanoramaProject> &project, bool firstMode,
                                               bool vr)
{
    return factory() ? factory()(project, firstMode, vr) : nullptr;
}

bool FhSkinEditorWindow::sameSkinFile(const QString &a, const QString &b)
{
    return isSameFile(a, b);
}

FhSkinEditorWindow *FhSkinEditorWindow::openOn(const QString &skinFile, const FhSkinEditorWindow *except)
{
    if (skinFile.isEmpty())
        return nullptr;
    // Editors have no parent, so each is a top-level widget; a closed one is
    // hidden until it is deleted.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *widget : windows) {
        auto *editor = qobject_cast<FhSkinEditorWindow *>(widget);
        if (editor && editor != except && editor->isVisible() && sameSkinFile(editor->currentSkinFile(), skinFile))
            return editor;
    }
    return nullptr;
}

void FhSkinEditorWindow::bringToFront()
{
    // A hidden window cannot be activated, so show() comes first.
    show();
    raise();
    activateWindow();
}
