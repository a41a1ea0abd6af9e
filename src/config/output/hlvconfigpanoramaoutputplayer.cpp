/*
 * Manages a player's transition, preview mode and custom menu. Construction reads the stored menu
 * links and then moves an older single link into the same list. Later insertions update both the
 * XML and the list, so that the two keep the same order.
 */
#include "hlvconfigpanoramaoutputplayer.h"

#include "hlvconfigpanoramaoutputtransition.h"
#include "hlvconfigviewlist.h"

namespace {
const char *const MenuLinkTag = "menulink";
const QByteArray PreviewKey = QByteArrayLiteral("preview");

// Keywords of the preview modes, indexed by value.
const char *const PreviewKeywords[] = {"none", "grayscale", "color", "sepia", "blur"};
// The order in which a stored keyword is compared.
const int PreviewReadOrder[] = {HlvConfigPanoramaOutputPlayer::PreviewColor,
                                HlvConfigPanoramaOutputPlayer::PreviewGrayscale,
                                HlvConfigPanoramaOutputPlayer::PreviewSepia,
                                HlvConfigPanoramaOutputPlayer::PreviewBlur,
                                HlvConfigPanoramaOutputPlayer::PreviewNone};
} // namespace

HlvConfigPanoramaOutputPlayer::HlvConfigPanoramaOutputPlayer(QDomNode node)
    : HlvConfigPanoramaOutputItem(node)
{
    // Built here and not in a buildChildren override, so a virtual clear and rebuild leaves the
    // transition and menu links alone.
    m_transition = HlvConfigViewList::fixedChild<HlvConfigPanoramaOutputTransition>(this, "transition");
    HlvConfigViewList::collect(this, MenuLinkTag, m_menuLinks);

    // Older projects hold one custom menu link in two properties. Move it into
    // the list and empty the old elements (they stay) so it moves only once.
    const QString oldText = customMenuText();
    // The text alone decides; an old link address without text is not moved.
    if (!oldText.isEmpty()) {
        auto *link = HlvConfigViewList::create<HlvConfigPanoramaOutputMenuLink>(this, MenuLinkTag);
        HlvConfigViewList::enter(this, m_menuLinks, link);
        link->setText(oldText);
        link->setUrl(customMenuLink());
        // Emptying the text is what stops a second move, so it must follow the copy above.
        setCustomMenuText(QString());
        setCustomMenuLink(QString());
    }
}

HlvConfigPanoramaOutputPlayer::~HlvConfigPanoramaOutputPlayer()
{
    delete m_transition;
    qDeleteAll(m_menuLinks);
}

int HlvConfigPanoramaOutputPlayer::preview() const
{
    const QByteArray text = getBytes(PreviewKey, QByteArrayLiteral("color"));
    // An empty stored value means color, whereas an unknown word falls through the loop to none.
    // The match is case-sensitive, so "Sepia" also yields none.
    if (text.isEmpty())
        return PreviewColor;
    for (int value : PreviewReadOrder) {
        if (text == PreviewKeywords[value])
            return value;
    }
    return PreviewNone;
}

void HlvConfigPanoramaOutputPlayer::setPreview(int value)
{
    // Values outside 0 to 4 are ignored, which keeps the stored mode and protects the array index.
    if (value >= PreviewNone && value <= PreviewBlur)
        setBytes(PreviewKey, QByteArray(PreviewKeywords[value]));
}

HlvConfigPanoramaOutputMenuLink *HlvConfigPanoramaOutputPlayer::addMenuLink()
{
    return HlvConfigViewList::add(this, MenuLinkTag, m_menuLinks);
}

HlvConfigPanoramaOutputMenuLink *HlvConfigPanoramaOutputPlayer::addMenuLinkWithText(int index, const QString &text,
                                                                                    const QString &url)
{
    auto *link = HlvConfigViewList::create<HlvConfigPanoramaOutputMenuLink>(this, MenuLinkTag);
    link->setText(text);
    link->setUrl(url);
    QDomNode parent = node();
    // A negative index (no row chosen) appends, like an index past the end.
    if (index >= 0 && index < m_menuLinks.size()) {
        // The element goes before that of the link now at index, so this must precede the list
        // insertion, which shifts that link. With links A, B and index 1, both orders become A,
        // new, B.
        if (!parent.isNull() && !link->node().isNull())
            parent.insertBefore(link->node(), m_menuLinks.at(index)->node());
        m_menuLinks.insert(index, link);
    } else if (!m_menuLinks.isEmpty()) {
        // Inserting after the last link keeps the link elements together even if other elements
        // follow. It must precede the append, after which last() would be the new link itself.
        if (!parent.isNull() && !link->node().isNull())
            parent.insertAfter(link->node(), m_menuLinks.last()->node());
        m_menuLinks.append(link);
    } else {
        // An empty list offers no sibling to position against.
        HlvConfigViewList::enter(this, m_menuLinks, link);
    }
    // The player still owns the returned link and deletes it unless it is removed first.
    return link;
}

void HlvConfigPanoramaOutputPlayer::removeMenuLink(HlvConfigPanoramaOutputMenuLink *link)
{
    HlvConfigViewList::remove(this, m_menuLinks, link);
}
