#include "skineditorstandins.h"

#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

SkinTreeStandIn::SkinTreeStandIn(QSharedPointer<FhSkinController>, QSharedPointer<SkinModel2> model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    auto *layout = new QVBoxLayout(this);
    m_label = new QLabel(this);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(m_label);
    layout->addStretch();
    slotUpdateTree();
}

void SkinTreeStandIn::slotUpdateTree()
{
    m_rows.clear();
    const SkinModel2SPtr model = m_model.toStrongRef();
    if (model && model->root) {
        std::function<void(const SkinElementSPtr &, int)> walk = [&](const SkinElementSPtr &e, int depth) {
            for (int i = e->children.size() - 1; i >= 0; --i) {
                const SkinElementSPtr &child = e->children.at(i);
                m_rows << QString(depth * 2, QLatin1Char(' ')) + child->id;
                walk(child, depth + 1);
            }
        };
        walk(model->root, 0);
    }
    m_label->setText(m_rows.join(QLatin1Char('\n')));
    // Laid out at once, so a grab right after shows every row.
    layout()->activate();
}

void SkinTreeStandIn::setCompactMode(bool compact)
{
    m_compact = compact;
    slotUpdateTree();
}

void SkinTreeStandIn::slotDeselectSounds() {}

void SkinTreeStandIn::setScrollPosition(int) {}

TreeScrollAreaStandIn::TreeScrollAreaStandIn(QSharedPointer<FhSkinController>, QWidget *parent)
    : QScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(true);
}

void TreeScrollAreaStandIn::slotScrollToYPos(int y)
{
    verticalScrollBar()->setValue(y);
}

SkinPropertiesStandIn::SkinPropertiesStandIn(QSharedPointer<FhSkinController>, QSharedPointer<SkinModel2> model,
                                             QWidget *parent, QScrollArea *)
    : QWidget(parent)
    , m_model(model)
{
    auto *layout = new QVBoxLayout(this);
    m_label = new QLabel(this);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(m_label);
    layout->addStretch();
    slotUpdateProperties();
}

void SkinPropertiesStandIn::setSoloMode(bool solo)
{
    m_solo = solo;
}

void SkinPropertiesStandIn::slotUpdateProperties()
{
    const SkinModel2SPtr model = m_model.toStrongRef();
    if (!model)
        return;
    const SkinElementSPtr active = model->activeElement();
    m_label->setText(active ? active->id : tr("Skin %1 x %2").arg(model->width).arg(model->height));
}

void SkinPropertiesStandIn::slotSkinChanged()
{
    requests << QStringLiteral("skin");
    slotUpdateProperties();
}

void SkinPropertiesStandIn::slotShowActions()
{
    requests << QStringLiteral("actions");
}

void SkinPropertiesStandIn::slotShowModifiers()
{
    requests << QStringLiteral("modifiers");
}

void SkinPropertiesStandIn::slotShowPrevNextPane(bool next)
{
    requests << (next ? QStringLiteral("next") : QStringLiteral("previous"));
}

void SkinPropertiesStandIn::openTextEdit()
{
    requests << QStringLiteral("text");
}

void SkinPropertiesStandIn::slotRefreshAssets()
{
    requests << QStringLiteral("refresh");
}

void SkinPropertiesStandIn::slotRemoveAssetsLinks(QWidget *)
{
    requests << QStringLiteral("unlink");
}

void SkinPropertiesStandIn::compToolboxGraphicPicked(QStringList) {}

BreadcrumbsStandIn::BreadcrumbsStandIn(QSharedPointer<SkinModel2> model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
}

void BreadcrumbsStandIn::updateBreadcrumbs()
{
    const SkinModel2SPtr model = m_model.toStrongRef();
    setVisible(model && model->containerOpened);
}

ComponentsToolboxStub::ComponentsToolboxStub(QWidget *parent, QSharedPointer<QObject>, QSharedPointer<SkinModel2>)
    : QDialog(parent)
{
    setWindowTitle(tr("Components Toolbox"));
}
