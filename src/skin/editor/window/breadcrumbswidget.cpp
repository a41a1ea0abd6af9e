/*
 * Rebuilds a row of labels from the model's opened container up to the root, and turns a click on
 * a label back into a change of the opened container. Each rebuild discards the old labels and
 * fills a map from label to element, which the click handler uses to find its target. The model is
 * held weakly; when it is gone the bar hides and clicks do nothing.
 */
#include "breadcrumbswidget.h"

#include "skinvocabulary.h"

#include <QHBoxLayout>
#include <QLabel>

BreadcrumbsWidget::BreadcrumbsWidget(QSharedPointer<SkinModel2> model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
}

QList<QLabel *> BreadcrumbsWidget::crumbLabels() const
{
    return m_order;
}

void BreadcrumbsWidget::updateBreadcrumbs()
{
    m_crumbs.clear();
    m_order.clear();
    // takeAt() hands over the layout item but not its widget, so both are disposed of here. The
    // trailing stretch has no widget. Hiding comes first because the old labels live on until the
    // event loop deletes them.
    while (QLayoutItem *item = m_layout->takeAt(0)) {
        // Later: the clicked crumb is still sending its signal.
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    const QSharedPointer<SkinModel2> model = m_model.toStrongRef();
    const SkinElementSPtr opened = model ? model->openedContainer() : SkinElementSPtr();
    if (!opened || opened == model->root) {
        hide();
        return;
    }
    show();

    // The opened container is listed whatever its kind; of its ancestors only scroll areas and
    // cloners are. For root, scroll area S, plain container G and opened cloner C the chain is
    // root, S, C. It has at least two entries, so the first and the last never coincide.
    QList<SkinElementSPtr> chain{opened};
    for (SkinElementSPtr e = opened->parentElement(); e && e != model->root; e = e->parentElement()) {
        if (e->kind() == SkinKind::Scrollarea || e->kind() == SkinKind::Cloner)
            chain.prepend(e);
    }
    chain.prepend(model->root);

    for (int i = 0; i < chain.size(); ++i) {
        const SkinElementSPtr &e = chain.at(i);
        auto *label = new QLabel(this);
        QFont font = label->font();
        font.setPointSize(10);
        label->setFont(font);
        if (i == 0)
            label->setText(QStringLiteral("<a href = '#'>Skin</a>"));
        else if (i == chain.size() - 1)
            label->setText(e->id);
        else
            label->setText(QStringLiteral("<a href = '#'>%1</a>").arg(e->id));
        // Plain text shows an id with angle brackets literally, and leaves the last crumb without
        // a link to click.
        if (i == chain.size() - 1)
            label->setTextFormat(Qt::PlainText);
        connect(label, &QLabel::linkActivated, this, &BreadcrumbsWidget::breadcrumbElementClicked);
        m_layout->addWidget(label);
        m_crumbs.insert(label, e);
        m_order << label;
        if (i < chain.size() - 1)
            m_layout->addWidget(new QLabel(QStringLiteral(" > "), this));
    }
    m_layout->addStretch();
    update();
}

void BreadcrumbsWidget::breadcrumbElementClicked()
{
    const QSharedPointer<SkinModel2> model = m_model.toStrongRef();
    auto *label = qobject_cast<QLabel *>(sender());
    if (!model)
        return;
    // A label missing from the map gives a null element, which is treated like the root: null is
    // set and nothing stays opened.
    const SkinElementSPtr e = m_crumbs.value(label);
    model->setOpenedContainer(!e || e == model->root ? SkinElementSPtr() : e);
}
