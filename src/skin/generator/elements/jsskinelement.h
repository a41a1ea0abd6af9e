#pragma once
// The emitter of one skin element: builds the element's page node in the
// generated script and collects the element's per-event code in its own
// sections, which the code scope later wires into handlers and listeners.
// The base serves the plain element kind; one subclass per kind adds to it.
//
// An emitter holds its element (shared) and its scope (not owned; the
// generator keeps scopes alive longer than emitters). The generator owns the
// emitters. Every operation recomputes its text from the element, so calling
// one twice gives the same lines (appenders append twice).

#include "jscodesections.h"
#include "skinelement.h"

#include <QByteArray>
#include <QMap>
#include <QRect>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

class FhPanoramaNode;
class FhProgress;
class JavaScriptSkinBase;
class JsPlaceholderExpression;
using FhProgressSPtr = QSharedPointer<FhProgress>;

// CSS property name to value. A name beginning with "@" is written with the
// browser's prefix and plainly; a value beginning with "!" is a script
// expression spliced into the style text.
using JsCssMap = QMap<QString, QString>;

class JsSkinElement
{
public:
    JsSkinElement(JavaScriptSkinBase *scope, const SkinElementSPtr &element);
    JsSkinElement(const JsSkinElement &) = delete;
    JsSkinElement &operator=(const JsSkinElement &) = delete;

    // The virtual operations, in the order the derived generators rely on.
    virtual QStringList creationCode() const;
    virtual QStringList styleCode() const;
    virtual int radiusPadding() const;
    virtual JsCssMap positionCss() const;
    virtual QStringList inlineDataUrl(const QString &target, const QByteArray &data, const QString &mimeType) const;
    virtual QString innerCssStyles() const;
    virtual ~JsSkinElement();
    // The element block: creation code, runtime properties, class, style.
    virtual QStringList elementProperties() const;
    virtual QStringList viewerInitCode() const;
    virtual QStringList lateInitCode() const;
    virtual QStringList configLoadedCode() const;
    virtual QStringList isActiveCode() const;
    virtual QStringList elementNodeIdCode() const;
    virtual bool generateNodeImages(FhProgressSPtr progress);
    // The level of the node's picture pyramid the pictures generateNodeImages
    // renders of the node read (0: the full picture); -1 when it renders none.
    virtual int nodeImageSourceLevel(FhPanoramaNode &node) const;
    virtual void eventHandlerCode();
    virtual void activeChangeCode();
    virtual QRect elementRect() const;
    virtual int parentBorderWidth() const;
    virtual int borderWidth() const;
    virtual QString xPlacement() const;
    virtual QString yPlacement() const;
    virtual QString widthCss() const;
    virtual QString heightCss() const;

    // The element's code name: "me._" + this addresses its node.
    QString elementId() const;
    // The folder, with a trailing '/', where the page finds the element's
    // copied media files.
    QString mediaFolder() const;
    // The placements with placeholders turned into script splices.
    QString xPlacementExpanded() const;
    QString yPlacementExpanded() const;

    // ---- section appenders ----
    void addActivateCode(const QStringList &lines) { append(JsSection::Activate, lines); }
    void addBeforeChangeNodeCode(const QStringList &lines) { append(JsSection::BeforeChangeNode, lines); }
    void addChangeNodeCode(const QStringList &lines) { append(JsSection::ChangeNode, lines); }
    void addClickCode(const QStringList &lines) { append(JsSection::Click, lines); }
    void addCSizeChangedCode(const QStringList &lines) { append(JsSection::CSizeChanged, lines); }
    void addCTimerCode(const QStringList &lines) { append(JsSection::CTimer, lines); }
    void addDeactivateCode(const QStringList &lines) { append(JsSection::Deactivate, lines); }
    void addDblClickCode(const QStringList &lines) { append(JsSection::DblClick, lines); }
    void addFullscreenEnterCode(const QStringList &lines) { append(JsSection::FullscreenEnter, lines); }
    void addFullscreenExitCode(const QStringList &lines) { append(JsSection::FullscreenExit, lines); }
    void addImagesReadyCode(const QStringList &lines) { append(JsSection::ImagesReady, lines); }
    void addLateInitCode(const QStringList &lines) { append(JsSection::LateInit, lines); }
    void addConfigLoadedCode(const QStringList &lines) { append(JsSection::ConfigLoaded, lines); }
    void addTilesReadyCode(const QStringList &lines) { append(JsSection::TilesReady, lines); }
    void addMediaEndedCode(const QStringList &lines) { append(JsSection::MediaEnded, lines); }
    void addMouseDownCode(const QStringList &lines) { append(JsSection::MouseDown, lines); }
    void addMouseDownCode(const QString &line) { append(JsSection::MouseDown, QStringList{line}); }
    void addMouseMoveCode(const QStringList &lines) { append(JsSection::MouseMove, lines); }
    void addMouseOutCode(const QStringList &lines) { append(JsSection::MouseOut, lines); }
    void addMouseOutCode(const QString &line) { append(JsSection::MouseOut, QStringList{line}); }
    void addMouseOverCode(const QStringList &lines) { append(JsSection::MouseOver, lines); }
    void addMouseOverCode(const QString &line) { append(JsSection::MouseOver, QStringList{line}); }
    void addMouseUpCode(const QStringList &lines) { append(JsSection::MouseUp, lines); }
    void addMouseUpCode(const QString &line) { append(JsSection::MouseUp, QStringList{line}); }
    void addPlayerStateChangedCode(const QStringList &lines) { append(JsSection::PlayerStateChanged, lines); }
    void addPressedCode(const QStringList &lines) { append(JsSection::Pressed, lines); }
    void addTilesRequestedCode(const QStringList &lines) { append(JsSection::TilesRequested, lines); }
    void addTimerCode(const QStringList &lines) { append(JsSection::Timer, lines); }
    void addTouchEndCode(const QStringList &lines) { append(JsSection::TouchEnd, lines); }
    void addSizeChangedCode(const QStringList &lines) { append(JsSection::SizeChanged, lines); }
    void addVarChangedCode(const QString &variable, const QStringList &lines) { append(JsSection::VarChanged + variable, lines); }

    // ---- has-code tests ----
    bool hasActivationCode() const { return hasLines(JsSection::Activate) || hasLines(JsSection::Deactivate); }
    bool hasMouseMoveCode() const { return hasLines(JsSection::MouseMove); }
    bool hasMouseOverCode() const { return hasLines(JsSection::MouseOver); }
    bool hasPressedCode() const { return hasLines(JsSection::Pressed); }
    bool hasLines(const QString &section) const { return !sections.value(section).isEmpty(); }

    // ---- scope predicates: the element itself or an ancestor qualifies ----
    static bool isInCloner(const SkinElement *element);
    static bool isInHotspot(const SkinElement *element);
    static bool isInCloneSource(const SkinElement *element);
    // Inside a cloner, a hotspot template or a clone source: the element
    // exists once per clone, hotspot or marker at run time.
    bool isInTemplate() const;
    // The nearest ancestor scroll area (the element itself not counted).
    static SkinElementSPtr parentScrollarea(const SkinElement *element);

    // The keyword of the element's kind, as used in class names and fhType.
    QString kindKeyword() const;

    JavaScriptSkinBase *scope = nullptr;
    SkinElementSPtr element;
    JsCodeSections sections;

    // A CSS text of the user for a single-quoted style string: escaped, and
    // never taken for a script expression (a leading "!").
    static QString userCss(const QString &text);

    // Action sources the emitters look for.
    static constexpr int SourceClick = 3;
    static constexpr int SourceActivate = 17;
    static constexpr int SourceDeactivate = 18;

protected:
    // True when one of the element's actions starts from `source`.
    bool hasActionOn(int source) const;
    void append(const QString &section, const QStringList &lines) { sections[section].append(lines); }
    // A placement value with its placeholders expanded by the scope.
    QString expandPlacement(const QString &value) const;
    // Listeners that run `call` again after every player event the
    // expression's placeholders depend on; the timer alone covers all others.
    QStringList placeholderListeners(const JsPlaceholderExpression &expression, const QString &call) const;
    // A script expression for a label or alternative text, translated, with
    // its placeholders following what they name; the listeners that run
    // `call` when that changes go to `listeners`.
    QString labelExpression(const QString &text, const QString &call, QStringList &listeners) const;
    // The base steps of positionCss, for the kinds that replace it.
    JsCssMap basePositionCss() const;
    // CSS properties as lines that add to the style text `hs`: a value
    // starting with "!" is a script expression, a name starting with "@" is
    // written once more with the browser prefix.
    static QStringList styleLines(const JsCssMap &css);
};
