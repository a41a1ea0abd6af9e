/*
 * Gives the property sections their common link to the panel, the controller and the model. A
 * control's signal enters at slotPropertyModified(), which filters it and passes it to the
 * subclass's dispatch(); the subclass then checks editTarget() and sends its change with
 * sendElement(). Cut, paste and file list edits go straight to the controller instead. Controller
 * and model are held weakly, so each use takes a strong reference first.
 */
#include "skinpropertiessection.h"

#include "fhskincontroller.h"
#include "skinproperties.h"
#include "skinvocabulary.h"

#include <QFileInfo>

#include <algorithm>
#include <functional>

// The panel becomes the QObject parent and so deletes the section. Its controller, model and owner
// window are read once here, so they must be set before a section is created.
SkinPropertiesSection::SkinPropertiesSection(SkinProperties *panel, QWidget *content)
    : QObject(panel), m_panel(panel), m_content(content), m_controller(panel->controller()), m_model(panel->model()),
      m_window(panel->ownerWindow())
{
}

SkinPropertiesSection::~SkinPropertiesSection() = default;

// Must be reached through a signal connection, since sender() is null on a direct call and
// dispatch() could not tell which control changed.
void SkinPropertiesSection::slotPropertyModified()
{
    if (filling())
        return;
    const SkinModel2SPtr model = m_model.toStrongRef();
    if (!model)
        return;
    // With nothing selected the panel shows the skin or a sound, unless a
    // container is opened.
    if (model->selectedElements.isEmpty() && !model->containerOpened)
        return;
    if (const SkinElementSPtr active = model->activeElement())
        dispatch(sender(), model, active);
}

// The strong reference keeps the controller alive for the length of the call; once it is gone, the
// request is dropped silently.
void SkinPropertiesSection::slotCutCopy(bool cut)
{
    if (auto controller = m_controller.toStrongRef())
        controller->slotCutCopy(cut);
}

void SkinPropertiesSection::slotPaste()
{
    if (auto controller = m_controller.toStrongRef())
        controller->slotPaste(false);
}

bool SkinPropertiesSection::filling() const
{
    return m_panel->isFilling();
}

SkinElementSPtr SkinPropertiesSection::editTarget(int kind) const
{
    return m_panel->editTarget(kind);
}

void SkinPropertiesSection::sendElement(const SkinElementSPtr &carrier, PropertiesElements id)
{
    m_panel->sendElement(carrier, id);
}

// Walks the tree depth first. A skipped map or marker still has its children visited, so elements
// nested in it are listed. The result is empty without a root.
QStringList SkinPropertiesSection::cloneCandidateIds(const SkinModel2SPtr &model)
{
    QStringList ids;
    const SkinElementSPtr root = model->root;
    std::function<void(const SkinElementSPtr &)> collect = [&](const SkinElementSPtr &e) {
        if (e != root && e->kind() != SkinKind::Map && e->kind() != SkinKind::Mark)
            ids << e->id;
        for (const SkinElementSPtr &child : e->children)
            collect(child);
    };
    if (root)
        collect(root);
    // QString's < goes by character code, so "Zoom" comes before "arrow". Equal ids are all kept.
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The lists of external and local files, the skin's or a code element's.
#define FORWARD(call)                                                                                                  \
    if (auto controller = m_controller.toStrongRef())                                                                  \
        controller->call;

void SkinPropertiesSection::slotAddExternalFile(SkinExternalFile *extFile, QList<SkinExternalFile *> *externalFiles)
{
    FORWARD(slotAddExternalFile(extFile, externalFiles))
}

void SkinPropertiesSection::slotModifyExternalFile(int index, SkinExternalFile *modifiedExtFile,
                                            QList<SkinExternalFile *> *externalFiles)
{
    FORWARD(slotModifyExternalFile(index, modifiedExtFile, externalFiles))
}

void SkinPropertiesSection::slotRearrangeExternalFile(int oldIndex, int newIndex, QList<SkinExternalFile *> *externalFiles)
{
    FORWARD(slotRearrangeExternalFile(oldIndex, newIndex, externalFiles))
}

void SkinPropertiesSection::slotRemoveExternalFile(SkinExternalFile *extFile, QList<SkinExternalFile *> *externalFiles)
{
    FORWARD(slotRemoveExternalFile(extFile, externalFiles))
}

void SkinPropertiesSection::slotAddLocalFile(SkinLocalFile *localFile, QList<SkinLocalFile *> *localFiles)
{
    // The file dialog of the table may have left another window in front.
    if (m_window)
        m_window->raise();
    FORWARD(slotAddLocalFile(localFile, localFiles))
}

void SkinPropertiesSection::slotModifyLocalFile(int index, SkinLocalFile *modifiedLocalFile, QList<SkinLocalFile *> *localFiles)
{
    FORWARD(slotModifyLocalFile(index, modifiedLocalFile, localFiles))
}

void SkinPropertiesSection::slotRemoveLocalFile(SkinLocalFile *localFile, QList<SkinLocalFile *> *localFiles)
{
    FORWARD(slotRemoveLocalFile(localFile, localFiles))
}

#undef FORWARD

// With the files "a.png", "" and "c.png", the second button gets "a.png" and the third "c.png". A
// short list works too, as value() returns an empty string past the end. A matching button may
// thus yield an empty name, which differs from nullopt, meaning the button belongs elsewhere.
std::optional<QString> SkinPropertiesSection::pickedFile(QPushButton *requester, QPushButton *const (&picks)[3],
                                                         const QStringList &filenames)
{
    for (int state = 0; state < 3; ++state) {
        if (requester != picks[state])
            continue;
        if (state > 0 && !filenames.value(state).isEmpty())
            return filenames.value(state);
        return filenames.value(0);
    }
    return std::nullopt;
}

// Writes through the reference that lastPath() returns: "/skins/img/a.png" leaves "/skins/img"
// there. An empty name keeps the previous folder.
void SkinPropertiesSection::rememberFolderOf(const QString &name)
{
    if (!name.isEmpty())
        m_panel->lastPath() = QFileInfo(name).absolutePath();
}
