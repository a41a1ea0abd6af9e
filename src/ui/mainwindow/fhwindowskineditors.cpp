// The skin editor windows the project window opens: one per skin across all
// windows (a skin already open is shown where it is), a new window on
// request, the Output dock's skin, and copying a skin component into a
// category of the library.

#include "fhwindowskineditors.h"

#include "dlgpanomainwindow.h"

#include "fhdockcalls.h"
#include "fhapplicationservices.h"
#include "fhasker.h"
#include "fhexternallink.h"
#include "fhmakerdomain.h"
#include "fhnodeimageloader.h"
#include "fhpanodockwidget.h"
#include "fhpanoprojectcontroller.h"
#include "fhsettings.h"
#include "fhskineditorwindow.h"
#include "fhwindowapplication.h"
#include "skinfunctions.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QRegularExpression>
#include <QThread>
#include <QUrl>

FhSkinEditorWindow *FhWindowSkinEditors::newEditor()
{
    FhSkinEditorWindow *editor = FhSkinEditorWindow::create(m_window.project(), false, false);
    if (!editor)
        return nullptr;
    QObject::connect(editor, &FhSkinEditorWindow::signalSupportPackage, &m_window,
                     &DlgPanoMainWindow::slotSupportPackage);
    QObject::connect(editor, &FhSkinEditorWindow::signalNewWindow, &m_window,
                     qOverload<bool>(&DlgPanoMainWindow::openSkinEditor));
    QObject::connect(editor, &QObject::destroyed, &m_window, &DlgPanoMainWindow::skinEditorClosed);
    return editor;
}

void FhWindowSkinEditors::openSkinEditor(bool newWindow) { openSkinEditorFile(QString(), newWindow); }

void FhWindowSkinEditors::openSkinEditorFile(const QString &fileName, bool newWindow)
{
    m_editors.removeAll(QPointer<FhSkinEditorWindow>());
    // A skin already open in an editor of any window is shown there, so
    // that one editor saves it.
    if (FhSkinEditorWindow *open = FhSkinEditorWindow::openOn(fileName)) {
        open->bringToFront();
        return;
    }
    if (newWindow || m_editors.isEmpty()) {
        FhSkinEditorWindow *editor = newEditor();
        if (!editor)
            return;
        if (!fileName.isEmpty())
            editor->openSkinFile(fileName);
        editor->show();
        m_editors.append(editor);
        return;
    }
    FhSkinEditorWindow *editor = m_editors.constFirst();
    // The skin it shows is replaced: its unsaved changes are asked about first.
    if (!fileName.isEmpty()) {
        if (!editor->maybeSave()) {
            editor->bringToFront();
            return;
        }
        editor->openSkinFile(fileName);
    }
    editor->show();
    editor->raise();
    editor->activateWindow();
}

void FhWindowSkinEditors::openSkinEditorWindow(const QString &fileName, const QString &displayName)
{
    FhRecoveryEntry entry;
    entry.kind = FhRecoveryEntry::Skin;
    entry.backup = fileName;
    entry.document = displayName;
    openRecoveredSkinEditor(entry);
}

void FhWindowSkinEditors::openRecoveredSkinEditor(const FhRecoveryEntry &entry)
{
    m_editors.removeAll(QPointer<FhSkinEditorWindow>());
    // The output's editor goes back to the output it was of, so its saves
    // reach that output and it closes with the window.
    if (entry.output)
        if (FhOutputDockCalls *output = m_window.dockCalls<FhOutputDockCalls>(QStringLiteral("output")))
            if (output->openRecoveredSkinEditor(entry))
                return;
    FhSkinEditorWindow *editor = newEditor();
    if (!editor)
        return;
    editor->loadRecoveredSkin(entry);
    editor->show();
    m_editors.append(editor);
}

void FhWindowSkinEditors::openOutputSkinEditor()
{
    if (FhOutputDockCalls *output = m_window.dockCalls<FhOutputDockCalls>(QStringLiteral("output")))
        output->openSkinEditor();
}

void FhWindowSkinEditors::copySkinComponentToCategory(QString componentFile)
{
    QDir components = skinComponentsDir();
    const QString userDefined = QStringLiteral("User Defined");
    if (!components.exists(userDefined))
        components.mkpath(userDefined);
    QStringList categories = components.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    categories.erase(std::remove_if(categories.begin(), categories.end(),
                                    [](const QString &c) {
                                        return c.startsWith(QLatin1String("Built-In")) ||
                                               c.startsWith(QLatin1String("Built-in"));
                                    }),
                     categories.end());
    categories << DlgPanoMainWindow::tr("New...");
    DlgPanoMainWindow::InputRequest choose;
    choose.title = DlgPanoMainWindow::tr("Copy Component into Category");
    choose.label = DlgPanoMainWindow::tr("Choose a category:");
    choose.items = categories;
    QString category;
    if (!DlgPanoMainWindow::askInput(&m_window, choose, category))
        return;
    if (category == DlgPanoMainWindow::tr("New...")) {
        static const QRegularExpression notAllowed(QStringLiteral("[^a-zA-Z0-9\\d\\s]"));
        for (;;) {
            DlgPanoMainWindow::InputRequest name;
            name.title = DlgPanoMainWindow::tr("Create New Category");
            name.label = DlgPanoMainWindow::tr("Category Title:");
            QString typed;
            if (!DlgPanoMainWindow::askInput(&m_window, name, typed))
                return;
            typed.remove(notAllowed);
            if (typed.isEmpty()) {
                FhAsker::warning(DlgPanoMainWindow::tr("Warning"),
                                 DlgPanoMainWindow::tr("This is not a valid category title."));
                continue;
            }
            if (categories.contains(typed)) {
                FhAsker::warning(DlgPanoMainWindow::tr("Warning"),
                                 DlgPanoMainWindow::tr("This category title is already used!"));
                continue;
            }
            components.mkpath(typed);
            category = typed;
            break;
        }
    }
    const QString target =
        components.absoluteFilePath(category + QLatin1Char('/') + QFileInfo(componentFile).fileName());
    if (QFile::copy(componentFile, target))
        FhAsker::information(DlgPanoMainWindow::tr("Information"),
                             DlgPanoMainWindow::tr("Component successfully copied!"));
    else
        FhAsker::warning(DlgPanoMainWindow::tr("Warning"),
                         DlgPanoMainWindow::tr("Error copying the component to the desired category!\nMaybe this "
                                               "category already contains a component with the same name."));
}
