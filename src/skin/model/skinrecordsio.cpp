// Skin XML of the small records: actions with their filters, modifiers,
// logic blocks with expressions and conditions, variables, sounds, attached
// files and named colours.

#include "hlvconfigskin.h"
#include "fhsavefile.h"
#include "skinfiletexts.h"
#include "skinrecords.h"
#include "skinvocabulary.h"
#include "skinxmlio.h"
#include "skinziparchive.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

using namespace SkinXmlIo;

// ---- conditions -----------------------------------------------------------

void SkinElementLogicCondition::save(HlvConfigSkinElementLogicCondition *node) const
{
    node->setLogicTrigger(logicTrigger);
    node->setLogicComparison(logicComparison);
    node->setCompareValue(compareValue);
    node->setLogicOperator(logicOperator);
    node->setVariableName(variableName);
    // The placeholder name is stored with the rest although sameTest leaves it out, so two
    // conditions that count as equal can still be written differently.
    node->setPlaceholderName(placeholderName);
}

// Overwrites each field, so loading again replaces the earlier values. The loaders that fill lists
// append instead.
void SkinElementLogicCondition::load(HlvConfigSkinElementLogicCondition *node)
{
    logicTrigger = node->logicTrigger();
    logicComparison = node->logicComparison();
    compareValue = node->compareValue();
    logicOperator = node->logicOperator();
    variableName = node->variableName();
    placeholderName = node->placeholderName();
}

namespace {

// Shared by action filters and logic blocks. Conditions are appended in node order, which matters
// because expressions are compared pairwise.
void loadConditions(HlvConfigSkinElementLogicExpression *node, const SkinElementLogicExpressionSPtr &expression)
{
    for (HlvConfigSkinElementLogicCondition *conditionNode : node->conditions()) {
        // The constructor does not keep the expression it is given; the condition only becomes
        // part of it through appendCondition below.
        auto condition = SkinElementLogicConditionSPtr::create(expression);
        condition->load(conditionNode);
        expression->appendCondition(condition);
    }
}

// Writes the conditions only. A caller whose expression has a new value to keep, as a logic block
// does, must set it on the node itself.
void saveConditions(HlvConfigSkinElementLogicExpression *node, const SkinElementLogicExpression &expression)
{
    for (const SkinElementLogicConditionSPtr &condition : expression.conditions)
        condition->save(node->addCondition());
}

} // namespace

// ---- actions --------------------------------------------------------------

void SkinElementAction::save(HlvConfigSkinElementAction *node) const
{
    // Enumerated fields go out as keywords looked up in a SkinEnum table, while plain texts and
    // numbers use the typed setters of the view.
    writeKeyword(node, "source", SkinEnum::ActionSource, actionSource);
    writeKeyword(node, "type", SkinEnum::ActionType, actionType);
    node->setActionValue(actionValue);
    node->setActionValue2(actionValue2);
    node->setActionTarget(actionTarget);
    node->setActionTransitionTime(actionTransitionTime);
    writeKeyword(node, "actiontransitiontimingfunction", SkinEnum::TimingFunction, actionTransitionTimingFunction);
    node->setActionTransitionDelay(actionTransitionDelay);
    node->setActionVariableName(actionVariableName);
    // A filter has conditions only; its new value is never stored.
    for (const SkinElementLogicExpressionSPtr &expression : filterExpressions)
        saveConditions(node->addFilterExpression(), *expression);
}

// Fills a freshly built action: scalar fields are overwritten, but filter expressions are added to
// those already in the list, so a second load would repeat them.
void SkinElementAction::load(HlvConfigSkinElementAction *node)
{
    // The source is fetched as raw text rather than through readKeyword, because the old spelling
    // has to be replaced before the vocabulary lookup.
    QString source = node->getString("source", QStringLiteral("none"));
    // A misspelling that older skins hold.
    if (source == QLatin1StringView("dectivate"))
        source = QStringLiteral("deactivate");
    // A text the vocabulary does not know gives 0 here.
    actionSource = SkinVocabulary::value(SkinEnum::ActionSource, source, 0);
    actionType = node->actionType();
    actionValue = node->actionValue();
    actionValue2 = node->actionValue2();
    actionTarget = node->actionTarget();
    actionTransitionTime = node->actionTransitionTime();
    // The fallback "easeout" with number 3 matches the member's initial value. Logic blocks start
    // from a different timing function, so the two defaults must not be merged.
    actionTransitionTimingFunction =
        readKeyword(node, "actiontransitiontimingfunction", SkinEnum::TimingFunction, "easeout", 3);
    actionTransitionDelay = node->actionTransitionDelay();
    actionVariableName = node->actionVariableName();
    for (HlvConfigSkinElementLogicExpression *expressionNode : node->filterExpressions()) {
        // The expression receives the address of this action's own list as a plain back pointer,
        // so it is tied to this very object; a copied action needs expressions of its own. If the
        // element is already gone, toStrongRef yields a null pointer.
        auto expression = SkinElementLogicExpressionSPtr::create(&filterExpressions, element.toStrongRef());
        loadConditions(expressionNode, expression);
        filterExpressions.append(expression);
    }
}

// ---- modifiers ------------------------------------------------------------

void SkinElementModifier::save(HlvConfigSkinElementModifier *node) const
{
    writeKeyword(node, "type", SkinEnum::ModifierType, modifierType);
    writeKeyword(node, "source", SkinEnum::ModifierSource, modifierSource);
    node->setOffset(offset);
    node->setFactor(factor);
}

void SkinElementModifier::load(HlvConfigSkinElementModifier *node)
{
    // Both keywords fall back to "none", number 0, the same state a new modifier starts in.
    modifierType = readKeyword(node, "type", SkinEnum::ModifierType, "none", 0);
    modifierSource = readKeyword(node, "source", SkinEnum::ModifierSource, "none", 0);
    factor = node->factor();
    offset = node->offset();
}

// ---- logic blocks ---------------------------------------------------------

void SkinElementLogicBlock::save(HlvConfigSkinElementLogic *node) const
{
    writeKeyword(node, "logicproperty", SkinEnum::LogicProperty, logicProperty);
    node->setTransitionEnabled(transitionEnabled);
    node->setTransitionTime(transitionTime);
    writeKeyword(node, "transitiontimingfunction", SkinEnum::TimingFunction, transitionTimingFunction);
    node->setTransitionDelay(transitionDelay);
    node->setAdditiveMode(additiveMode);
    // List order is part of the meaning: the first expression whose conditions hold supplies the
    // value, so expressions are written in exactly the order they are held.
    for (const SkinElementLogicExpressionSPtr &expression : expressions) {
        HlvConfigSkinElementLogicExpression *expressionNode = node->addExpression();
        expressionNode->setNewValue(expression->newValue);
        saveConditions(expressionNode, *expression);
    }
}

void SkinElementLogicBlock::load(HlvConfigSkinElementLogic *node)
{
    // Has to be read before the loop, since each new expression is constructed with this property.
    logicProperty = node->logicProperty();
    transitionEnabled = node->transitionEnabled();
    transitionTime = node->transitionTime();
    transitionTimingFunction = node->transitionTimingFunction();
    transitionDelay = node->transitionDelay();
    additiveMode = node->additiveMode();
    for (HlvConfigSkinElementLogicExpression *expressionNode : node->expressions()) {
        // The expression gets a plain pointer to this block, which must therefore stay at its
        // address as long as the expression uses it.
        auto expression = SkinElementLogicExpressionSPtr::create(this, logicProperty);
        // Replaces the starting value the constructor took from the element's current property,
        // which is not what the document stored.
        expression->newValue = expressionNode->newValue();
        loadConditions(expressionNode, expression);
        appendExpression(expression);
    }
}

// ---- variables ------------------------------------------------------------

void SkinVariable::save(HlvConfigSkinVariable *node) const
{
    node->setName(name);
    writeKeyword(node, "type", SkinEnum::VariableType, variableType);
    node->setInitValue(initValue);
    node->setDescription(description);
    writeKeyword(node, "propertytype", SkinEnum::VariablePropertyType, propertyType);
    node->setExpose(expose);
    // A variable without a block also clears one left on the node; otherwise a node that is
    // written again would keep logic the variable no longer has.
    if (!logicBlock) {
        node->removeLogicBlock();
        return;
    }
    // A block node that is already there is reused, so that the variable does not end up with a
    // second one.
    HlvConfigSkinElementLogic *blockNode = node->logicBlock() ? node->logicBlock() : node->addLogicBlock();
    logicBlock->save(blockNode);
}

void SkinVariable::load(HlvConfigSkinVariable *node)
{
    name = node->name();
    // The fallback "number" with 1 equals the member's initial value.
    variableType = readKeyword(node, "type", SkinEnum::VariableType, "number", 1);
    initValue = node->initValue();
    description = node->description();
    propertyType = readKeyword(node, "propertytype", SkinEnum::VariablePropertyType, "none", 0);
    expose = node->expose();
    // A block the variable already holds is left untouched. Loading into it again would append the
    // node's expressions a second time.
    if (node->logicBlock() && !logicBlock) {
        // The block points back to this variable through a plain pointer, which stays valid
        // because the variable cannot be copied and owns the block.
        logicBlock = SkinElementLogicBlockSPtr::create(this);
        logicBlock->load(node->logicBlock());
    }
}

// ---- sounds ---------------------------------------------------------------

void SkinSound::save(HlvConfigSkinSound *node, SkinZipArchive *archive, int index) const
{
    // The entry name depends on the index alone, so the caller must give each sound of an archive
    // a different one; index 2 gives "snd_2.mp3".
    const QString entry = QString::fromLatin1(SkinFileTexts::soundEntry).arg(index);
    node->setId(id);
    node->setLevel(level);
    node->setLoop(loop);
    node->setFrame(frame);
    // The name is set even without an archive. In that case the node refers to the entry, but the
    // bytes are not written here.
    node->setFilename(entry);
    if (archive)
        archive->addFile(data, entry);
}

// ---- attached files -------------------------------------------------------

void SkinExternalFile::save(HlvConfigSkinExternalFile *node) const
{
    writeKeyword(node, "filetype", SkinEnum::ExternalFileType, fileType);
    node->setUrl(url);
}

void SkinExternalFile::load(HlvConfigSkinExternalFile *node)
{
    // The fallback is "css", number 1, a stylesheet, whereas a newly built record starts as 0, a
    // script.
    fileType = readKeyword(node, "filetype", SkinEnum::ExternalFileType, "css", 1);
    url = node->url();
}

namespace {

// The suffix of the file a local file was packed from, without anything
// that would make the entry name a path of its own.
QString entrySuffix(const QString &fileName)
{
    // QFileInfo takes the part after the last dot, so "a.tar.gz" gives "gz" and a name without a
    // dot gives an empty suffix.
    QString suffix = QFileInfo(fileName).suffix();
    suffix.remove(QLatin1Char('/'));
    // Where the backslash is not a path separator it can be part of a suffix: "x.a\b" gives "a\b",
    // which becomes "ab" here.
    suffix.remove(QLatin1Char('\\'));
    suffix.remove(QLatin1Char(':'));
    return suffix;
}

} // namespace

void SkinLocalFile::save(HlvConfigSkinLocalFile *node, SkinZipArchive *archive) const
{
    node->setFileName(fileName);
    if (archive) {
        // The number is the entry count before this file is added: with four entries present,
        // "logo.svg" becomes "__cb_4.svg". The suffix is filled in last, so a percent sign in it
        // is not taken for a place marker.
        const QString entry = QString::fromLatin1(SkinFileTexts::localFileEntry)
                                  .arg(archive->entries.size())
                                  .arg(entrySuffix(fileName));
        archive->addFile(data, entry);
        node->setBinFileName(entry);
    } else {
        // Base64 is pure ASCII, so the Latin-1 conversions here and in load lose nothing.
        node->setBinFileName(QString::fromLatin1(data.toBase64()));
    }
}

void SkinLocalFile::load(HlvConfigSkinLocalFile *node, SkinZipArchive *archive)
{
    fileName = node->fileName();
    const QString bin = node->binFileName();
    // Nothing in the node tells an entry name from base64 text. The caller must pass an archive
    // exactly when one was used for saving.
    data = archive ? archive->data(bin) : QByteArray::fromBase64(bin.toLatin1());
}

QString SkinLocalFile::saveToFolder(const QString &folder, QString *error) const
{
    const QString path = SkinZipArchive::safeFilePath(folder, fileName);
    if (path.isEmpty()) {
        if (error)
            *error = SkinFileTexts::unsafeFileName(fileName);
        return QString();
    }
    // The folders must exist before the next check, because canonicalFilePath returns an empty
    // text for a missing path. If creating them fails, the parent stays empty and the write is
    // refused below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The name check is lexical; a symbolic link already in the folder (a
    // sub-folder or the file itself) could still lead the write elsewhere.
    const QString base = QFileInfo(folder).canonicalFilePath();
    // Canonical paths have their symbolic links resolved, so base and parent can be compared as
    // real locations.
    const QString parent = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    // An empty base is refused first, since the prefix would shrink to "/", with which every
    // absolute Unix path begins. The added slash keeps siblings apart: for base "/a/skin", the
    // parent "/a/skin/img" passes but "/a/skin2" does not.
    if (QFileInfo(path).isSymLink() || base.isEmpty()
        || (parent != base && !parent.startsWith(base + QLatin1Char('/')))) {
        if (error)
            *error = SkinFileTexts::unsafeFileName(fileName);
        return QString();
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an existing file as it was.
    QSaveFile file(path);
    // The steps run left to right and stop at the first failure; a short write counts as one, so
    // incomplete data is never committed.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !fhCommitSaveFile(file)) {
        if (error)
            *error = file.errorString();
        return QString();
    }
    return path;
}

// ---- named colours --------------------------------------------------------

void SkinExternalizedColor::save(HlvConfigSkinExternalizedColor *node) const
{
    node->setTitle(title);
    node->setWithAlpha(withAlpha);
    for (const SkinExternalizedSubColor *sub : subColors) {
        HlvConfigSkinExternalizedSubColor *subNode = node->addSubColor();
        subNode->setColor(sub->color);
        writeKeyword(subNode, "colorcategory", SkinEnum::ColorCategory, sub->colorCategory);
        subNode->setSkinElements(sub->skinElements);
    }
}

// Appends to subColors without clearing it, so it expects a record that holds no sub-colours yet.
void SkinExternalizedColor::load(HlvConfigSkinExternalizedColor *node)
{
    title = node->title();
    withAlpha = node->withAlpha();
    for (HlvConfigSkinExternalizedSubColor *subNode : node->subColors()) {
        // Allocated with plain new; the record owns it from the append below.
        auto *sub = new SkinExternalizedSubColor;
        sub->color = subNode->color();
        sub->colorCategory = readKeyword(subNode, "colorcategory", SkinEnum::ColorCategory, "master", 0);
        sub->skinElements = subNode->skinElements();
        subColors.append(sub);
    }
}
