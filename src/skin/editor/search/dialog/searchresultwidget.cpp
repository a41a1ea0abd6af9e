/*
 * Builds one group of hits: the icon and name of its owner, then a line per hit with a check box
 * that writes straight into that hit. The results are borrowed pointers, so the list's owner must
 * call detach() before it deletes them; after that the boxes can still be clicked but change
 * nothing. Owner icons come from a source shared by all groups, with a drawn badge as the
 * fallback. A press emits the owner and a double click emits its own signal; the group itself
 * selects or closes nothing.
 */
#include "searchresultwidget.h"

#include "fhiconpixmap.h"
#include "skinsearchresources.h"
#include "skinvariable.h"
#include "skinvocabulary.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

SearchResultWidget::IconSource &iconSource()
{
    // One source for all groups, created on first use, so it can be set before any group exists.
    static SearchResultWidget::IconSource source;
    return source;
}

// Labels let presses through, so a press anywhere on the group selects it.
QLabel *passiveLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::AutoText);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

// The icon is fetched once, in the constructor, so a new source shows only in groups built after
// this call.
void SearchResultWidget::setElementIconSource(IconSource source)
{
    iconSource() = std::move(source);
}

SearchResultWidget::SearchResultWidget(QSharedPointer<SkinModel2> document, SkinElementSPtr element,
                                       SkinVariable *variable, QList<SearchResult *> results, QWidget *parent)
    : QWidget(parent)
    , m_document(document)
    , m_element(std::move(element))
    , m_variable(variable)
    , m_results(std::move(results))
{
    // Must come before the first ":/images" path is loaded below, or the variable icon would not
    // be found.
    initSkinSearchResources();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(2);

    auto *header = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    icon->setFixedSize(30, 30);
    icon->setPixmap(m_element ? elementIcon(30)
                              : iconPixmapFromFile(this, QStringLiteral(":/images/skin_variable.png"), QSize(30, 30)));
    header->addWidget(icon);
    m_title = passiveLabel(QString(), this);
    // Overrides the AutoText of passiveLabel: an id such as "<b>x</b>" has to appear as typed, not
    // as bold text.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setText(m_element ? m_element->id : (m_variable ? m_variable->name : QString()));
    QFont font = m_title->font();
    font.setPixelSize(12);
    font.setWeight(QFont::Bold);
    m_title->setFont(font);
    header->addWidget(m_title);
    header->addStretch();
    layout->addLayout(header);

    for (SearchResult *result : m_results) {
        auto *line = new QHBoxLayout;
        line->addSpacing(50);
        auto *box = new QCheckBox(this);
        // Set before the signal is connected, so filling in the stored state does not run
        // toggleReplace().
        box->setChecked(result->replaceChecked);
        box->setVisible(false);
        connect(box, &QCheckBox::stateChanged, this, &SearchResultWidget::toggleReplace);
        m_boxResults.insert(box, result);
        m_boxes.append(box);
        line->addWidget(box);
        QLabel *label = passiveLabel(result->label, this);
        m_lines.append(label);
        line->addWidget(label);
        line->addStretch();
        layout->addLayout(line);
    }

    setAutoFillBackground(true);
    setContentsMargins(10, 10, 0, 10);
}

QString SearchResultWidget::title() const
{
    return m_title->text();
}

// The boxes stay in m_boxes, so setReplaceMode() still works afterwards; toggleReplace() then
// finds no hit for its box and does nothing.
void SearchResultWidget::detach()
{
    m_results.clear();
    m_boxResults.clear();
}

// Needs m_element to be set; the constructor calls it only in that case. A source that returns a
// null pixmap leads to the badge, just as having no source does.
QPixmap SearchResultWidget::elementIcon(int size) const
{
    if (iconSource()) {
        const QPixmap pixmap = iconSource()(m_element, size);
        if (!pixmap.isNull())
            return pixmap;
    }
    // A badge with the first letter of the kind's name.
    const qreal ratio = devicePixelRatioF();
    // Allocated in device pixels and then marked with the ratio, so the drawing below uses logical
    // units: size 30 at ratio 2 gives 60 x 60 pixels, still painted as 30 x 30.
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::Highlight));
    painter.drawRoundedRect(QRectF(2, 2, size - 4, size - 4), 5, 5);
    QString name = SkinVocabulary::displayName(SkinEnum::ElementKind, m_element->kind());
    if (name.isEmpty())
        name = SkinVocabulary::keyword(SkinEnum::ElementKind, m_element->kind());
    QFont font = this->font();
    font.setPixelSize(size / 2);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::HighlightedText));
    painter.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, name.left(1).toUpper());
    return pixmap;
}

void SearchResultWidget::setReplaceMode(bool on)
{
    m_replaceMode = on;
    for (QCheckBox *box : std::as_const(m_boxes))
        box->setVisible(on);
}

// One slot serves every box; sender() tells which one changed, so this works only when reached
// through the signal.
void SearchResultWidget::toggleReplace()
{
    auto *box = qobject_cast<QCheckBox *>(sender());
    if (SearchResult *result = m_boxResults.value(box))
        result->replaceChecked = box->isChecked();
}

void SearchResultWidget::enterEvent(QEnterEvent *event)
{
    setBackgroundRole(QPalette::Base);
    QWidget::enterEvent(event);
}

void SearchResultWidget::leaveEvent(QEvent *event)
{
    setBackgroundRole(QPalette::Window);
    QWidget::leaveEvent(event);
}

void SearchResultWidget::mousePressEvent(QMouseEvent *event)
{
    // The list may be rebuilt inside these signals; this group is then
    // deleted later, so nothing here touches it afterwards.
    if (m_element)
        emit resultClicked(m_element);
    else if (m_variable)
        emit resultClicked(m_variable);
    // Accepted so that the press does not travel on to the parent widget.
    event->accept();
}

void SearchResultWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    emit resultDoubleClicked();
    event->accept();
}
