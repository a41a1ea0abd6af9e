#pragma once
// One section of the skin property panel (or a few shown together): it
// owns its controls inside the body the panel made for it, shows the
// selection in them and sends every change to the controller through the
// panel, which keeps the undo wiring and the selection. The sections of a
// class of elements come from the panel's table; those of the skin and
// those every element shows the panel makes itself.

#include "skinmodel2.h"
#include "skinpropertyids.h"

#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QStringList>
#include <QWeakPointer>

#include <optional>

class FhSkinController;
class SkinExternalFile;
class SkinLocalFile;
class SkinProperties;
class QPushButton;
class QWidget;

class SkinPropertiesSection : public QObject, public SkinPropertyIds
{
    Q_OBJECT
public:
    SkinPropertiesSection(SkinProperties *panel, QWidget *content);
    ~SkinPropertiesSection() override;

    QWidget *content() const { return m_content; }
    // Shows the selected elements (or the opened container); a section
    // leaves its controls as they are when the first is not of its class.
    virtual void fill(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &model)
    {
        Q_UNUSED(elements) Q_UNUSED(model)
    }
    // The rows within the section that the selection's mask shows.
    virtual void applyMask(quint64 mask) { Q_UNUSED(mask) }
    // Rebuilds lists taken from the skin or the project, before the fill.
    virtual void refresh(const SkinModel2SPtr &model) { Q_UNUSED(model) }
    // A skin was opened or reloaded into the window.
    virtual void skinOpened() {}
    // Takes the files the components toolbox gave for `requester`; false
    // when the button is none of this section's.
    virtual bool toolboxGraphicPicked(QPushButton *requester, const QStringList &filenames)
    {
        Q_UNUSED(requester) Q_UNUSED(filenames)
        return false;
    }

protected:
    // The edit of one of the section's controls, `s`, for the active element.
    virtual void dispatch(QObject *s, const SkinModel2SPtr &model, const SkinElementSPtr &active)
    {
        Q_UNUSED(s) Q_UNUSED(model) Q_UNUSED(active)
    }
    // Hands an edit of the sending control to dispatch() unless the panel
    // is filling or shows no element.
    void slotPropertyModified();
    bool filling() const;
    // The active element when an edit for elements of `kind` may go out.
    SkinElementSPtr editTarget(int kind) const;
    void sendElement(const SkinElementSPtr &carrier, PropertiesElements id);
    // Edits of the lists of external and local files, the skin's or a code element's.
    void slotAddExternalFile(SkinExternalFile *extFile, QList<SkinExternalFile *> *externalFiles);
    void slotModifyExternalFile(int index, SkinExternalFile *modifiedExtFile, QList<SkinExternalFile *> *externalFiles);
    void slotRearrangeExternalFile(int oldIndex, int newIndex, QList<SkinExternalFile *> *externalFiles);
    void slotRemoveExternalFile(SkinExternalFile *extFile, QList<SkinExternalFile *> *externalFiles);
    void slotAddLocalFile(SkinLocalFile *localFile, QList<SkinLocalFile *> *localFiles);
    void slotModifyLocalFile(int index, SkinLocalFile *modifiedLocalFile, QList<SkinLocalFile *> *localFiles);
    void slotRemoveLocalFile(SkinLocalFile *localFile, QList<SkinLocalFile *> *localFiles);
    // The toolbox's file for the state (normal, over, pressed) whose pick
    // button in `picks` asked, the normal one when that state has none; null
    // when none of `picks` asked.
    static std::optional<QString> pickedFile(QPushButton *requester, QPushButton *const (&picks)[3],
                                             const QStringList &filenames);
    // Takes a picked file's folder as the one to open next, for a pick the
    // selection cannot take.
    void rememberFolderOf(const QString &name);
    // Cut, copy and paste of the rows selected in a section's table.
    void slotCutCopy(bool cut);
    void slotPaste();
    // Every element but the root, maps and node markers, sorted: what a
    // marker or a map pin may be cloned from.
    static QStringList cloneCandidateIds(const SkinModel2SPtr &model);

    SkinProperties *m_panel = nullptr;
    QWidget *m_content = nullptr;
    QWeakPointer<FhSkinController> m_controller;
    QWeakPointer<SkinModel2> m_model;
    // The skin editor window, raised again after a dialog.
    QWidget *m_window = nullptr;
};
