#pragma once
// The element base of a skin's tree and the kinds that derive from it
// directly (hotspot templates and map markers).
//
// Ownership runs downwards only: an element owns its children, actions,
// modifiers and logic blocks through the shared pointers of its lists; its own
// pointer (`self`), its parent and its skin are weak references promoted on
// use, so a tree is freed as soon as its skin (or its parent) lets go of it.

#include <QColor>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QWeakPointer>

class Skin;
class SkinElement;
class SkinElementAction;
class SkinElementModifier;
class SkinElementLogicBlock;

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

    // Called right after the element is wrapped in its shared pointer.
    void setSelfPointer(SkinElementSPtr pointer);
    SkinElementSPtr selfPointer() const { return self.toStrongRef(); }
    SkinElementSPtr parentElement() const { return parent.toStrongRef(); }
    SkinSPtr skinPointer() const { return skin.toStrongRef(); }

    // Moves the element under a new parent at `index` (appends when negative);
    // nothing happens when the skin is gone.
    void setParent(SkinElementSPtr newParent, int index);
    // Appends `child`; returns the number of children before the call (0 and
    // no change when the skin is gone).
    int appendChild(SkinElementSPtr child);

    virtual bool isNotInHtml5() const;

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
    virtual void setRawX(float value) { x = value; }
    virtual void setRawY(float value) { y = value; }
    virtual void setXPosCss(const QString &css) { xPosCSS = css; }
    virtual void setYPosCss(const QString &css) { yPosCSS = css; }
    virtual void setUseXPosCss(bool use) { useXPosCSS = use; }
    virtual void setUseYPosCss(bool use) { useYPosCSS = use; }
    virtual void setXUnit(int unit) { m_xUnit = unit; }
    virtual void setYUnit(int unit) { m_yUnit = unit; }
    virtual void setCachedX(float value) { m_cachedX = value; }
    virtual void setCachedY(float value) { m_cachedY = value; }

    virtual int kind() const;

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

// The template that the player clones for each point hotspot of a tour.
class SkinElementHotspot : public SkinElement
{
public:
    explicit SkinElementHotspot(SkinSPtr skin);
    SkinElementHotspot(const SkinElementHotspot &other) = default;
    ~SkinElementHotspot() override;
    int kind() const override;

    bool distort = false;
    float distortDistance = 500;
};

// A node marker on maps and floor plans.
class SkinElementMarker : public SkinElement
{
public:
    explicit SkinElementMarker(SkinSPtr skin);
    SkinElementMarker(const SkinElementMarker &other) = default;
    ~SkinElementMarker() override;
    int kind() const override;

    QString normalCloneId;
    QString activeCloneId;
    QString nodeId;
};
