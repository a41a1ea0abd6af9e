// The placeholder operations of the code scopes: skin texts with "$" codes
// become script expressions that follow the player, hotspots, clones, user
// data and skin variables.

#include "jsplaceholderpasses.h"

#include "javascriptskinbase.h"

#include "fhenumtables.h"
#include "fhproject.h"
#include "fhtext.h"
#include "jsplaceholderexpression.h"
#include "jsskinelement.h"
#include "skin.h"
#include "skinelementcloner.h"
#include "skinelementresizable.h"
#include "skinvariable.h"

namespace {

// Update-event ids of the skin vocabulary.
enum : int {
    EventTimer = 5,
    EventChangeNode = 10,
    EventPositionChanged = 12,
    EventProjectionChanged = 13,
    EventClonerChanged = 28,
    EventDownloadProgress = 29,
    EventActiveHotspotChanged = 33,
};

// Keys of the project vocabulary's placeholder code table.
enum : int {
    KeyB = 0, KeyT = 1, KeyBigB = 2, KeyBigT = 3, KeyP = 4, KeyAp = 5, KeyAn = 6, KeyAt = 7, KeyAf = 8, KeyAhf = 9,
    KeyAvf = 10, KeyAdf = 11, KeyAr = 12, KeyAo = 13, KeyHs = 14, KeyHd = 15, KeyHu = 16, KeyHt = 17, KeyHap = 18,
    KeyHat = 19, KeyHDm = 20, KeyHDk = 21, KeyHDf = 22, KeyHDmi = 23, KeyHDy = 24, KeyHc = 25, KeyHid = 26, KeyHSid = 27,
    KeyUt = 28, KeyLat = 36, KeyLng = 37, KeyAlt = 38, KeyAltf = 39, KeyHdg = 40, KeySvl = 41, KeyUpt = 42,
    KeyUnode = 50, KeyUcnode = 51, KeyNode = 52, KeyUn = 53, KeyNext = 54, KeyPrev = 55, KeyBack = 56, KeyStart = 57,
    KeyCtag = 58, KeyCtitle = 59, KeyCnodecount = 60, KeyCdesc = 61,
};

QString code(int key)
{
    return placeholderToken(key);
}

// The eight user-data text fields, translated by the player, in code order.
const char *const userdataSuffixes[] = {".title)", ".description)", ".author)", ".datetime)",
                                        ".copyright)", ".source)", ".information)", ".comment)"};

const QString hotspotIdExpression = QStringLiteral("me.hotspot ? me.hotspot.id : (player.hotspot ? player.hotspot.id : '')");

bool holdsPrefix(const QString &source, const char *prefix)
{
    const QLatin1String p(prefix);
    return source.contains(QLatin1Char('$') + p) || source.contains(QStringLiteral("$(") + p);
}

// The distance codes of hotspot templates and clones, each precision form
// before its plain code.
struct DistanceCode {
    int key;
    const char *factor;
};
const DistanceCode distanceCodes[] = {
    {KeyHDm, ""}, {KeyHDk, " * 0.001"}, {KeyHDf, " * 3.28084"}, {KeyHDmi, " * 0.000621371"}, {KeyHDy, " * 1.09361"},
};

} // namespace

void JsPlaceholderPasses::nodePlaceholderCode(JsPlaceholderExpression &e)
{
    if (!e.source.contains(QLatin1Char('$')))
        return;
    const struct {
        int key;
        const char *js;
        int event;
    } tracked[] = {
        {KeyNode, "player.getCurrentNode()", EventChangeNode},
        {KeyNext, "player.getNextNode()", EventChangeNode},
        {KeyPrev, "player.getPrevNode()", EventChangeNode},
        {KeyBack, "player.getLastVisitedNode()", EventChangeNode},
        {KeyStart, "player.getStartNode()", EventChangeNode},
        {KeyAp, "player.getPanN().toFixed(1)", EventPositionChanged},
        {KeyAn, "player.getPanNorth().toFixed(1)", EventPositionChanged},
        {KeyAt, "player.getTilt().toFixed(1)", EventPositionChanged},
        {KeyAr, "player.getRoll().toFixed(1)", EventPositionChanged},
        {KeyAf, "player.getFov().toFixed(2)", EventPositionChanged},
        {KeyAvf, "player.getVFov().toFixed(2)", EventPositionChanged},
        {KeyAhf, "player.getHFov().toFixed(2)", EventPositionChanged},
        {KeyAdf, "player.getDFov().toFixed(2)", EventPositionChanged},
        {KeyAo, "player.getProjection().toFixed(0)", EventProjectionChanged},
        {KeyP, "(player.getPercentLoaded()*100.0).toFixed(0)", EventDownloadProgress},
        // Bytes and kilobytes against a nominal total of 100000 bytes.
        {KeyB, "(player.getPercentLoaded()*100000.0).toFixed(0)", EventDownloadProgress},
        {KeyT, "(100000.0).toFixed(0)", EventDownloadProgress},
        {KeyBigB, "(player.getPercentLoaded()*100.0).toFixed(1)", EventDownloadProgress},
        {KeyBigT, "(100.0).toFixed(1)", EventDownloadProgress},
    };
    for (const auto &t : tracked)
        replaceTrackedPlaceholder(e, code(t.key), QLatin1String(t.js), t.event);
    replacePlaceholder(e, QStringLiteral("r"), QStringLiteral("player.getBasePath()"), true);
    replacePlaceholder(e, QStringLiteral("sr"), QStringLiteral("basePath"), true);
    replacePlaceholder(e, QStringLiteral("ver"), QStringLiteral("navigator.appVersion"), true);
    m_scope.userdataPlaceholderCode(e);
    // The hotspot the player reports as active (templates have their own).
    const struct {
        int key;
        const char *js;
    } active[] = {
        {KeyHs, "player.hotspot.title"}, {KeyHd, "player.hotspot.description"}, {KeyHu, "player.hotspot.url"},
        {KeyHt, "player.hotspot.target"}, {KeyHid, "player.hotspot.id"},
    };
    for (const auto &a : active)
        replaceTrackedPlaceholder(e, code(a.key), QLatin1String(a.js), EventActiveHotspotChanged);
    m_scope.variablePlaceholderCode(e);
}

void JsPlaceholderPasses::trackTextChange(QList<int> *events, int id, const QString &newText, QString *oldText)
{
    if (!events || !oldText || events->contains(id) || newText == *oldText)
        return;
    events->append(id);
    *oldText = newText;
}

void JsPlaceholderPasses::hotspotPlaceholderCode(JsPlaceholderExpression &e)
{
    const struct {
        int key; // -1: the code below
        const char *fixed;
        const char *js;
    } fields[] = {
        {KeyHs, nullptr, "player._(me.hotspot.title)"},
        {KeyHd, nullptr, "player._(me.hotspot.description)"},
        {KeyHu, nullptr, "player._(me.hotspot.url)"},
        {KeyHt, nullptr, "player._(me.hotspot.target)"},
        {-1, "hi", "me.hotspot.id"},
        {KeyHap, nullptr, "me.hotspot.pan"},
        {KeyHat, nullptr, "me.hotspot.tilt"},
        {-1, "cnode", "me.fhUserdata.nodeid"},
        {KeyHc, nullptr, "me.hotspot.customimage"},
        {KeyHid, nullptr, "me.hotspot.id"},
        {KeyHSid, nullptr, "me.hotspot.skinid"},
    };
    for (const auto &f : fields)
        replaceTrackedPlaceholder(e, f.key < 0 ? QLatin1String(f.fixed) : code(f.key), QLatin1String(f.js), EventChangeNode);
    // The hotspot's distance is in metres.
    for (const DistanceCode &d : distanceCodes) {
        const QString c = code(d.key);
        if (c.isEmpty())
            continue;
        const QString pattern = QStringLiteral("(Number(me.hotspot.distance%1)).toFixed(%2)").arg(QLatin1String(d.factor));
        replaceTrackedPrecisionPlaceholders(e, c + QStringLiteral(":%"), pattern.arg(QLatin1Char('%')), EventChangeNode);
        replaceTrackedPlaceholder(e, c, pattern.arg(QLatin1Char('1')), EventChangeNode);
    }
}

// The node link of a clone's node, "{" + id + "}", as an expression of its
// own in the record's quote style, so it is right in either literal and in
// the parameter list.
static QString nodeLinkExpression(const JsPlaceholderExpression &e)
{
    return e.singleQuoted ? QStringLiteral("'{'+me.fhNodeId+'}'") : QStringLiteral("\"{\"+me.fhNodeId+\"}\"");
}

void JsPlaceholderPasses::cloneElementPlaceholderCode(JsPlaceholderExpression &e)
{
    replacePlaceholder(e, code(KeyHu), nodeLinkExpression(e), true);
    replacePlaceholder(e, code(KeyHs), QStringLiteral("me.fhUserdata.title"), true);
    for (const DistanceCode &d : distanceCodes) {
        const QString c = code(d.key);
        if (c.isEmpty())
            continue;
        const QString distance = QStringLiteral("player.getNodeDistance(player.getCurrentNode(), me.fhNodeId)");
        const QString pattern = *d.factor ? QStringLiteral("(") + distance + QLatin1String(d.factor) + QStringLiteral(").toFixed(%1)")
                                          : distance + QStringLiteral(".toFixed(%1)");
        replacePrecisionPlaceholders(e, c + QStringLiteral(":%"), pattern.arg(QLatin1Char('%')));
        replacePlaceholder(e, c, pattern.arg(QLatin1Char('1')), true);
    }
    replaceTrackedPlaceholder(e, code(KeyCtag), QStringLiteral("me.fhTag"), EventClonerChanged);
    replacePlaceholder(e, QStringLiteral("cptag"), QStringLiteral("me.parentScope.fhTag"), true);
    replacePlaceholder(e, QStringLiteral("cpptag"), QStringLiteral("me.parentScope.parentScope.fhTag"), true);
    replaceTrackedPlaceholder(e, code(KeyCtitle), QStringLiteral("me.fhTitle"), EventClonerChanged);
    replaceTrackedPlaceholder(e, code(KeyCdesc), QStringLiteral("me.fhDescription"), EventClonerChanged);
    replaceTrackedPlaceholder(e, code(KeyCnodecount), QStringLiteral("me.fhNodeCount"), EventClonerChanged);
    replacePlaceholder(e, QStringLiteral("cnode"), QStringLiteral("me.fhNodeId"), true);
    m_scope.userdataPlaceholderCode(e);
}

void JsPlaceholderPasses::cloneParentPlaceholderCode(JsPlaceholderExpression &e)
{
    replacePlaceholder(e, code(KeyHu), nodeLinkExpression(e), true);
    replacePlaceholder(e, code(KeyHs), QStringLiteral("me.fhUserdata.title"), true);
    m_scope.userdataPlaceholderCode(e);
}

void JsPlaceholderPasses::textExpressionCode(JsPlaceholderExpression &e, bool allowScript)
{
    static const QLatin1String scriptPrefix("javascript:");
    if (allowScript && e.source.startsWith(scriptPrefix, Qt::CaseInsensitive)) {
        const QString script = e.source.mid(scriptPrefix.size()).trimmed();
        e.source = e.expression = e.translationFormat = script;
        return;
    }
    QString text = e.source;
    if (const QSharedPointer<QObject> object = m_scope.projectObject()) {
        if (auto *project = qobject_cast<FhProject *>(object.data()))
            text = project->userTextToHtml(text);
    }
    // The user's text is a string here, never code: every quote, backslash,
    // line break and "</" is escaped for the literal.
    const QString literal = QLatin1Char('"') + QString::fromLatin1(escapeJavaScriptBytes(text)) + QLatin1Char('"');
    e.source = e.expression = e.translationFormat = literal;
    e.singleQuoted = false;
    templatePlaceholderCode(e);
    m_scope.nodePlaceholderCode(e);
    e.simplify();
}

void JsPlaceholderPasses::templatePlaceholderCode(JsPlaceholderExpression &e)
{
    const auto *cloner = dynamic_cast<const SkinElementCloner *>(m_scope.rootElement.data());
    // A clone of a hotspot cloner gets the hotspot and the clone replacements.
    if (m_scope.scopeKind == 1 || (m_scope.scopeKind == 2 && cloner && cloner->clonerSource == 3))
        m_scope.hotspotPlaceholderCode(e);
    if (m_scope.scopeKind == 2)
        m_scope.cloneElementPlaceholderCode(e);
    else if (m_scope.scopeKind == 3)
        m_scope.cloneParentPlaceholderCode(e);
}

void JsPlaceholderPasses::elementPlaceholderCode(const SkinElement *element, JsPlaceholderExpression &e)
{
    if (JsSkinElement::isInHotspot(element)) {
        m_scope.hotspotPlaceholderCode(e);
        e.simplify();
    }
    if (JsSkinElement::isInCloner(element)) {
        m_scope.cloneElementPlaceholderCode(e);
        e.simplify();
    }
    if (JsSkinElement::isInCloneSource(element)) {
        m_scope.cloneParentPlaceholderCode(e);
        e.simplify();
    }
}

void JsPlaceholderPasses::userdataPlaceholderCode(JsPlaceholderExpression &e)
{
    if (!e.source.contains(QLatin1Char('$')))
        return;
    const QString u = QStringLiteral("me.fhUserdata");
    const auto fields = [&](int firstKey, const QStringList &fixedCodes, const QString &object) {
        for (int i = 0; i < 8; ++i) {
            const QString c = firstKey >= 0 ? code(firstKey + i) : fixedCodes.value(i);
            replaceTrackedPlaceholder(e, c, QStringLiteral("player._(") + object + QLatin1String(userdataSuffixes[i]), EventChangeNode);
        }
    };
    if (holdsPrefix(e.source, "u")) {
        fields(KeyUt, {}, u);
        replaceTrackedPlaceholder(e, code(KeyUnode), u + QStringLiteral(".nodeid"), EventChangeNode);
        replaceTrackedPlaceholder(e, code(KeyUcnode), u + QStringLiteral(".customnodeid"), EventChangeNode);
        replaceTrackedPlaceholder(e, code(KeyUn), u + QStringLiteral(".customnodeid"), EventChangeNode);
        replaceTrackedPlaceholder(e, QStringLiteral("utag"), u + QStringLiteral(".tags"), EventChangeNode);
    }
    replaceTrackedPlaceholder(e, code(KeyLat), u + QStringLiteral(".latitude"), EventChangeNode);
    replaceTrackedPlaceholder(e, code(KeyLng), u + QStringLiteral(".longitude"), EventChangeNode);
    if (!code(KeyAlt).isEmpty()) {
        replaceTrackedPrecisionPlaceholders(e, code(KeyAlt) + QStringLiteral(":%"), QStringLiteral("(") + u + QStringLiteral(".altitude).toFixed(%)"),
                                            EventChangeNode);
        replaceTrackedPlaceholder(e, code(KeyAlt), u + QStringLiteral(".altitude"), EventChangeNode);
    }
    // Feet: 3.28084 to the metre.
    if (!code(KeyAltf).isEmpty()) {
        replaceTrackedPrecisionPlaceholders(e, code(KeyAltf) + QStringLiteral(":%"),
                                            QStringLiteral("(") + u + QStringLiteral(".altitude * 3.28084).toFixed(%)"), EventChangeNode);
        replaceTrackedPlaceholder(e, code(KeyAltf), u + QStringLiteral(".altitude * 3.28084"), EventChangeNode);
    }
    replaceTrackedPlaceholder(e, code(KeyHdg), u + QStringLiteral(".heading"), EventChangeNode);
    replaceTrackedPlaceholder(e, code(KeySvl), u + QStringLiteral(".streetviewlink"), EventChangeNode);
    if (holdsPrefix(e.source, "up"))
        fields(KeyUpt, {}, QStringLiteral("player.getNodeUserdata('_master')"));
    if (holdsPrefix(e.source, "uf")) {
        fields(-1, {QStringLiteral("uft"), QStringLiteral("ufd"), QStringLiteral("ufa"), QStringLiteral("ufe"), QStringLiteral("ufc"),
                    QStringLiteral("ufs"), QStringLiteral("ufi"), QStringLiteral("ufo")},
               QStringLiteral("player.getNodeUserdata('_first')"));
    }
}

void JsPlaceholderPasses::variablePlaceholderCode(JsPlaceholderExpression &e)
{
    const SkinSPtr skin = m_scope.skinModel();
    const QString before = e.expression;
    for (;;) {
        qsizetype at = e.expression.indexOf(QLatin1String("$(*"));
        if (at < 0)
            at = e.expression.indexOf(QLatin1String("$(;"));
        if (at < 0)
            break;
        const qsizetype close = e.expression.indexOf(QLatin1Char(')'), at + 3);
        if (close < 0)
            break;
        // The name is taken from the literal, so it is already escaped for it.
        const QString name = e.expression.mid(at + 3, close - at - 3);
        QString value = QStringLiteral("player.getVariableValue('%1', %2)").arg(name, hotspotIdExpression);
        if (m_scope.scopeKind != 0 && skin) {
            for (const SkinVariable *variable : std::as_const(skin->variables)) {
                if (escapeJavaScript(variable->name) != name)
                    continue;
                if (variable->propertyType == 0)
                    value = QStringLiteral("player.getNodeUserdataPropValue(me.fhUserdata.nodeid, '%1')").arg(name);
                else if (variable->propertyType == 1)
                    value = QStringLiteral("player.getHotspotPropValue(player.getCurrentNode(), %1, '%2')").arg(hotspotIdExpression, name);
                break;
            }
        }
        const QString beforeName = e.expression;
        replacePlaceholder(e, QLatin1Char('*') + name, value, true);
        replacePlaceholder(e, QLatin1Char(';') + name, value, true);
        // A name that the replacement cannot remove would loop for ever.
        if (e.expression == beforeName)
            break;
    }
    if (e.expression != before)
        e.addUpdateEvent(EventTimer);
}
