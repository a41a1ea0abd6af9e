#pragma once
// The element base of a skin's tree (hotspot templates and map markers
// derive from it directly).
//
// Ownership runs downwards only: an element owns its children, actions,
// modifiers and logic blocks through the shared pointers of its lists; its own
// pointer (`self`), its parent and its skin are weak references promoted on
// use, so a tree is freed as soon as its skin (or its parent) lets go of it.
// Its stored form is the view HlvConfigSkinElement (views/).

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QWeakPointer>

class SkinElement;
class Skin;
class SkinElementAction;
class SkinElementModifier;
class SkinElementLogicBlock;
class SkinZipArchive;
class HlvConfigSkinElement;

using SkinSPtr = QSharedPointer<Skin>;
using SkinElementSPtr = QSharedPointer<SkinElement>;
using SkinElementActionSPtr = QSharedPointer<SkinElementAction>;
using SkinElementModifierSPtr = QSharedPointer<SkinElementModifier>;
using SkinElementLogicBlockSPtr = QSharedPointer<SkinElementLogicBlock>;

class SkinElement
{
public:
    explicit SkinElement(SkinSPtr skin);
    // Member-wise: the copy shares children, actions, modifiers and logic
    // blocks with its source, and `self` still names the source until the
    // copy is given its own pointer.
    SkinElement(const SkinElement &other);
    SkinElement &operator=(const SkinElement &) = delete;
    virtual ~SkinElement();

    // A new element of a kind, wrapped and given its `self`; null for the
    // kinds that have no class (0 and 14). Kind 2 gives a plain element, as
    // the reader does.
    static SkinElementSPtr create(int kind, const SkinSPtr &skin);

    // Called right after the element is wrapped in its shared pointer.
    void setSelfPointer(SkinElementSPtr pointer);
    SkinElementSPtr selfPointer() const { return self.toStrongRef(); }
    SkinElementSPtr parentElement() const { return parent.toStrongRef(); }
    SkinSPtr skinPointer() const { return skin.toStrongRef(); }

    // Moves the element under a new parent at `index` (appends when negative);
    // a null parent detaches it. Nothing happens when the skin is gone.
    void setParent(SkinElementSPtr newParent, int index);
    // Appends `child`; returns the number of children before the call (0 and
    // no change when the skin is gone).
    int appendChild(SkinElementSPtr child);
    // Makes `child` a child of this element at `index` (appends when negative).
    void insertChildAt(int index, SkinElementSPtr child);
    // Detaches `element` from this element's subtree; true when it was found.
    bool removeDescendant(const SkinElementSPtr &element);

    // The same changes for many elements at once, each in one pass over the
    // children concerned, for steps that add or remove thousands:
    // A child and the place it has (or had) among its parent's children.
    struct Place {
        SkinElementSPtr parent;
        SkinElementSPtr element;
        int index = -1;
    };
    // Detaches every element of `elements` from its parent; returns where
    // each stood, parents in the order met and places ascending within
    // each parent, which is the order restoreChildren() needs.
    static QList<Place> detachChildren(const QList<SkinElementSPtr> &elements);
    // Puts detached elements back at their places (as detachChildren gave them).
    static void restoreChildren(const QList<Place> &places);
    // Appends detached elements to `parent`'s children, in order.
    void appendChildren(const QList<SkinElementSPtr> &elements);
    // The last child (null for none), and detaching it without a search.
    SkinElementSPtr lastChild() const { return children.isEmpty() ? SkinElementSPtr() : children.constLast(); }
    void detachLastChild();
    void setMarkedRecursive(bool flag);

    // Reads a child from its node, appends it and returns it; null when the
    // node yields no element (untyped without image, an SWF element) or the
    // skin is gone.
    SkinElementSPtr fromXml(HlvConfigSkinElement *node, SkinZipArchive *archive);
    // What fromXml() reads from `node` without an archive, detached: for a
    // tree whose kinds read nothing but their view (containers and
    // rectangles, with their records), so that any thread may read it while
    // `skin` is only looked at (its version and size). Null for any other
    // tree: that one is read by fromXml() on the skin's thread.
    static SkinElementSPtr readDetached(HlvConfigSkinElement *node, const SkinSPtr &skin);

    // A deep copy of the element with its records and subtree, detached and
    // belonging to `skin`, for the clipboard. `Exact` copies member for
    // member: the copy saves as the element does. `AsRead` gives what
    // reading the element's saved form into `skin` gives: records a save
    // leaves out stay out, action sources and the HTML5 switch as the reader
    // sets them, stamps at the stored precision, node images render their
    // preview. Null where that cannot be promised: a class without its row
    // in the copier (unknown kinds), legacy modifier actions, or `AsRead`
    // into a skin older than the reader's conversions. Such copies take the
    // XML road.
    enum class CloneMode { Exact, AsRead };
    SkinElementSPtr clone(const SkinSPtr &skin, CloneMode mode) const;

    // ---- look-ups ----
    // The first descendant (depth first) whose id equals `id`, or, with
    // `pattern`, whose whole id matches the regular expression `id`.
    SkinElementSPtr findById(const QString &id, bool pattern) const;
    // The element an action target or a clone template id names, searched
    // inside this element, then under its parent, then in the whole skin.
    SkinElementSPtr resolveTargets(const QString &target, bool pattern) const;
    bool isAncestorOf(const SkinElementSPtr &element) const;
    // Appends this element's id and those below it; empty ids and ids
    // already listed are skipped.
    void collectIds(QStringList &ids) const;
    // The outermost cloner above this element (the root excluded).
    SkinElementSPtr outermostCloner() const;
    // The nearest cloner (hotspot template) above this element; null when
    // there is none or the skin is gone.
    SkinElementSPtr parentCloner() const;
    SkinElementSPtr parentHotspot() const;
    bool isInCloner() const { return !parentCloner().isNull(); }
    bool isInHotspot() const { return !parentHotspot().isNull(); }
    bool usesLogicTrigger(int trigger) const;
    // The first logic block of a `SkinLogicProperty`.
    SkinElementLogicBlockSPtr logicBlock(int property) const;
    // Blocks with at least one condition on `trigger`, each once, in order.
    QList<SkinElementLogicBlockSPtr> logicBlocksWithTrigger(int trigger) const;

    // ---- scopes and tree rows ----
    // Whether generated code of this element can address `target`: a
    // descendant with no cloner or clone template in between.
    bool isTargetReachable(const SkinElementSPtr &target) const;
    // Stores the tree view depth in the subtree; returns the rows it takes.
    int updateTreeDepth(int depth);
    SkinElementSPtr findFirstHotspot() const;
    SkinElementSPtr findFirstMarker() const;
    SkinElementSPtr findFirstText() const;
    bool containsText() const;
    // Kinds that take the "Set Value" action.
    bool acceptsSetValue() const;

    virtual bool isNotInHtml5() const;

    // ---- geometry: canvas pixels unless a unit is named ----
    virtual float anchorOriginX() const;
    virtual float anchorOriginY() const;
    virtual float pixelX() const;
    virtual float pixelY() const;
    virtual float canvasLeft() const;
    virtual float canvasTop() const;
    virtual float cachedX() const { return m_cachedX; }
    virtual float cachedY() const { return m_cachedY; }
    virtual double rawX() const { return x; }
    virtual double rawY() const { return y; }
    virtual QString xPosCss() const { return xPosCSS; }
    virtual QString yPosCss() const { return yPosCSS; }
    virtual int xUnit() const { return m_xUnit; }
    virtual QString xUnitSuffix() const;
    virtual int yUnit() const { return m_yUnit; }
    virtual QString yUnitSuffix() const;
    virtual bool useXPosCss() const { return useXPosCSS; }
    virtual bool useYPosCss() const { return useYPosCSS; }
    virtual float pixelWidth() const;
    virtual float pixelHeight() const;
    virtual float percentWidth() const { return 0; }
    virtual float percentHeight() const { return 0; }
    virtual int borderWidthAll() const { return 0; }
    virtual int borderLeft() const { return 0; }
    virtual int borderRight() const { return 0; }
    virtual int borderTop() const { return 0; }
    virtual int borderBottom() const { return 0; }
    virtual int borderLeftRight() const { return 0; }
    virtual int borderTopBottom() const { return 0; }
    virtual void setCanvasX(float canvasX);
    virtual void setCanvasY(float canvasY);
    virtual void setPixelX(float value);
    virtual void setPixelY(float value);
    virtual void setRawX(float value) { x = value; }
    virtual void setRawY(float value) { y = value; }
    virtual void setXPosCss(const QString &css) { xPosCSS = css; }
    virtual void setYPosCss(const QString &css) { yPosCSS = css; }
    virtual void setUseXPosCss(bool use) { useXPosCSS = use; }
    virtual void setUseYPosCss(bool use) { useYPosCSS = use; }
    virtual void setXUnit(int unit) { m_xUnit = unit; }
    virtual void changeXUnit(int unit);
    virtual void setYUnit(int unit) { m_yUnit = unit; }
    virtual void changeYUnit(int unit);
    virtual void setCachedX(float value) { m_cachedX = value; }
    virtual void setCachedY(float value) { m_cachedY = value; }
    virtual void moveX(float delta);
    virtual void moveY(float delta);
    virtual bool hitTest(int x, int y, bool precise, SkinElementSPtr scope) const;
    virtual bool intersects(const QRect &rect) const;

    // Writes the element with its records and children into its node; a
    // negative `counter` (the root) writes only the children. With a null
    // archive assets travel as base64 text.
    virtual void save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter);
    virtual void load(HlvConfigSkinElement *node, SkinZipArchive *archive);

    virtual QRect boundingRect() const;
    virtual QPointF positionPoint() const;
    virtual QRect selectionRect(bool flag) const;
    virtual QRect boundingRectWithChildren(bool flag) const;

    virtual int kind() const;

    // Offset of the anchor point from the element's outer left (top) edge,
    // borders included, truncated to whole pixels.
    int horizontalPosition() const;
    int verticalPosition() const;

    // The offsets in pixels (percent taken of the parent's size).
    double xPixels() const;
    double yPixels() const;
    // Changes the anchor keeping the canvas place; values outside 0 to 8 are ignored.
    void setAnchor(int value);
    // Editor picking: the topmost element under a canvas point, or null.
    SkinElementSPtr elementAt(int x, int y, bool precise, SkinElementSPtr scope) const;
    // Stores a position written by skins before document version 3.
    void setLegacyX(float value);
    void setLegacyY(float value);

    // The parent's pixel size, the canvas size for an element without parent.
    float parentPixelWidth() const;
    float parentPixelHeight() const;

    QWeakPointer<SkinElement> self;
protected:
    // Behind the accessors above (the names are taken by them).
    float m_cachedX = 0;
    float m_cachedY = 0;
    int m_xUnit = 0; // SkinUnit
    int m_yUnit = 0;
public:
    double x = 0;
    double y = 0;
    QString xPosCSS;
    QString yPosCSS;
    bool useXPosCSS = false;
    bool useYPosCSS = false;
    int anchor = 0; // column = anchor % 3, row = anchor / 3
    int center = 4; // transform origin, same layout
    QWeakPointer<SkinElement> parent;
    QString id;
    QString fileBaseName; // transient: names the asset entries of the skin file
    QString codeName;     // transient: the element's name in generated scripts (me._<codeName>)
    int zIndex = -10000;  // -10000: not set
    bool permeable = false;
    QString hotspotProxy;
    float alpha = 1.0f;
    float angle = 0;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    bool visible = true;
    bool handCursor = false;
    bool notInHTML5 = false;
    QString cssClasses;
    QString cssStyles;
    QString cssStylesInner;
    int keyCode = -1;  // -1: no key
    bool noTranslation = false;
    int tabIndex = -1; // -1: not set
    QString ariaLabel;
    QString ariaDescription;
    QString ariaDetails;
    QString ariaRole;
    bool ariaHidden = false;
    QString notes;
    bool marked = false;
    bool guiHide = false;
    bool guiTreeClose = false;
    bool guiLock = false;
    int treeDepth = 0;
    QColor highlightColor;
    QWeakPointer<Skin> skin;
    QList<SkinElementSPtr> children;
    QList<SkinElementActionSPtr> actions;
    QList<SkinElementModifierSPtr> modifiers;
    QList<SkinElementLogicBlockSPtr> logicBlocks;
    bool isCloneTemplate = false;
};
