// Code elements whose script comes from a file: a change of that file
// replaces the script of every element bound to it.
#include "skinproperties.h"

#include "fhskincontroller.h"
#include "skinelementresizable.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QQueue>

void SkinProperties::slotCodeFileChanged(const QString &fn)
{
    const SkinModel2SPtr model = m_model.toStrongRef();
    const QSharedPointer<FhSkinController> controller = m_controller.toStrongRef();
    if (!model || !controller)
        return;
    // Only files the watcher holds are read: those of the skin's folder, or
    // those the user agreed to when the skin was opened.
    if (!m_codeWatcher->files().contains(fn)) {
        // An editor that saves by replacing the file drops it from the
        // watcher; the path the skin named is still agreed to.
        if (!m_watchedCodeFiles.contains(fn))
            return;
    }
    QFile file(fn);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    const QString text = QString::fromUtf8(file.readAll());
    if (!m_codeWatcher->files().contains(fn) && QFileInfo::exists(fn))
        m_codeWatcher->addPath(fn);
    QQueue<SkinElementSPtr> queue;
    for (const SkinElementSPtr &c : std::as_const(model->root->children))
        queue.enqueue(c);
    while (!queue.isEmpty()) {
        const SkinElementSPtr e = queue.dequeue();
        for (const SkinElementSPtr &c : std::as_const(e->children))
            queue.enqueue(c);
        auto *code = dynamic_cast<SkinElementCode *>(e.data());
        if (!code || code->codeFile != fn)
            continue;
        auto *carrier = new SkinElementCode(model);
        carrier->code = text;
        controller->slotModifyElement(e, SkinElementSPtr(carrier), Code);
    }
}
