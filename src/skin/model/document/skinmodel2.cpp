// The skin document's life, selection and focus, content bounds and ids.
// Warnings live in skinmodel2warnings.cpp.

#include "skinmodel2.h"
#include "skinmodel2ids.h"

#include "fhproject.h"
#include "hlvpanoramaproject.h"
#include "skinelementresizable.h"
#include "skinrecords.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

#include <vector>

QSharedPointer<HlvPanoramaProject> panoramaProjectFromWeak(const QWeakPointer<QObject> &project)
{
    return project.toStrongRef().objectCast<HlvPanoramaProject>();
}

SkinModel2::SkinModel2(QSharedPointer<FhProject> project)
    : QObject(nullptr)
    , Skin(project)
{
}

SkinModel2::~SkinModel2() = default;

void SkinModel2::resetSkin(QSharedPointer<SkinModel2> self)
{
    selfRef = self;
    reset();
}

void SkinModel2::reset()
{
    // The old tree goes away: nothing may keep it alive or point into it.
    selectedElements.clear();
    m_activeElement.reset();
    m_openedContainer.reset();
    containerOpened = false;
    highlightedElement.reset();
    selectedSound = nullptr;
    clearWarnings();
    clearVariableWarnings();
    Skin::reset();
    updateContentBounds();
}

int SkinModel2::load(const QString &path, bool report)
{
    selectedElements.clear();
    setActiveElement(SkinElementSPtr());
    const SkinElementSPtr oldRoot = root;
    const int result = Skin::load(path, report);
    if (root != oldRoot) {
        // The file replaced the tree and the sound list.
        m_openedContainer.reset();
        containerOpened = false;
        highlightedElement.reset();
        selectedSound = nullptr;
        updateContentBounds();
    }
    updateElementWarnings();
    updateVariableWarnings();
    return result;
}

// ---- selection and focus ----------------------------------------------------

void SkinModel2::addToSelection(const SkinElementSPtr &element)
{
    if (!element || element == root || selectedElements.contains(element))
        return;
    selectedElements.append(element);
    emit changed();
}

void SkinModel2::removeFromSelection(const SkinElementSPtr &element)
{
    if (!element || element == root || !selectedElements.removeOne(element))
        return;
    emit changed();
}

void SkinModel2::deselectAll()
{
    selectedElements.clear();
    setActiveElement(SkinElementSPtr());
}

void SkinModel2::selectOnly(const SkinElementSPtr &element)
{
    selectedElements.clear();
    setActiveElement(SkinElementSPtr());
    if (!element)
        return;
    // The root stands for the canvas: selecting it would let selection
    // commands (delete, move) act on the whole tree.
    if (element != root)
        selectedElements.append(element);
    setActiveElement(element);
}

bool SkinModel2::isAncestorSelected(const SkinElementSPtr &element) const
{
    if (!element)
        return false;
    for (SkinElementSPtr e = element->parentElement(); e; e = e->parentElement()) {
        if (selectedElements.contains(e))
            return true;
    }
    return false;
}

void SkinModel2::setActiveElement(const SkinElementSPtr &element)
{
    m_activeElement = element == root ? SkinElementSPtr() : element;
    if (auto *sized = dynamic_cast<SkinElementResizable *>(m_activeElement.data())) {
        const float h = sized->pixelHeight();
        if (h != 0)
            sized->aspectRatio = sized->pixelWidth() / h;
    }
    emit changed();
}

void SkinModel2::setSelectedSound(SkinSound *sound)
{
    selectedSound = sound;
    emit changed();
}

void SkinModel2::setOpenedContainer(const SkinElementSPtr &element)
{
    if (element == m_openedContainer)
        return;
    m_openedContainer = element;
    containerOpened = element && element != root;
    updateContentBounds();
    emit changed();
}

void SkinModel2::setHighlightedElement(const SkinElementSPtr &element)
{
    highlightedElement = element;
    emit changed();
}

void SkinModel2::selectVariable(SkinVariable *v)
{
    emit variableSelected(v);
}

void SkinModel2::refresh()
{
    if (m_refreshHolds > 0) {
        m_refreshDue = true;
        return;
    }
    updateContentBounds();
    emit changed();
}

void SkinModel2::holdRefresh()
{
    ++m_refreshHolds;
}

void SkinModel2::releaseRefresh()
{
    if (m_refreshHolds == 0 || --m_refreshHolds > 0 || !m_refreshDue)
        return;
    m_refreshDue = false;
    refresh();
}

void SkinModel2::updateContentBounds()
{
    const SkinElementSPtr start = containerOpened && m_openedContainer ? m_openedContainer : root;
    if (!start) {
        contentBounds = Bounds{0, 0, double(width), double(height)};
        return;
    }
    // Single precision throughout, as the canvas measures.
    float left;
    float top;
    float right;
    float bottom;
    if (start == root) {
        left = 0;
        top = 0;
        right = float(width);
        bottom = float(height);
    } else {
        left = start->pixelX();
        top = start->pixelY();
        right = left + start->pixelWidth();
        bottom = top + start->pixelHeight();
    }
    // Breadth first over plain pointers: the tree does not change during the
    // walk, and this runs after every edit.
    std::vector<const SkinElement *> queue{start.data()};
    for (size_t next = 0; next < queue.size(); ++next) {
        const SkinElement *e = queue[next];
        if (e != root.data()) {
            const float x = e->pixelX();
            const float y = e->pixelY();
            left = qMin(left, x);
            top = qMin(top, y);
            // Elements without a size of their own count by their anchor point.
            if (dynamic_cast<const SkinElementResizable *>(e)) {
                right = qMax(right, x + e->pixelWidth());
                bottom = qMax(bottom, y + e->pixelHeight());
            } else {
                right = qMax(right, x);
                bottom = qMax(bottom, y);
            }
        }
        for (const SkinElementSPtr &child : e->children)
            queue.push_back(child.data());
    }
    contentBounds = Bounds{left, top, right, bottom};
}

// ---- ids ----------------------------------------------------------------------

QString SkinModel2::uniqueElementId(const QString &base, QChar separator) const
{
    // The skin does not change while candidates are tried: one index will do.
    const IdIndex ids(root);
    const QString pattern = QCoreApplication::translate("SkinModel2", "%1%2%L3");
    for (int counter = 1;; ++counter) {
        const QString candidate = pattern.arg(base, QString(separator), QLocale().toString(counter));
        if (!ids.exists(candidate))
            return candidate;
    }
}

bool SkinModel2::elementIdExists(const QString &id) const
{
    return IdIndex(root).exists(id);
}

QDir SkinModel2::translationsDir() const
{
    const QFileInfo file(filePath);
    // The base name is the file name up to its first dot.
    return QDir(file.dir().filePath(file.baseName() + QStringLiteral("_translations")));
}
