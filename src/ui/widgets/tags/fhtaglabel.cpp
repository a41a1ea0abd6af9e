/*
 * Draws one tag chip and turns clicks, drags and menu choices on it into signals; the project data
 * is only read here. updateSize() measures text and icons and leaves the sizes that paintEvent()
 * draws with and the mouse handlers test against, so a change to one of them has to be carried
 * into the others. Colours, symbols and export titles are looked up on demand through masterMap().
 * An automatic tag shows a name but is identified by its key, which tagKey() returns; for the
 * other types key and text are the same.
 */
#include "fhtaglabel.h"

#include "fhasker.h"
#include "fhcolorbutton.h"
#include "fhenumtables.h"
#include "fhhighlightcolormenu.h"
#include "fhiconpixmap.h"
#include "fhsettings.h"
#include "fhvalueeditors.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvpanoramaproject.h"
#include "skinvocabulary.h"
#include "fhwidgetresources.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDrag>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTransform>
#include <QVBoxLayout>

namespace {

const QString removeIconFile = QStringLiteral(":/images/actions/remove.png");
const QString arrowFile = QStringLiteral(":/images/arrow_right.png");

// The symbols of the symbol table, in table order.
QStringList symbolTable()
{
    // Ten listed codes, then ranges of 10, 10 and 26, make 56 symbols: five full rows of ten in
    // the dialog and one of six.
    QList<char32_t> codes = {0x2605, 0x2691, 0x2764, 0x2714, 0x2717, 0x25A0, 0x25B2, 0x25C6, 0x2B1F, 0x2731};
    for (char32_t c = 0x2776; c <= 0x277F; ++c)
        codes.append(c);
    for (char32_t c = 0x24EB; c <= 0x24F4; ++c)
        codes.append(c);
    // These codes lie above 0xFFFF, so each takes two UTF-16 units in its string, which is why the
    // symbol field accepts a length of 2.
    for (char32_t c = 0x1F150; c <= 0x1F169; ++c)
        codes.append(c);
    QStringList symbols;
    for (char32_t c : codes)
        symbols.append(QString::fromUcs4(&c, 1));
    return symbols;
}

} // namespace

QString distanceUnitSetting()
{
    // Zero means km, any other value mi. The chips and the distance spin box both take their unit
    // from here.
    return FhSettings::value(FhSettingKeys::general::units) != 0 ? QStringLiteral("mi") : QStringLiteral("km");
}

FhTagLabel::FhTagLabel(const QString &text, TagType tagType, bool hasContextMenu, bool draggable, bool invertible,
                       bool readOnly, QWidget *parent)
    : QLabel(parent)
    , m_tagType(tagType)
    , m_hasContextMenu(hasContextMenu)
    , m_draggable(draggable)
    , m_invertible(invertible)
    , m_readOnly(readOnly)
{
    // For an automatic tag the text passed in is the key; the label gets the name from the table,
    // and the key is kept for signals and lookups.
    if (tagType == TagTypeAutoTag) {
        m_autoTagKey = text;
        setText(autoTagNames().value(text));
    } else {
        setText(text);
    }
    initWidgetResources();
    m_distanceUnit = distanceUnitSetting();
    m_removeIcon = iconPixmapFromFile(this, removeIconFile, QSize(12, 12));
    m_arrow = iconPixmap(this, QImage(arrowFile).transformed(QTransform().rotate(90)), QSize(12, 12));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Without tracking, move events arrive only while a button is held, and the cursor would not
    // change on hovering.
    setMouseTracking(true);
    if (hasContextMenu) {
        setContextMenuPolicy(Qt::CustomContextMenu);
        connect(this, &QWidget::customContextMenuRequested, this, &FhTagLabel::showContextMenu);
    }
    // The scope menu and its actions are made for text chips only, so code that uses them must
    // test the type first, as mouseReleaseEvent() does.
    if (tagType == TagTypeText) {
        m_scopeMenu = new FhTagMenu(this);
        m_scopeMenu->addSection(tr("Search in:"));
        m_userDataAction = m_scopeMenu->addAction(tr("User Data"));
        m_userDataAction->setCheckable(true);
        m_userDataAction->setChecked(true);
        m_filenameAction = m_scopeMenu->addAction(tr("Filename"));
        m_filenameAction->setCheckable(true);
        connect(m_userDataAction, &QAction::triggered, this, &FhTagLabel::setTextScope);
        connect(m_filenameAction, &QAction::triggered, this, &FhTagLabel::setTextScope);
    }
    // Comes last, because the size depends on the text, the unit and both icons set above.
    updateSize();
}

FhTagLabel::~FhTagLabel() = default;

void FhTagLabel::setProject(const QSharedPointer<HlvPanoramaProject> &project)
{
    if (m_project == project)
        return;
    m_project = project;
    // The new project may hold an export title for this tag, which changes the width.
    updateSize();
}

QString FhTagLabel::tagKey() const
{
    return m_tagType == TagTypeAutoTag ? m_autoTagKey : text();
}

// Reads one map from the user data of the project's master node. It is empty when the project is
// gone or a part of the chain is null, so callers fall back to their defaults. Any name other than
// the two tested gives the symbols.
QVariantMap FhTagLabel::masterMap(const char *which) const
{
    const QSharedPointer<HlvPanoramaProject> project = m_project.toStrongRef();
    if (!project || !project->masterNode() || !project->masterNode()->config())
        return {};
    HlvConfigPanoramaUserdata *userdata = project->masterNode()->config()->userdata();
    if (!userdata)
        return {};
    const QByteArray key(which);
    if (key == "tagcolors")
        return userdata->tagColors();
    if (key == "exportautotags")
        return userdata->exportAutoTags();
    return userdata->tagSymbols();
}

double FhTagLabel::removeIconWidth() const
{
    return m_removeIcon.deviceIndependentSize().width();
}

double FhTagLabel::arrowWidth() const
{
    return m_arrow.deviceIndependentSize().width();
}

int FhTagLabel::scopeZoneWidth() const
{
    // Reaches from the left edge over the caption and the arrow: a caption of 30 and an arrow of
    // 12 give 45. The hover cursor and the click both use it, so they agree.
    return int(m_p + 3 + arrowWidth());
}

QString FhTagLabel::measuredText() const
{
    // An automatic tag with an export title shows both: the name Garden with the title Park
    // becomes "Garden (Park)".
    if (m_tagType == TagTypeAutoTag) {
        const QVariantMap titles = masterMap("exportautotags");
        if (titles.contains(m_autoTagKey))
            return QStringLiteral("%1 (%2)").arg(text(), titles.value(m_autoTagKey).toString());
    }
    return text();
}

QString FhTagLabel::displayText() const
{
    // A distance of 5 in km reads "<5km", and ">5km" when inverted. updateSize() measures the same
    // three parts, so a change here needs one there.
    if (m_tagType == TagTypeDistance)
        return (m_inverted ? QStringLiteral(">") : QStringLiteral("<")) + text() + m_distanceUnit;
    return measuredText();
}

// Recomputes the whole geometry: m_h and m_w are the chip's height and width, m_q the side padding
// and corner radius, m_p the caption's width and m_x the left edge of the remove icon. Call it
// whenever the text, the export title or the icons change, since painting and hit testing use the
// stored numbers.
void FhTagLabel::updateSize()
{
    {
        // As high as the combo box of the tag widget beside it.
        QComboBox probe(this);
        m_h = probe.sizeHint().height();
    }
    const QFontMetrics metrics(font());
    m_f = metrics.height();
    m_q = int(m_h * 0.25);
    int t = metrics.horizontalAdvance(measuredText());
    if (m_tagType == TagTypeDistance)
        t = metrics.horizontalAdvance(m_distanceUnit) + metrics.horizontalAdvance(QStringLiteral("<"))
            + metrics.horizontalAdvance(text());
    // Room for the remove icon and a gap of 2; a read-only chip has no icon and stays narrower.
    const int r = m_readOnly ? 0 : int(removeIconWidth() + 2);
    const double a = arrowWidth();
    switch (m_tagType) {
    case TagTypeText:
        m_p = metrics.horizontalAdvance(tr("Text"));
        // With caption 30, padding 6, icon room 14, text 40 and arrow 12 the width is 115. The
        // text starts at 55 and ends at 95, and the remove icon starts at 98.
        m_w = int(m_p + 2 * m_q + r + t + 7 + a);
        m_x = int(m_p + t + m_q + 10 + a);
        break;
    case TagTypeDistance:
        m_p = metrics.horizontalAdvance(tr("Distance"));
        // The same layout without the arrow: caption 50, padding 6, icon room 14 and text 40 give
        // a width of 123 and the remove icon at 106.
        m_w = 2 * m_q + m_p + r + t + 7;
        m_x = m_q + t + m_p + 10;
        break;
    case TagTypeTag:
    case TagTypeAutoTag:
        // No caption: padding 6, text 40 and icon room 14 give a width of 66 with the icon at 49.
        m_p = 0;
        m_w = r + 2 * m_q + t;
        m_x = m_q + t + 3;
        break;
    }
    // Far outside the chip, so hovering never finds the remove icon.
    if (m_readOnly)
        m_x = 10000;
    // One pixel more than m_w, because the outline of a rectangle m_w wide is drawn at m_w itself;
    // in height paintEvent() takes one pixel off instead.
    setFixedSize(m_w + 1, m_h);
}

void FhTagLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPalette standard = style()->standardPalette();
    QBrush fill = standard.brush(QPalette::Current, QPalette::Midlight);
    QColor outline = standard.color(QPalette::Current, QPalette::Dark);
    const QColor textColour = standard.color(QPalette::Current, QPalette::Text);
    const QVariantMap colours = masterMap("tagcolors");
    if (colours.contains(tagKey())) {
        const QString css = SkinVocabulary::tagColorCss(colours.value(tagKey()).toString());
        // An empty result leaves the standard fill and outline in place.
        if (!css.isEmpty()) {
            fill = QBrush(QColor(css), Qt::SolidPattern);
            outline = QColor(css);
        }
    }
    painter.setPen(outline);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(0, 0, m_w, m_h - 1), m_q, m_q, Qt::AbsoluteSize);

    painter.setPen(textColour);
    QFont chipFont = QApplication::font();
    // A struck-out text marks an inverted tag; a distance shows its inversion by the sign in
    // displayText().
    chipFont.setStrikeOut(m_inverted && m_tagType != TagTypeDistance);
    const int baseline = m_f + 1;
    const double a = arrowWidth();
    switch (m_tagType) {
    case TagTypeTag:
    case TagTypeAutoTag:
        painter.setFont(chipFont);
        painter.drawText(m_q, baseline, measuredText());
        break;
    case TagTypeText: {
        painter.setFont(font());
        painter.drawText(m_q, baseline, tr("Text"));
        painter.drawPixmap(QPointF(m_q + m_p, int((m_h - m_arrow.deviceIndependentSize().height()) * 0.5)), m_arrow);
        const double lineX = m_p + m_q + 3 + a;
        painter.drawLine(QPointF(lineX, 0), QPointF(lineX, m_h));
        painter.setFont(chipFont);
        painter.drawText(QPointF(m_p + m_q + 7 + a, baseline), text());
        break;
    }
    case TagTypeDistance: {
        painter.setFont(font());
        painter.drawText(m_q, baseline, tr("Distance"));
        const int lineX = m_p + m_q + 3;
        painter.drawLine(lineX, 0, lineX, m_h);
        painter.setFont(chipFont);
        painter.drawText(m_p + m_q + 7, baseline, displayText());
        break;
    }
    }
    if (!m_readOnly)
        painter.drawPixmap(QPointF(m_x, (m_h - m_removeIcon.deviceIndependentSize().height()) * 0.5), m_removeIcon);
}

void FhTagLabel::mousePressEvent(QMouseEvent *event)
{
    // The right button opens the menu and must not move the start point of a drag.
    if (event->button() != Qt::RightButton)
        m_pressPos = event->position().toPoint();
}

void FhTagLabel::mouseMoveEvent(QMouseEvent *event)
{
    const double x = event->position().x();
    const bool overRemove = m_x < x && x < m_x + removeIconWidth();
    const bool overScope = m_tagType == TagTypeText && x < scopeZoneWidth();
    setCursor(overRemove || overScope ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // A drag begins only after the pointer has moved the platform's drag distance from the press,
    // so a slightly shaky click stays a click.
    if ((event->buttons() & Qt::LeftButton) && m_draggable
        && (event->position().toPoint() - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        auto *mime = new QMimeData;
        // Carries the key as UTF-8, so a drop target identifies an automatic tag by key and not by
        // name.
        mime->setData(QString::fromLatin1(mimeFormat), tagKey().toUtf8());
        QPixmap image(size());
        image.fill(Qt::transparent);
        // Rendered without the window background, so the corners outside the rounded outline stay
        // transparent in the drag image.
        render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        auto *drag = new QDrag(this);
        drag->setMimeData(mime);
        drag->setPixmap(image);
        // exec() returns only when the drag has ended, so the two signals enclose the whole drag.
        emit dragInProgress(true);
        drag->exec(Qt::CopyAction);
        emit dragInProgress(false);
    }
    QLabel::mouseMoveEvent(event);
}

void FhTagLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // A read-only chip ignores clicks; its context menu arrives by its own signal and still works.
    if (event->button() == Qt::RightButton || m_readOnly)
        return;
    const double x = event->position().x();
    if (m_x < x && x < m_x + removeIconWidth()) {
        emit tagRemoved(tagKey());
        return;
    }
    if (m_tagType == TagTypeText && x < scopeZoneWidth()) {
        // The two actions are checkable but not in an exclusive group, so the check marks are set
        // from m_textScope each time before the menu opens.
        m_userDataAction->setChecked(m_textScope == FhPanoramaProjectFilter::UserData);
        m_filenameAction->setChecked(m_textScope == FhPanoramaProjectFilter::Filename);
        m_scopeMenu->exec(event->globalPosition().toPoint());
        return;
    }
    // Clicks on the caption of a distance do not invert it.
    if (m_tagType == TagTypeDistance && x <= m_p + 3)
        return;
    if (m_invertible) {
        // Flipped before the signal, so a receiver that asks the chip already gets the new state.
        m_inverted = !m_inverted;
        emit tagInverted(m_tagType, tagKey());
        update();
    }
}

void FhTagLabel::setTextScope()
{
    // Depends on sender(), so this must run as a slot of the two actions; a direct call would not
    // find the User Data action and would choose Filename.
    m_textScope = sender() == m_userDataAction ? FhPanoramaProjectFilter::UserData : FhPanoramaProjectFilter::Filename;
    emit textScopeChanged(text(), m_textScope);
}

void FhTagLabel::tagColorSelected(QString color)
{
    emit tagColorAssigned(tagKey(), color);
}

void FhTagLabel::tagUnmuteSelected()
{
    // The action carries the key in its data, because its text is the displayed name.
    if (auto *action = qobject_cast<QAction *>(sender()))
        emit tagUnmuted(action->data().toString());
}

void FhTagLabel::showContextMenu(QPoint pos)
{
    if (m_tagType == TagTypeText || m_tagType == TagTypeDistance)
        return;
    QMenu menu;
    // Declared after the menu that is its parent, so it is destroyed first and takes itself off
    // the parent; in the other order the menu would delete an object on the stack.
    FhHighlightColorMenu colours(&menu);
    connect(&colours, &FhHighlightColorMenu::colorSelected, this, &FhTagLabel::tagColorSelected);
    if (m_tagType == TagTypeAutoTag) {
        menu.addAction(tr("Mute Tag"), this, [this] { emit tagRemoved(tagKey()); });
        QMenu *unmute = menu.addMenu(tr("Unmute Tag"));
        const QSharedPointer<HlvPanoramaProject> project = m_project.toStrongRef();
        // The submenu offers every muted tag of the project, not just this chip's, since a muted
        // tag may have no chip to click on.
        const QStringList muted = project ? project->mutedTags() : QStringList();
        for (const QString &key : muted) {
            QAction *action = unmute->addAction(autoTagNames().value(key));
            action->setData(key);
            connect(action, &QAction::triggered, this, &FhTagLabel::tagUnmuteSelected);
        }
        unmute->setEnabled(!muted.isEmpty());
        menu.addSeparator();
        menu.addMenu(&colours);
        menu.addAction(tr("Assign Symbol"), this, &FhTagLabel::showSymbolsDialog);
        menu.addSeparator();
        menu.addAction(tr("Export Auto Tag"), this, [this] {
            bool ok = false;
            QString title = FhAsker::getText(tr("Export Auto Tag"), tr("Tag Title in Export:"),
                                             masterMap("exportautotags").value(m_autoTagKey).toString(), &ok);
            // The flag tells Cancel from an empty title; an empty title confirmed with OK is still
            // reported.
            if (!ok)
                return;
            removeInvalidIdChars(title);
            emit autoTagExported(tagKey(), title);
        });
    } else {
        menu.addAction(tr("Rename"), this, [this] {
            const QString name = FhAsker::getText(tr("Rename Tag"), tr("Tag Name:"), text());
            // No flag is asked for here, so an empty name and Cancel both leave the tag alone.
            if (!name.isEmpty())
                emit tagRenamed(text(), name);
        });
        menu.addAction(tr("Remove from Project"), this, [this] { emit tagRemovedFromProject(text()); });
        menu.addSeparator();
        menu.addMenu(&colours);
        menu.addAction(tr("Assign Symbol"), this, &FhTagLabel::showSymbolsDialog);
    }
    menu.exec(mapToGlobal(pos));
}

void FhTagLabel::showSymbolsDialog()
{
    QDialog dialog;
    dialog.setWindowTitle(tr("Tag Symbol"));
    auto *layout = new QVBoxLayout(&dialog);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Symbol:")));
    auto *field = new QLineEdit;
    field->setMaxLength(2); // room for a surrogate pair
    QFont symbolFont(QStringLiteral("Symbola"));
    symbolFont.setPixelSize(17);
    field->setFont(symbolFont);
    field->setToolTip(tr("Enter a symbol or pick one from the table below."));
    // Accepts a single character, where a surrogate pair counts as one; the length limit alone
    // would also let two ordinary characters through.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^.$")), field));
    row->addWidget(field);
    auto *colour = new FhColorButton;
    colour->setColor(Qt::white);
    colour->setAlphaEnabled(false);
    row->addWidget(colour);
    layout->addLayout(row);
    // Lets symbolClicked() reach the field while the dialog is open.
    m_symbolField = field;

    layout->addSpacing(10);
    auto *table = new QWidget;
    auto *rows = new QVBoxLayout(table);
    rows->setSpacing(0);
    const QStringList symbols = symbolTable();
    QFont buttonFont(QStringLiteral("Symbola"));
    buttonFont.setPixelSize(20);
    for (int i = 0; i < symbols.size(); i += 10) {
        auto *line = new QHBoxLayout;
        line->setSpacing(0);
        for (int j = i; j < qMin(i + 10, int(symbols.size())); ++j) {
            auto *button = new QPushButton(symbols.at(j));
            button->setFlat(true);
            button->setFixedSize(28, 28);
            button->setFont(buttonFont);
            button->setCursor(Qt::PointingHandCursor);
            // Otherwise Enter could press a symbol button instead of OK.
            button->setAutoDefault(false);
            connect(button, &QPushButton::clicked, this, &FhTagLabel::symbolClicked);
            line->addWidget(button);
        }
        line->addStretch();
        rows->addLayout(line);
    }
    rows->addStretch();
    layout->addWidget(table);
    layout->addSpacing(10);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);

    const QVariantMap presets = masterMap("tagsymbols");
    if (presets.contains(tagKey())) {
        // A stored symbol has the form symbol, bar, colour, as in "A|#ff0000". Anything that does
        // not split into exactly two parts is ignored, and the field stays empty with the colour
        // white.
        const QStringList parts = presets.value(tagKey()).toString().split(QLatin1Char('|'));
        if (parts.size() == 2) {
            field->setText(parts.at(0));
            colour->setColor(QColor(parts.at(1)));
        }
    }
    const int result = dialog.exec();
    // Cleared because the dialog and its field are destroyed when this method returns; until then
    // the local pointers can still be read.
    m_symbolField = nullptr;
    // OK with an empty field is reported too, with an empty symbol. The colour goes out as
    // #rrggbb, without alpha.
    if (result == QDialog::Accepted)
        emit tagSymbolAssigned(tagKey(), field->text(), colour->color().name(QColor::HexRgb));
}

void FhTagLabel::symbolClicked()
{
    auto *button = qobject_cast<QPushButton *>(sender());
    // Replaces what the field holds, so the last symbol clicked counts.
    if (button && m_symbolField)
        m_symbolField->setText(button->text());
}
