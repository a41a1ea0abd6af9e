// Skin XML of elements: the common and resizable layers, the element
// factory, and the kinds without boxes or pictures (hotspot templates,
// markers, containers, cloners, timers, videos, code).

#include "hlvconfigskin.h"
#include "skin.h"
#include "skinelementimage.h"
#include "skinelementrectangle.h"
#include "skinelementunknown.h"
#include "skinfiletexts.h"
#include "skinfunctions.h"
#include "skinrecords.h"
#include "skinvocabulary.h"
#include "skinxmlio.h"

#include "fhasker.h"

using namespace SkinXmlIo;

namespace {

constexpr int FirstModifierAction = 1000; // action types that are modifiers of old files
constexpr int TogglePositionAction = 18;
// The two sources are filled in by SkinElement::load for actions stored without one.
constexpr int PressedSource = 5;
constexpr int ClickSource = 3;

// Old files stored modifiers as actions: action type -> modifier type and source.
struct LegacyModifier {
    // The entries are words rather than numbers and are looked up in the vocabulary when an old
    // action is converted.
    const char *action;
    const char *type;
    const char *source;
};

// Scaling does not use the plain angle: "scalexpan" is driven by "cospan" and "scalexfov" by
// "tanfov". Rotating and moving take pan, tilt and fov directly.
const LegacyModifier legacyModifiers[] = {
    {"rotatepan", "rotate", "pan"},     {"rotatetilt", "rotate", "tilt"},   {"rotatefov", "rotate", "fov"},
    {"scalexpan", "scalex", "cospan"},  {"scaleypan", "scaley", "cospan"},  {"scalextilt", "scalex", "costilt"},
    {"scaleytilt", "scaley", "costilt"}, {"scalexfov", "scalex", "tanfov"}, {"scaleyfov", "scaley", "tanfov"},
    {"movexpan", "movex", "pan"},       {"moveypan", "movey", "pan"},       {"movextilt", "movex", "tilt"},
    {"moveytilt", "movey", "tilt"},     {"movexfov", "movex", "fov"},       {"moveyfov", "movey", "fov"},
};

SkinElementModifierSPtr modifierFromAction(HlvConfigSkinElementAction *node, int actionType,
                                           const SkinElementSPtr &element)
{
    auto modifier = SkinElementModifierSPtr::create(element);
    // The table is keyed by word, so the number is turned into its keyword first. The words in it
    // are unique, so at most one row applies although the loop runs on; with no match, type and
    // source stay as the modifier was created.
    const QString word = SkinVocabulary::keyword(SkinEnum::ActionType, actionType);
    for (const LegacyModifier &m : legacyModifiers) {
        if (word == QLatin1StringView(m.action)) {
            modifier->modifierType = SkinVocabulary::value(SkinEnum::ModifierType, QLatin1StringView(m.type), 0);
            modifier->modifierSource = SkinVocabulary::value(SkinEnum::ModifierSource, QLatin1StringView(m.source), 0);
        }
    }
    // The action's first value becomes the offset and its second the factor. Empty or unreadable
    // text gives the neutral values 0 and 1. The conversion expects a decimal point, so "1,5" as
    // second value counts as unreadable and gives 1.
    bool ok = false;
    const double offset = node->actionValue().toDouble(&ok);
    modifier->offset = ok ? float(offset) : 0.0f;
    const double factor = node->actionValue2().toDouble(&ok);
    modifier->factor = ok ? float(factor) : 1.0f;
    return modifier;
}

// Reads a flag only when the node holds a non-empty text for it.
void readFlagIfSet(HlvConfigSkinElement *node, const char *key, bool &flag)
{
    // Without this test a missing key could replace the value the element was created with. The
    // current value is also passed on as the fallback.
    if (!node->getString(key).isEmpty())
        flag = node->getBool(key, flag);
}

} // namespace

// ---- kind keywords --------------------------------------------------------

int elementKindOfNode(HlvConfigSkinElement *node)
{
    // A missing type, the word "none" and a word the vocabulary does not know may all end up as 0;
    // fromXml looks at the raw text to tell them apart.
    return readKeyword(node, "type", SkinEnum::ElementKind, "none", 0);
}

// Called once per layer while saving, from the base class outwards, so the last call has to be
// that of the element's own class.
void writeElementKind(HlvConfigSkinElement *node, int kind)
{
    writeKeyword(node, "type", SkinEnum::ElementKind, kind);
}

// ---- factory --------------------------------------------------------------

SkinElementSPtr SkinElement::create(int kind, const SkinSPtr &skin)
{
    SkinElement *e = nullptr;
    switch (kind) {
    case SkinKind::None:
    // These two kinds have no class and give a null pointer. A caller must rule them out or test
    // the result; fromXml deals with both before it gets here.
    case SkinKind::Swf: return {};
    case SkinKind::Image: e = new SkinElementImage(skin); break;
    case SkinKind::Button: e = new SkinElementButton(skin); break;
    case SkinKind::NodeImage: e = new SkinElementNodeImage(skin); break;
    case SkinKind::Map: e = new SkinElementMap(skin); break;
    case SkinKind::Rectangle: e = new SkinElementRectangle(skin); break;
    case SkinKind::Text: e = new SkinElementText(skin); break;
    case SkinKind::Container: e = new SkinElementContainer(skin); break;
    case SkinKind::Scrollarea: e = new SkinElementScrollarea(skin); break;
    case SkinKind::Timer: e = new SkinElementTimer(skin); break;
    case SkinKind::Hotspot: e = new SkinElementHotspot(skin); break;
    case SkinKind::Svg: e = new SkinElementSvg(skin); break;
    case SkinKind::External: e = new SkinElementExternal(skin); break;
    case SkinKind::Mark: e = new SkinElementMarker(skin); break;
    case SkinKind::Cloner: e = new SkinElementCloner(skin); break;
    case SkinKind::Video: e = new SkinElementVideo(skin); break;
    case SkinKind::Seekbar: e = new SkinElementSeekbar(skin); break;
    case SkinKind::Pdf: e = new SkinElementPdf(skin); break;
    case SkinKind::Lottie: e = new SkinElementLottie(skin); break;
    case SkinKind::Code: e = new SkinElementCode(skin); break;
    default: e = new SkinElement(skin); break; // "element", "resizeable" and unknown values
    }
    SkinElementSPtr pointer(e);
    // The self pointer has to be set before load runs, because load hands it to the actions,
    // modifiers and logic blocks it creates.
    pointer->setSelfPointer(pointer);
    return pointer;
}

SkinElementSPtr SkinElement::fromXml(HlvConfigSkinElement *node, SkinZipArchive *archive)
{
    // The new element becomes a child of the one this is called on. A null result means that
    // nothing was added: no skin, no node, an untyped node without a picture, or the dropped kind.
    const SkinSPtr s = skinPointer();
    if (!s || !node)
        return {};
    int kind = elementKindOfNode(node);
    const QString keyword = node->getString("type");
    // Kind 0 with a text other than the regular word for 0 means that the type is unknown, not
    // absent.
    if (kind == SkinKind::None && !keyword.isEmpty() && keyword != SkinVocabulary::keyword(SkinEnum::ElementKind, 0)) {
        // A kind of a newer version or a hand edit: kept whole, with its
        // children in the tree; the reader says once which kinds these were.
        if (!s->unknownKinds.contains(keyword))
            s->unknownKinds.append(keyword);
        const SkinElementSPtr element(new SkinElementUnknown(s, keyword));
        // This element does not come from create, so its self pointer is set by hand, again before
        // load.
        element->setSelfPointer(element);
        element->load(node, archive);
        appendChild(element);
        return element;
    }
    if (kind == SkinKind::None) {
        // Untyped nodes of old files are pictures or nothing.
        if (node->imageNormal().isEmpty())
            return {};
        kind = node->imageOver().isEmpty() ? SkinKind::Image : SkinKind::Button;
    }
    if (kind == SkinKind::Swf) {
        if (s->showMessages)
            FhAsker::warning(SkinFileTexts::loadingSkinTitle(), SkinFileTexts::swfRemoved());
        // The file still holds what was dropped, so it must not be saved over silently.
        s->changedByLoad = true;
        return {};
    }
    const SkinElementSPtr element = create(kind, s);
    // Loading goes down through the node's children by way of fromXml, so the whole branch is read
    // before it is attached here.
    element->load(node, archive);
    appendChild(element);
    return element;
}

// ---- common layer ---------------------------------------------------------

void SkinElement::save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter)
{
    // A negative counter leaves out the common fields, actions, modifiers and logic blocks of this
    // one element. The derived layers still write their own keys afterwards, apart from the
    // assets.
    if (counter >= 0) {
        writeElementKind(node, kind());
        node->setId(id);
        node->setHighlightColor(highlightColor);
        node->setDouble("x", x);
        node->setDouble("y", y);
        node->setXPosCSS(xPosCSS);
        node->setYPosCSS(yPosCSS);
        node->setUseXPosCSS(useXPosCSS);
        node->setUseYPosCSS(useYPosCSS);
        writeKeyword(node, "xunit", SkinEnum::Unit, m_xUnit);
        writeKeyword(node, "yunit", SkinEnum::Unit, m_yUnit);
        node->setAlpha(alpha);
        // The opacity is written under both spellings, matching load, which looks at the second
        // key when the first gives 1.
        node->setDouble("Alpha", double(alpha));
        node->setAngle(angle);
        node->setScaleX(scaleX);
        node->setScaleY(scaleY);
        node->setVisible(visible);
        node->setCenter(center);
        // The size is written in pixels here. Resizable elements replace it afterwards with their
        // stored width and height, which belong to their own units.
        node->setWidth(pixelWidth());
        node->setHeight(pixelHeight());
        node->setAnchor(anchor);
        node->setZIndex(zIndex);
        node->setPermeable(permeable);
        node->setHotspotProxy(hotspotProxy);
        node->setHandCursor(handCursor);
        node->setNotInHTML5(isNotInHtml5());
        node->setCssClasses(cssClasses);
        node->setCssStyles(cssStyles);
        node->setCssStylesInner(cssStylesInner);
        node->setKeyCode(keyCode);
        node->setNoTranslation(noTranslation);
        node->setTabIndex(tabIndex);
        node->setAriaLabel(ariaLabel);
        node->setAriaDescription(ariaDescription);
        node->setAriaDetails(ariaDetails);
        node->setAriaRole(ariaRole);
        node->setAriaHidden(ariaHidden);
        node->setNotes(notes);
        node->setGuiHide(guiHide);
        node->setGuiTreeClose(guiTreeClose);
        node->setGuiLock(guiLock);
        // The const view keeps the loop from detaching the shared Qt list. Actions of type 0 do
        // nothing and are not stored.
        for (const SkinElementActionSPtr &action : std::as_const(actions)) {
            if (action->actionType != 0)
                action->save(node->addAction());
        }
        for (const SkinElementModifierSPtr &modifier : std::as_const(modifiers)) {
            // A modifier needs both a target and a source, so one with either missing is dropped
            // on saving.
            if (modifier->modifierType != 0 && modifier->modifierSource != 0)
                modifier->save(node->addModifier());
        }
        for (const SkinElementLogicBlockSPtr &block : std::as_const(logicBlocks))
            block->save(node->addLogicBlock());
    }
    // The counter is shared by reference and numbers the tree depth first: a parent at 0, its
    // first child at 1, that child's own child at 2, the next child at 3. Starting from -1, only
    // the top element is written in reduced form, since its first child already sees 0.
    ++counter;
    // Children are saved in full before the derived class writes its remaining keys, which is why
    // those classes copy the counter before calling this.
    for (const SkinElementSPtr &child : std::as_const(children))
        child->save(node->addElement(), archive, counter);
}

void SkinElement::load(HlvConfigSkinElement *node, SkinZipArchive *archive)
{
    // The anchor is one of nine positions, 0 to 8. A stored value outside that range is ignored
    // and the element keeps the one it has.
    const int storedAnchor = node->anchor();
    if (storedAnchor >= 0 && storedAnchor <= 8)
        anchor = storedAnchor;
    id = node->id();
    highlightColor = node->highlightColor();
    x = node->getDouble("x", 0);
    y = node->getDouble("y", 0);
    xPosCSS = node->xPosCSS();
    yPosCSS = node->yPosCSS();
    useXPosCSS = node->useXPosCSS();
    useYPosCSS = node->useYPosCSS();
    m_xUnit = readKeyword(node, "xunit", SkinEnum::Unit, "pixels", SkinUnit::Pixels);
    m_yUnit = readKeyword(node, "yunit", SkinEnum::Unit, "pixels", SkinUnit::Pixels);
    // Some files carry the opacity only under its capitalised key.
    alpha = node->alpha();
    // A value of 1 can mean opaque or missing, so the second key is consulted. With only "Alpha"
    // at 0.5 the result is 0.5; with "alpha" at 0.3 the second key is not looked at. Comparing
    // exactly is fine, as 1 has an exact float form.
    if (alpha == 1.0f) {
        const float second = float(node->getDouble("Alpha", 1));
        if (second != 1.0f)
            alpha = second;
    }
    angle = node->angle();
    scaleX = node->scaleX();
    scaleY = node->scaleY();
    visible = node->visible();
    center = node->center();
    zIndex = node->zIndex();
    // This flag and the hand cursor keep the value from the element's creation when the file has
    // no text for them.
    readFlagIfSet(node, "permeable", permeable);
    hotspotProxy = node->hotspotProxy();
    readFlagIfSet(node, "handcursor", handCursor);
    notInHTML5 = node->notInHTML5();
    cssClasses = node->cssClasses();
    cssStyles = node->cssStyles();
    cssStylesInner = node->cssStylesInner();
    keyCode = node->keyCode();
    noTranslation = node->noTranslation();
    tabIndex = node->tabIndex();
    ariaLabel = node->ariaLabel();
    ariaDescription = node->ariaDescription();
    ariaDetails = node->ariaDetails();
    ariaRole = node->ariaRole();
    ariaHidden = node->ariaHidden();
    notes = node->notes();
    guiHide = node->guiHide();
    guiTreeClose = node->guiTreeClose();
    guiLock = node->guiLock();

    // An element read on its own (clipboard previews) gets no records or children.
    const SkinSPtr s = skinPointer();
    if (!s)
        return;
    const SkinElementSPtr me = selfPointer();
    // From here on entries are appended and the lists are not cleared first, so loading is meant
    // for a new element; a second load would add them again.
    for (HlvConfigSkinElementAction *actionNode : node->actions()) {
        const int type = actionNode->actionType();
        // Such an entry goes into the modifier list and not into the actions, so the next save
        // writes it as a modifier. It ends up ahead of the regular modifiers, which are read
        // later.
        if (type >= FirstModifierAction) {
            modifiers.append(modifierFromAction(actionNode, type, me));
            continue;
        }
        auto action = SkinElementActionSPtr::create(me);
        action->load(actionNode);
        // An action without a source gets one from its type: types 1 to 6 react to pressing (5),
        // the others to a click (3).
        if (action->actionSource == 0)
            action->actionSource = action->actionType >= 1 && action->actionType <= 6 ? PressedSource : ClickSource;
        // Documents without a version kept both coordinates apart.
        if (s->version == 0 && action->actionType == TogglePositionAction) {
            // Values "10" and "20" become the single text "10/20", and the second value is emptied
            // so that it is not kept twice.
            action->actionValue = actionNode->actionValue() + QLatin1Char('/') + actionNode->actionValue2();
            action->actionValue2.clear();
        }
        actions.append(action);
    }
    for (HlvConfigSkinElementModifier *modifierNode : node->modifiers()) {
        auto modifier = SkinElementModifierSPtr::create(me);
        modifier->load(modifierNode);
        modifiers.append(modifier);
    }
    for (HlvConfigSkinElementLogic *blockNode : node->logicBlocks()) {
        auto block = SkinElementLogicBlockSPtr::create(me, SkinLogicProperty::Position);
        block->load(blockNode);
        logicBlocks.append(block);
    }
    // The results can be ignored, because fromXml attaches what it creates and skips nodes it
    // cannot use.
    for (HlvConfigSkinElement *childNode : node->elements())
        fromXml(childNode, archive);
}

// ---- resizable layer ------------------------------------------------------

void SkinElementResizable::save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter)
{
    SkinElement::save(node, archive, counter);
    // Derived kinds overwrite this word once this call returns.
    writeElementKind(node, SkinKind::Resizeable);
    // This replaces the pixel size written by the common layer. The number only makes sense
    // together with the unit keys below, so the two must be stored as a pair.
    node->setWidth(width);
    node->setHeight(height);
    node->setWidthCSS(widthCSS);
    node->setHeightCSS(heightCSS);
    node->setUseWidthCSS(useWidthCSS);
    node->setUseHeightCSS(useHeightCSS);
    writeKeyword(node, "wunit", SkinEnum::Unit, widthUnit);
    writeKeyword(node, "hunit", SkinEnum::Unit, heightUnit);
    node->setMask(mask);
    node->setImageBorderRadius(imageBorderRadius);
    node->setSplitImageBorderRadius(splitImageBorderRadius);
    // The four corner values are written whether or not the split radius is switched on, so
    // switching it off does not lose them.
    writeFour(node, "imageborderradiussplitvalues", imageBorderRadiusSplitValues);
}

void SkinElementResizable::load(HlvConfigSkinElement *node, SkinZipArchive *archive)
{
    // The common layer reads neither width nor height, so the size is restored here. By this time
    // the children have already been loaded, so they cannot rely on this element's size while
    // loading.
    SkinElement::load(node, archive);
    width = node->width();
    height = node->height();
    widthCSS = node->widthCSS();
    heightCSS = node->heightCSS();
    useWidthCSS = node->useWidthCSS();
    useHeightCSS = node->useHeightCSS();
    // Files without unit keys are read as pixels, just like the position units in the common
    // layer.
    widthUnit = readKeyword(node, "wunit", SkinEnum::Unit, "pixels", SkinUnit::Pixels);
    heightUnit = readKeyword(node, "hunit", SkinEnum::Unit, "pixels", SkinUnit::Pixels);
    mask = node->mask();
    imageBorderRadius = node->imageBorderRadius();
    splitImageBorderRadius = node->splitImageBorderRadius();
    readFour(node, "imageborderradiussplitvalues", imageBorderRadiusSplitValues);
}

// ---- hotspot templates and markers ----------------------------------------

void SkinElementHotspot::save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter)
{
    // Hotspots sit directly on the common layer, so the file holds the pixel size from there and
    // no size units.
    SkinElement::save(node, archive, counter);
    writeElementKind(node, SkinKind::Hotspot);
    node->setDistort(distort);
    node->setDistortDistance(distortDistance);
}

void SkinElementHotspot::load(HlvConfigSkinElement *node, SkinZipArchive *archive)
{
    // The size keys written on saving are not read back for this kind, since only the resizable
    // layer does that.
    SkinElement::load(node, archive);
    distort = node->distort();
    distortDistance = node->distortDistance();
}

void SkinElementMarker::save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter)
{
    SkinElement::save(node, archive, counter);
    writeElementKind(node, SkinKind::Mark);
    // The two clones and the node are stored as ids and are not looked up here, so the elements
    // they refer to may come later in the file.
    node->setNormalCloneId(normalCloneId);
    node->setActiveCloneId(activeCloneId);
    node->setNodeId(nodeId);
}

void SkinElementMarker::load(HlvConfigSkinElement *node, SkinZipArchive *archive)
{
    SkinElement::load(node, archive);
    normalCloneId = node->normalCloneId();
    activeCloneId = node->activeCloneId();
    nodeId = node->nodeId();
}

// ---- containers and cloners -----------------------------------------------

void SkinElementContainer::save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter)
{
    SkinElementResizable::save(node, archive, counter);
    // A container has no keys of its own, but without this line it would be stored as a plain
    // resizable element and come back as one.
    writeElementKind(node, SkinKind::Container);
}

void SkinElementContainer::load(HlvConfigSkinElement *node, SkinZipArchive *archive)
{
    SkinElementResizable::load(node, archive);
}

void SkinElementCloner::save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter)
{
    SkinElementResizable::save(node, archive, counter);
    writeElementKind(node, SkinKind::Container);
    // The cloner kind has to be written last, or the element would be read back as a plain
    // container.
    writeElementKind(node, SkinKind::Cloner);
    writeKeyword(node, "clonerdirection", SkinEnum::ClonerDirection, clonerDirection);
    node->setClonerInvert(clonerInvert);
    node->setClonerCenter(clonerCenter);
    node->setClonerInvertOrder(clonerInvertOrder);
    node->setClonerAutoSize(clonerAutoSize);
    node->setClonerTransition(clonerTransition);
    node->setClonerTransitionTime(clonerTransitionTime);
    node->setClonerRepeat(clonerRepeat);
    writeKeyword(node, "clonerrepeatunit", SkinEnum::Unit, clonerRepeatUnit);
    writeKeyword(node, "clonersource", SkinEnum::ClonerSource, clonerSource);
    // The tags share one text with a bar between them, so a tag that contains a bar would come
    // back as two.
    node->setClonerFilterTags(clonerFilterTags.join(QLatin1Char('|')));
    node->setClonerFilterHsSkinId(clonerFilterHsSkinId);
    node->setClonerTableContent(clonerTableContent);
    node->setClonerExpose(clonerExpose);
    node->setClonerExposeDescription(clonerExposeDescription);
    node->setClonerInheritTags(clonerInheritTags);
    node->setClonerSkipEmpty(clonerSkipEmpty);
    node->setClonerScrollToView(clonerScrollToView);
}

void SkinElementCloner::load(HlvConfigSkinElement *node, SkinZipArchive *archive)
{
    // As with node images, the skin's version is needed further down, so without a skin the cloner
    // is left exactly as it was created.
    const SkinSPtr s = skinPointer();
    if (!s)
        return;
    SkinElementResizable::load(node, archive);
    clonerDirection = readKeyword(node, "clonerdirection", SkinEnum::ClonerDirection, "horizontal", 0);
    clonerInvert = node->clonerInvert();
    clonerCenter = node->clonerCenter();
    clonerInvertOrder = node->clonerInvertOrder();
    clonerAutoSize = node->clonerAutoSize();
    clonerTransition = node->clonerTransition();
    clonerTransitionTime = node->clonerTransitionTime();
    clonerRepeat = node->clonerRepeat();
    // The repeat unit falls back to rows, unlike the size and position units, which fall back to
    // pixels.
    clonerRepeatUnit = readKeyword(node, "clonerrepeatunit", SkinEnum::Unit, "rows", SkinUnit::Rows);
    clonerSource = readKeyword(node, "clonersource", SkinEnum::ClonerSource, "nodes", 0);
    // Skipping empty parts makes an empty text an empty list instead of one empty tag, and "a||b"
    // gives just a and b.
    clonerFilterTags = node->clonerFilterTags().split(QLatin1Char('|'), Qt::SkipEmptyParts);
    clonerFilterHsSkinId = node->clonerFilterHsSkinId();
    clonerTableContent = node->clonerTableContent();
    clonerExpose = node->clonerExpose();
    clonerExposeDescription = node->clonerExposeDescription();
    clonerInheritTags = node->clonerInheritTags();
    clonerSkipEmpty = node->clonerSkipEmpty();
    clonerScrollToView = node->clonerScrollToView();
    // Cloners of old documents always clipped their content.
    if (s->version < 3)
        mask = true;
}

// ---- timers and videos ----------------------------------------------------

void SkinElementTimer::save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter)
{
    SkinElementResizable::save(node, archive, counter);
    writeElementKind(node, SkinKind::Timer);
    node->setTimeout(timeout);
    // The start condition is stored under "timertype", so the key and the field differ in name;
    // load has to use the same key.
    writeKeyword(node, "timertype", SkinEnum::TimerStart, timerStart);
    writeKeyword(node, "timerrepeat", SkinEnum::TimerRepeat, timerRepeat);
}

void SkinElementTimer::load(HlvConfigSkinElement *node, SkinZipArchive *archive)
{
    SkinElementResizable::load(node, archive);
    timeout = node->timeout();
    // A timer without these keys starts when loaded and runs once.
    timerStart = readKeyword(node, "timertype", SkinEnum::TimerStart, "loaded", 0);
    timerRepeat = readKeyword(node, "timerrepeat", SkinEnum::TimerRepeat, "oneshot", 0);
}

void SkinElementVideo::save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter)
{
    SkinElementResizable::save(node, archive, counter);
    writeElementKind(node, SkinKind::Video);
    writeKeyword(node, "videotype", SkinEnum::VideoType, videoType);
    // Video and poster are stored as text only. Unlike pictures they get no archive entry, and the
    // archive is passed on just for the layers below and the children.
    node->setFileOrUrl(fileOrUrl);
    node->setVideoId(videoId);
    node->setPosterFile(posterFile);
    node->setAutoplay(autoplay);
    node->setVideoControls(videoControls);
    node->setLoop(loop);
    node->setMuted(muted);
    node->setUnloadOnHide(unloadOnHide);
}

void SkinElementVideo::load(HlvConfigSkinElement *node, SkinZipArchive *archive)
{
    SkinElementResizable::load(node, archive);
    // A node without a video type is read as a file, the value 0.
    videoType = readKeyword(node, "videotype", SkinEnum::VideoType, "file", 0);
    fileOrUrl = node->fileOrUrl();
    videoId = node->videoId();
    posterFile = node->posterFile();
    autoplay = node->autoplay();
    videoControls = node->videoControls();
    loop = node->loop();
    muted = node->muted();
    unloadOnHide = node->unloadOnHide();
}

// ---- code -----------------------------------------------------------------

void SkinElementCode::save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter)
{
    SkinElementResizable::save(node, archive, counter);
    writeElementKind(node, SkinKind::Code);
    node->setCode(code);
    node->setCodeFile(codeFile);
    node->setCodeFromFile(codeFromFile);
    node->setCodeProps(codeProps);
    node->setCodePropsTypes(codePropsTypes);
    node->setCodePropsDefaults(codePropsDefaults);
    // External files are written to the node alone, while local files also receive the archive.
    for (const SkinExternalFile *file : std::as_const(codeExternalFiles))
        file->save(node->addExternalFile());
    for (const SkinLocalFile *file : std::as_const(codeLocalFiles))
        file->save(node->addLocalFile(), archive);
}

void SkinElementCode::load(HlvConfigSkinElement *node, SkinZipArchive *archive)
{
    SkinElementResizable::load(node, archive);
    code = node->code();
    codeFile = node->codeFile();
    codeFromFile = node->codeFromFile();
    codeProps = node->codeProps();
    codePropsTypes = node->codePropsTypes();
    codePropsDefaults = node->codePropsDefaults();
    for (HlvConfigSkinExternalFile *fileNode : node->externalFiles()) {
        // The entries are created with new and kept as raw pointers in the element's list, so
        // copying the list copies the pointers and not the files.
        auto *file = new SkinExternalFile;
        file->load(fileNode);
        codeExternalFiles.append(file);
    }
    for (HlvConfigSkinLocalFile *fileNode : node->localFiles()) {
        auto *file = new SkinLocalFile;
        // The archive handed over here must be the one that belongs to this node, as it was on
        // saving.
        file->load(fileNode, archive);
        codeLocalFiles.append(file);
    }
}
