/*
 * Edits an action's filter as a column of expression blocks, working directly on the list the
 * caller passes in, so added and pasted expressions are in it before Ok is pressed. Loaded, added
 * and pasted expressions all get their block through addBlock(), and a block announces its removal
 * through slotDeleted(). Ok and Delete both end in accept(), which keeps the dialog open while an
 * expression has no conditions. Copy and Paste carry the filter through the clipboard as a logic
 * block.
 */
#include "actionfiltereditor.h"

#include "expressionblock.h"
#include "fhasker.h"
#include "fhiconpixmap.h"
#include "hlvconfigskinelementlogic.h"
#include "hlvconfigskinelementlogicexpression.h"
#include "skinlogicclipboard.h"
#include "skinlogicresources.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDomDocument>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

// The filter pointer must not be null and must outlive the dialog, since the slots keep using it.
// The parent is also handed to each block as its window.
ActionFilterEditor::ActionFilterEditor(QSharedPointer<SkinModel2> model, QList<SkinElementLogicExpressionSPtr> *filter,
                                       SkinElementSPtr element, QWidget *parent)
    : QDialog(parent)
    , m_model(model)
    , m_filter(filter)
    , m_element(element)
    , m_window(parent)
{
    initSkinLogicResources();
    setWindowTitle(tr("Action Filter"));
    setMinimumWidth(720);
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(tr("Execute action if:"), this);
    auto *groupLayout = new QVBoxLayout(group);
    auto *top = new QHBoxLayout;
    top->addStretch();
    m_add = new QPushButton(group);
    m_add->setFlat(true);
    m_add->setIcon(QIcon(iconPixmapFromFile(this, QStringLiteral(":/images/actions/add.png"), QSize(20, 20))));
    m_add->setIconSize(QSize(20, 20));
    m_add->setToolTip(tr("Add Expression"));
    m_add->setMaximumWidth(25);
    m_add->setDefault(false);
    m_add->setAutoDefault(false);
    connect(m_add, &QPushButton::clicked, this, &ActionFilterEditor::addClicked);
    top->addWidget(m_add);
    groupLayout->addLayout(top);
    auto *scroll = new QScrollArea(group);
    scroll->setWidgetResizable(true);
    scroll->setMinimumHeight(180);
    auto *content = new QWidget(scroll);
    m_column = new QVBoxLayout(content);
    // This stretch stays the last layout item and pushes the blocks to the top; addBlock() relies
    // on it.
    m_column->addStretch(10);
    scroll->setWidget(content);
    groupLayout->addWidget(scroll);
    layout->addWidget(group, 2);

    auto *box = new QDialogButtonBox(this);
    m_deleteButton = box->addButton(tr("Delete"), QDialogButtonBox::ResetRole);
    m_copyButton = box->addButton(tr("Copy"), QDialogButtonBox::ResetRole);
    m_pasteButton = box->addButton(tr("Paste"), QDialogButtonBox::ResetRole);
    // Push buttons in a dialog are auto-default, so without this Enter could trigger one of these
    // instead of Ok.
    for (QPushButton *b : {m_deleteButton, m_copyButton, m_pasteButton}) {
        b->setDefault(false);
        b->setAutoDefault(false);
    }
    box->addButton(QDialogButtonBox::Cancel);
    box->addButton(QDialogButtonBox::Ok);
    connect(box, &QDialogButtonBox::accepted, this, &ActionFilterEditor::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The three ResetRole buttons raise neither accepted nor rejected, so they are told apart by
    // pointer in buttonClicked(). Ok and Cancel arrive there too and match no branch.
    connect(box, &QDialogButtonBox::clicked, this, &ActionFilterEditor::buttonClicked);
    layout->addWidget(box);

    // An empty filter starts with one blank expression, so there is a block to fill in at once.
    if (m_filter->isEmpty()) {
        addClicked();
        m_deleteButton->setEnabled(false);
    } else {
        for (const SkinElementLogicExpressionSPtr &e : std::as_const(*m_filter))
            addBlock(e);
        m_deleteButton->setEnabled(true);
    }
    m_pasteButton->setEnabled(SkinLogicClipboard::clipboardHoldsBlock());
}

ActionFilterEditor::~ActionFilterEditor() = default;

ExpressionBlock *ActionFilterEditor::addBlock(const SkinElementLogicExpressionSPtr &expression)
{
    auto *block = new ExpressionBlock(m_model.toStrongRef(), m_window, expression, ExpressionBlock::FilterProperty,
                                      this);
    connect(block, &ExpressionBlock::signalDeleted, this, &ActionFilterEditor::slotDeleted);
    // Inserts just before the trailing stretch: with two blocks the count is 3, so the new one
    // goes to index 2.
    m_column->insertWidget(m_column->count() - 1, block);
    m_blocks.append(block);
    return block;
}

void ActionFilterEditor::addClicked()
{
    // The model is held weakly; once it is gone nothing is added to the list or the column.
    if (!m_model.toStrongRef())
        return;
    auto expression = SkinElementLogicExpressionSPtr::create(m_filter, m_element);
    m_filter->append(expression);
    addBlock(expression);
}

// Updates only the layout and the block list; the filter list is not touched here. The remaining
// blocks then refresh their labels, since the removal may have changed which one comes first.
void ActionFilterEditor::slotDeleted(ExpressionBlock *exprBlock)
{
    m_column->removeWidget(exprBlock);
    m_blocks.removeAll(exprBlock);
    for (ExpressionBlock *b : std::as_const(m_blocks))
        b->showOrLabel();
}

void ActionFilterEditor::accept()
{
    // The first expression without conditions stops the closing with a warning. An empty filter
    // passes, which is what lets Delete close the dialog.
    for (const SkinElementLogicExpressionSPtr &e : std::as_const(*m_filter)) {
        if (e->conditions.isEmpty()) {
            FhAsker::warning(tr("Warning"), tr("This action filter contains expressions without conditions.\n"
                                               "Please make sure that all expressions have at least one condition!"));
            return;
        }
    }
    QDialog::accept();
}

void ActionFilterEditor::buttonClicked(QAbstractButton *button)
{
    if (button == m_deleteButton) {
        // Clearing comes first, so that accept() finds nothing to object to.
        m_filter->clear();
        accept();
    } else if (button == m_copyButton) {
        slotCopyActionFilter();
    } else if (button == m_pasteButton) {
        slotPasteActionFilter();
    }
}

void ActionFilterEditor::slotCopyActionFilter()
{
    // A temporary block with no element serves only to produce the clipboard text.
    SkinElementLogicBlock block(SkinElementSPtr(), ExpressionBlock::FilterProperty);
    block.transitionTime = 1000;
    block.expressions = *m_filter;
    QApplication::clipboard()->setText(SkinLogicClipboard::blockText(block));
    // The expressions stay the filter's own.
    block.expressions.clear();
}

void ActionFilterEditor::slotPasteActionFilter()
{
    QDomDocument doc;
    // Without a model or a readable block on the clipboard, the filter stays as it is.
    if (!m_model.toStrongRef() || !SkinLogicClipboard::readBlock(doc))
        return;
    HlvConfigSkinElementLogic view(doc.documentElement());
    const QList<HlvConfigSkinElementLogicExpression *> &nodes = view.expressions();
    // A blank last block, such as the one an empty filter opens with, gives way to the pasted
    // expressions; left in place it would make accept() refuse. Otherwise pasting adds to the end:
    // two expressions pasted after one filled block give three.
    if (!nodes.isEmpty() && !m_blocks.isEmpty() && m_blocks.constLast()->expression()->conditions.isEmpty())
        m_blocks.constLast()->deleteClicked(true);
    for (HlvConfigSkinElementLogicExpression *node : nodes) {
        auto expression = SkinElementLogicExpressionSPtr::create(m_filter, m_element);
        // Conditions are loaded before addBlock(), so the block is built from a filled expression.
        SkinLogicClipboard::loadConditions(node->element(), expression);
        m_filter->append(expression);
        addBlock(expression);
    }
}
