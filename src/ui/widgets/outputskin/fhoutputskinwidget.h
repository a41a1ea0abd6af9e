#pragma once
// FhOutputSkinWidget: chooses the skin file of an HTML5 output, opens it in
// the skin editor and edits the output's skin configuration (exposed
// parameters, menu tables and colours). It builds two rows for its host to
// place (selectorWidget, buttonsWidget) and never writes the output: the host
// owns the three configuration maps and the current-output pointer, copies
// the skin name and maps into the output and back, and stores them on
// outputSkinEdited(). One instance serves the normal skin, one the VR skin.
// The project is held weakly.
//
// Skin names are stored as the user sees them: a bare file name is a file of
// the user's skin folder, "$d/" stands for the project folder, anything else
// is a path.

#include "fhskineditorwindow.h"

#include <QComboBox>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QVariantMap>
#include <QWeakPointer>
#include "skincombobox.h"

class FhColorButton;
class FhPanoramaNode;
class HlvConfigPanoramaOutputItem;
class QHBoxLayout;
class QPushButton;

class FhOutputSkinWidget : public QObject
{
    Q_OBJECT
public:
    FhOutputSkinWidget(const QSharedPointer<HlvPanoramaProject> &project, QVariantMap *skinParameters,
                       QVariantMap *skinTables, QVariantMap *skinColors,
                       QPointer<HlvConfigPanoramaOutputItem> *currentOutput, bool vrSkin);
    ~FhOutputSkinWidget() override;

    void setSkinFile(const QString &name);
    QString skinFile() const;

    QWidget *selectorWidget = nullptr;
    QWidget *buttonsWidget = nullptr;
    SkinComboBox *comboBox() const { return m_combo; }
    QPushButton *editorButton() const { return m_editorButton; }
    QPushButton *openButton() const { return m_openButton; }
    QPushButton *configureButton() const { return m_configureButton; }
    // Open editors by project file name.
    QMap<QString, QPointer<FhSkinEditorWindow>> skinEditors;

    // A stored skin name with the skin folder and the project folder written
    // short, as the selector shows it ("/" separators).
    static QString shortSkinName(const QString &path, const QString &skinFolder, const QString &baseFolder);

signals:
    void outputSkinEdited();
    void signalGenerateOutput();
    void signalAutoGenerateOutput();

public slots:
    void updateSkinsList();
    void outputSkinsChanged();
    void openSkinEditor();

public:
    // A crash's backup of this output's editor, in an editor bound to the
    // output again, when the project and the output's skin are still those
    // it was taken of and no editor has them; null otherwise.
    FhSkinEditorWindow *openRecoveredSkinEditor(const FhRecoveryEntry &entry);

private slots:
    void projectFilenameChanged();
    void openSkinFile();
    void configureSkin();
    void skinColorReset();
    void skinEditorAccepted();
    void skinEditorClosed();
    void showSkinInFinder();
    void slotEmitOutputSkinEdited();
    void slotEmitGenerateOutput();
    void slotEmitAutoGenerateOutput();
    void slotEmitSignalNewSkinEditor(bool newWindow);
    void slotEmitSignalSupportPackage(QWidget *parent, QSharedPointer<HlvPanoramaProject> project);

private:
    // The project (by its master node, which another opened project
    // replaces) and the output (by its place in the list) an editor was
    // opened for; its skin goes to that output only.
    struct EditorBinding
    {
        QWeakPointer<FhPanoramaNode> master;
        qsizetype output = -1;
    };
    QString resolvedSkinPath() const;
    EditorBinding currentBinding() const;
    // A new editor for the output's skin, wired and bound to this output.
    FhSkinEditorWindow *newBoundEditor(const QSharedPointer<HlvPanoramaProject> &project, const QString &skin);
    void showBoundEditor(FhSkinEditorWindow *editor);
    bool isBoundHere(const FhSkinEditorWindow *editor) const;
    // Editors of a project that is no longer open are let go: each closes,
    // asking first about unsaved changes, and changes no output any more.
    void releaseEditorsOfOtherProjects();
    void projectReplaced();

    QHash<const FhSkinEditorWindow *, EditorBinding> m_bindings;

    SkinComboBox *m_combo = nullptr;
    QPushButton *m_editorButton = nullptr;
    QPushButton *m_openButton = nullptr;
    QPushButton *m_configureButton = nullptr;
    QWeakPointer<HlvPanoramaProject> m_project;
    QString projectFileName;
    QPointer<HlvConfigPanoramaOutputItem> *m_currentOutput = nullptr;
    bool vrSkin = false;
    QHBoxLayout *m_selectorLayout = nullptr;
    QHBoxLayout *m_buttonsLayout = nullptr;
    QVariantMap *skinParameters = nullptr;
    QVariantMap *skinTables = nullptr;
    QVariantMap *skinColors = nullptr;
    QMap<QString, FhColorButton *> defaultColorButtons;
    QMap<QString, FhColorButton *> modifiedColorButtons;
};
