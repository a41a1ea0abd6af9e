/*
 * Walks the skin's elements breadth first, giving each one an emitter and opening a nested code
 * scope at each hotspot, cloner or marker look. The scope tree and the emitter map filled by that
 * walk are the shared state: node image rendering, level queries, scope lookup and the hotspot
 * factory work from them and find nothing before it has run. Table rows from the configuration go
 * straight into the skin's cloners instead. The skin is held weakly, so the code that walks it or
 * builds the factory takes a strong pointer first and returns early when the skin is gone.
 */
#include "javascriptskin.h"
#include "fhsavefile.h"

#include "fhbuildinfo.h"
#include "fhprogress.h"
#include "fhtext.h"
#include "javascriptskinbase.h"
#include "javascriptskincloneelement.h"
#include "javascriptskincloneparent.h"
#include "javascriptskinhotspot.h"
#include "jsskinelement.h"
#include "jsskinelementfactory.h"
#include "jsskinelementnodeimage.h"
#include "skin.h"
#include "skinelementcloner.h"
#include "skinelementhotspot.h"
#include "skinelementimage.h"
#include "skinelementresizable.h"
#include "skinfiletexts.h"
#include "skinziparchive.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMultiMap>
#include <QQueue>
#include <QRegularExpression>

#include <algorithm>

QString skinScriptVersionString()
{
    return QLatin1StringView(FhBuildInfo::applicationName) + QLatin1Char(' ') + QLatin1StringView(FhBuildInfo::version)
        + QLatin1Char('/') + QLatin1StringView(FhBuildInfo::buildRevision);
}

QString JavaScriptSkin::mediaFolderForPrefix(const QString &prefix)
{
    return prefix.isEmpty() ? QStringLiteral("media") : QStringLiteral("media_") + prefix;
}

JavaScriptSkin::JavaScriptSkin(const SkinSPtr &skin, const QString &imageFolder, bool isPreview)
    : skin(skin), isPreview(isPreview)
{
    // Here `skin` is the strong parameter, not the weak member of the same name. The code names
    // must exist before the hotspot factory builds its class names from them.
    if (skin) {
        skin->assignCodeNames();
        skin->markMarkerTemplates();
    }
    this->imageFolder = QDir::fromNativeSeparators(imageFolder);
    // Only one slash goes: "images/" becomes "images", while "images//" keeps one.
    if (this->imageFolder.endsWith(QLatin1Char('/')))
        this->imageFolder.chop(1);
}

JavaScriptSkin::~JavaScriptSkin()
{
    qDeleteAll(ownedScopes);
    // The main scope is never entered in ownedScopes, so it is deleted on its own; it is still
    // null when generateFiles() did not get as far as creating it.
    delete mainScope;
    qDeleteAll(emitters);
}

// ---- scopes and emitters --------------------------------------------------

void JavaScriptSkin::generateFiles()
{
    const SkinSPtr strong = skin.toStrongRef();
    if (!strong || !strong->root)
        return;
    mainScope = new JavaScriptSkinBase(this);
    QQueue<SkinElementSPtr> queue;
    queue.enqueue(strong->root);
    // Parents leave the queue before their children, so a parent's emitter is already in the map
    // when a child looks up the scope it belongs to.
    while (!queue.isEmpty()) {
        const SkinElementSPtr e = queue.dequeue();
        for (const SkinElementSPtr &child : std::as_const(e->children))
            queue.enqueue(child);
        const SkinElementSPtr parent = e->parentElement();
        JsSkinElement *parentEmitter = parent ? emitters.value(parent, nullptr) : nullptr;
        // An element inherits the scope of its parent's emitter. A text inside a hotspot template
        // thus lands in the hotspot's scope, and a cloner inside that template opens a scope whose
        // parentScope is the hotspot's; the root has no parent and starts in the main scope.
        JavaScriptSkinBase *current = parentEmitter ? parentEmitter->scope : mainScope;
        JavaScriptSkinBase *scope = current;
        JavaScriptSkinBase *created = nullptr;
        // Tested in this order: a hotspot or cloner that is also a marker
        // look keeps the hotspot or cloner scope.
        if (auto *hotspot = dynamic_cast<SkinElementHotspot *>(e.data())) {
            auto *s = new JavaScriptSkinHotspot(this);
            s->templateElement = hotspot;
            s->scopeKind = 1;
            created = s;
        } else if (auto *cloner = dynamic_cast<SkinElementCloner *>(e.data())) {
            auto *s = new JavaScriptSkinCloneElement(this);
            s->templateElement = cloner;
            s->scopeKind = 2;
            created = s;
        } else if (e->isCloneTemplate) {
            created = new JavaScriptSkinCloneParent(this);
            created->scopeKind = 3;
        }
        if (created) {
            created->rootElement = strong->findElement(e.data());
            created->parentScope = current;
            current->childScopes.append(created);
            // childScopes gives the tree that allScopes() walks, ownedScopes is the flat list the
            // destructor deletes from; a new scope has to be in both.
            ownedScopes.append(created);
            scope = created;
        }
        // The element that opens a scope is itself emitted into the new scope, not the surrounding
        // one, and its children follow it there.
        emitters.insert(e, createJsSkinElement(scope, e, isPreview));
    }
    // Comparing node images needs the finished emitter map, so this comes after the walk.
    shareNodeImages();
}

void JavaScriptSkin::shareNodeImages()
{
    QList<JsSkinElementNodeImage *> candidates;
    for (JsSkinElement *emitter : std::as_const(emitters)) {
        if (auto *nodeImage = dynamic_cast<JsSkinElementNodeImage *>(emitter)) {
            // Old links are cleared first, for images outside templates too, so a repeated run
            // starts afresh.
            nodeImage->imageSource = nullptr;
            if (nodeImage->isInTemplate())
                candidates.append(nodeImage);
        }
    }
    // The map is ordered by element pointer, which can differ from run to run. Sorting by id keeps
    // the choice of the image that the others refer to from depending on memory addresses.
    std::stable_sort(candidates.begin(), candidates.end(), [](const JsSkinElement *a, const JsSkinElement *b) {
        return a->elementId() < b->elementId();
    });
    QList<JsSkinElementNodeImage *> kept;
    for (JsSkinElementNodeImage *current : std::as_const(candidates)) {
        JsSkinElementNodeImage *match = nullptr;
        for (JsSkinElementNodeImage *k : std::as_const(kept)) {
            if (k->hasSameImageSettings(current))
                match = k;
        }
        // Only images without a source of their own enter `kept`, so links are one step deep: of
        // three equal images A, B and C, both B and C point to A.
        if (match)
            current->imageSource = match;
        else
            kept.append(current);
    }
}

QList<JavaScriptSkinBase *> JavaScriptSkin::allScopes() const
{
    QList<JavaScriptSkinBase *> result;
    if (!mainScope)
        return result;
    QQueue<JavaScriptSkinBase *> queue;
    // Seeding with the children rather than the main scope itself is what keeps the main scope out
    // of the result.
    for (JavaScriptSkinBase *s : std::as_const(mainScope->childScopes))
        queue.enqueue(s);
    while (!queue.isEmpty()) {
        JavaScriptSkinBase *s = queue.dequeue();
        for (JavaScriptSkinBase *child : std::as_const(s->childScopes))
            queue.enqueue(child);
        result.append(s);
    }
    return result;
}

JavaScriptSkinBase *JavaScriptSkin::scopeForElement(const SkinElementSPtr &element) const
{
    for (JavaScriptSkinBase *s : allScopes()) {
        // The null test keeps a null `element` from matching a scope that has no root.
        if (s->rootElement && s->rootElement == element)
            return s;
    }
    return nullptr;
}

// ---- node images ----------------------------------------------------------

bool JavaScriptSkin::generateNodeImages(FhProgressSPtr progress)
{
    FhProgressSPtr sub;
    if (progress) {
        progress->setMaximum(int(emitters.size()));
        progress->start();
        sub = progress->subProgress();
        // Without a sub-progress the emitters report to the main one; without any progress they
        // get null.
        if (!sub)
            sub = progress;
    }
    for (JsSkinElement *emitter : std::as_const(emitters)) {
        if (progress) {
            progress->increment();
            // Cancelling ends the loop early, but stop() still runs and the result is still true,
            // so a caller has to ask the progress object whether it was cancelled.
            if (progress->isCanceled())
                break;
        }
        emitter->generateNodeImages(sub);
    }
    if (progress)
        progress->stop();
    return true;
}


int JavaScriptSkin::nodeImageSourceLevel(FhPanoramaNode &node) const
{
    int level = -1;
    for (const JsSkinElement *emitter : std::as_const(emitters)) {
        const int own = emitter->nodeImageSourceLevel(node);
        // The first level found replaces the -1, since a plain minimum would stay at -1. Emitters
        // answering -1, 3 and 1 give 1.
        if (own >= 0)
            level = level < 0 ? own : std::min(level, own);
    }
    return level;
}

// ---- configuration --------------------------------------------------------

void JavaScriptSkin::applyTableConfiguration()
{
    const SkinSPtr strong = skin.toStrongRef();
    if (!strong || !strong->root || skinTablesConfiguration.isEmpty())
        return;
    // Several cloners may share one description or id, hence the multimap: a configuration entry
    // reaches all cloners under its key.
    QMultiMap<QString, SkinElementCloner *> exposed;
    QQueue<SkinElementSPtr> queue;
    queue.enqueue(strong->root);
    while (!queue.isEmpty()) {
        const SkinElementSPtr e = queue.dequeue();
        for (const SkinElementSPtr &child : std::as_const(e->children))
            queue.enqueue(child);
        auto *cloner = dynamic_cast<SkinElementCloner *>(e.data());
        if (cloner && cloner->clonerSource == 1 && cloner->clonerExpose)
            exposed.insert(cloner->clonerExposeDescription.isEmpty() ? cloner->id : cloner->clonerExposeDescription, cloner);
    }
    for (auto it = skinTablesConfiguration.constBegin(); it != skinTablesConfiguration.constEnd(); ++it) {
        // A backslash separates the entries, so "a\b" gives "a" and "b". They are appended to what
        // the cloner already holds, so a second call would add them again.
        const QStringList rows = it.value().toString().split(QLatin1Char('\\'));
        for (SkinElementCloner *cloner : exposed.values(it.key()))
            cloner->clonerTableContent.append(rows);
    }
}

QStringList JavaScriptSkin::addSkinHotspot()
{
    const SkinSPtr strong = skin.toStrongRef();
    if (!strong || !mainScope)
        return {};
    QList<JavaScriptSkinHotspot *> templates;
    for (JavaScriptSkinBase *s : allScopes()) {
        if (auto *h = dynamic_cast<JavaScriptSkinHotspot *>(s))
            templates.append(h);
    }
    // Without hotspot templates the script gets neither the factory nor the listener below.
    if (templates.isEmpty())
        return {};
    QStringList lines;
    lines << QStringLiteral("me.addSkinHotspot=function(hotspot) {") << QStringLiteral("\tvar hsinst = null;");
    for (qsizetype i = 0; i < templates.size(); ++i) {
        JavaScriptSkinHotspot *scope = templates.at(i);
        // The template id is user text inside script strings.
        const QString id = escapeJavaScript(scope->rootElement->id);
        // Closes the previous template's block and chains the next. With templates "a" and "b", a
        // hotspot with skinid "x" fails the test for "a" and falls into the block of "b".
        if (i > 0)
            lines << QStringLiteral("\t} else");
        // The last template takes every hotspot no earlier one took.
        if (i == templates.size() - 1)
            lines << QStringLiteral("\t{");
        else
            lines << QStringLiteral("\t\tif (hotspot.skinid=='%1') {").arg(id);
        // The skinid is overwritten with the id of the chosen template, because a hotspot caught
        // by the last block may carry another one and the instance lists are keyed by it.
        lines << QStringLiteral("\t\t\thotspot.skinid = '%1';").arg(id)
              << QStringLiteral("\t\t\thsinst = new SkinHotspotClass_%1(me, hotspot);").arg(scope->rootElement->codeName)
              << QStringLiteral("\t\tif (!hotspotTemplates.hasOwnProperty(hotspot.skinid)) {")
              << QStringLiteral("\t\t\thotspotTemplates[hotspot.skinid] = [];")
              << QStringLiteral("\t\t}")
              << QStringLiteral("\t\thotspotTemplates[hotspot.skinid].push(hsinst);");
        // Hotspot instances do not receive events themselves: the main scope's handler passes each
        // event on to the instances created so far. The hasOwnProperty test is needed because a
        // template has no list until its first hotspot appears.
        for (const QString &event : scope->handlerSectionNames()) {
            mainScope->sections[event] << QStringLiteral("if (hotspotTemplates.hasOwnProperty('") + id + QStringLiteral("')) {")
                                       << QStringLiteral("\tfor(var i = 0; i < hotspotTemplates['") + id + QStringLiteral("'].length; i++) {")
                                       << QStringLiteral("\t\thotspotTemplates['") + id + QStringLiteral("'][i].fhEvent_") + event + QStringLiteral("();")
                                       << QStringLiteral("\t}")
                                       << QStringLiteral("}");
        }
    }
    lines << QStringLiteral("\t}") << QStringLiteral("\treturn hsinst;") << QStringLiteral("}");
    lines << QStringLiteral("me.removeSkinHotspots=function() {") << QStringLiteral("\thotspotTemplates = {};") << QStringLiteral("}");
    // Dropping the lists when the player removes its hotspots stops the event loops above from
    // calling instances that are gone.
    lines << QStringLiteral("player.addListener('hotspotsremoved',function() {") << QStringLiteral("\t\tme.removeSkinHotspots();")
          << QStringLiteral("});");
    return lines;
}
