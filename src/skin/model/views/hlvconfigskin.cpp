/*
 * Builds typed views over the root element of a skin document and keeps them in step with it. The
 * constructor sorts the root's children into one list per record tag; the add operations extend
 * document and list together, and the remove operations shrink both.
 */
#include "hlvconfigskin.h"
#include "hlvconfigskinexternalfile.h"
#include "hlvconfigskinexternalizedcolor.h"
#include "hlvconfigskinlocalfile.h"
#include "hlvconfigskinsound.h"
#include "hlvconfigskinvariable.h"

#include "hlvconfigskinchildren.h"
#include "skin.h"

using namespace HlvConfigSkinChildren;

namespace {

// Removes the listed views' elements from the root, first to last, and
// deletes the views.
template<class View>
void removeAll(FhConfigNode *root, QList<View *> &list)
{
    // The element leaves the document before its view is deleted, because the view supplies the
    // node. Deleting a view that is a QObject child also takes it off its parent, so it is not
    // deleted twice.
    while (!list.isEmpty()) {
        View *view = list.first();
        root->node().removeChild(view->node());
        list.removeOne(view);
        delete view;
    }
}

} // namespace

HlvConfigSkin::HlvConfigSkin(QDomNode node)
    : FhConfigNode(node)
{
    // A virtual call in a constructor or destructor runs this class's version, not one of a
    // derived class.
    buildChildren();
}

HlvConfigSkin::~HlvConfigSkin()
{
    clearChildren();
}

QString HlvConfigSkin::embeddedStylesheet() const
{
    return getString("embeddedstylesheet", Skin::defaultStylesheet());
}

void HlvConfigSkin::setEmbeddedStylesheet(const QString &value)
{
    setString("embeddedstylesheet", value);
}

HlvConfigSkinSound *HlvConfigSkin::addSound()
{
    return append(this, "sound", m_sounds, this);
}

HlvConfigSkinVariable *HlvConfigSkin::addVariable()
{
    return append(this, "variable", m_variables, this);
}

HlvConfigSkinExternalFile *HlvConfigSkin::addExternalFile()
{
    return append(this, "externalfile", m_externalFiles, this);
}

HlvConfigSkinLocalFile *HlvConfigSkin::addLocalFile()
{
    return append(this, "localfile", m_localFiles, this);
}

HlvConfigSkinExternalizedColor *HlvConfigSkin::addExternalizedColor()
{
    return append(this, "externalizedcolor", m_externalizedColors, this);
}

void HlvConfigSkin::removeAllSounds()
{
    removeAll(this, m_sounds);
}

void HlvConfigSkin::removeAllVariables()
{
    removeAll(this, m_variables);
}

void HlvConfigSkin::removeAllExternalFiles()
{
    removeAll(this, m_externalFiles);
}

void HlvConfigSkin::removeAllLocalFiles()
{
    removeAll(this, m_localFiles);
}

void HlvConfigSkin::removeAllExternalizedColors()
{
    removeAll(this, m_externalizedColors);
}

void HlvConfigSkin::clearChildren()
{
    delete m_elements;
    // Reset so that a second call, such as the destructor's after an explicit one, deletes nothing
    // twice.
    m_elements = nullptr;
    clear(m_sounds);
    clear(m_variables);
    clear(m_externalFiles);
    clear(m_localFiles);
    clear(m_externalizedColors);
}

void HlvConfigSkin::buildChildren()
{
    // Call clearChildren before building again: this line overwrites the old pointer and the lists
    // are only appended to.
    m_elements = new HlvConfigSkinElement(child("elements"));
    // The lists follow document order. Children with other tags get no view here and stay in the
    // document.
    forEachChildElement(node(), [this](const QDomElement &e) {
        const QString tag = e.tagName();
        if (tag == QLatin1StringView("sound"))
            m_sounds.append(new HlvConfigSkinSound(e));
        else if (tag == QLatin1StringView("variable"))
            m_variables.append(new HlvConfigSkinVariable(e));
        else if (tag == QLatin1StringView("externalfile"))
            m_externalFiles.append(new HlvConfigSkinExternalFile(e));
        else if (tag == QLatin1StringView("localfile"))
            m_localFiles.append(new HlvConfigSkinLocalFile(e));
        else if (tag == QLatin1StringView("externalizedcolor"))
            m_externalizedColors.append(new HlvConfigSkinExternalizedColor(e));
    });
}
