// The HTML5 output panel's sections "Hotspots" and "HTML": how the player
// draws hotspot text boxes and polygons, the player window size, and the page
// written from an HTML template, with the template's parameters and the
// file name's extension kept in line with the template's formats.

#include "outputhtml5propertieswidget.h"

#include "outputhtml5panelhelpers.h"
#include "fhcollapseheader.h"
#include "fhasker.h"
#include "fhcolorbutton.h"
#include "fhenumtables.h"
#include "fhexception.h"
#include "fhfilelabel.h"
#include "fhpanoprojectcontroller.h"
#include "fhpropertycodes.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutputhotspottext.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvpanoramaproject.h"
#include "hlvpanoramaprojectfile.h"
#include "htmltemplate.h"
#include "htmltemplateform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

using namespace OutputHtml5PanelHelpers;

// The text after the last "." of a file name, empty without one.
QString suffixOf(const QString &path)
{
    // QFileInfo drops the folders first, so a dot in a folder name does not count:
    // "out.d/index.min.htm" gives "htm" and "out.d/index" gives an empty text. A name that ends in
    // a dot gives an empty text too.
    const QString name = QFileInfo(path).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

// The position of the extension's "." in path, -1 when there is none or
// the "." is the first character.
int extensionDot(const QString &path)
{
    // Both positions are needed to tell a file's dot from a folder's: "out/index.htm" has its dot
    // at 9 and its slash at 3, giving 9, while "out.d/index" has 3 and 5, giving -1. Only "/"
    // counts as a separator, so the callers pass a path from htmlFilePath(), where it has been
    // through slashes().
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return dot > 0 && dot > slash ? dot : -1;
}

QWidget *spacedRow(const QList<QWidget *> &widgets, int spacing)
{
    QWidget *row = outputRowBox(widgets);
    row->layout()->setSpacing(spacing);
    return row;
}

FhColorButton *colorButton(bool alpha)
{
    auto *b = new FhColorButton;
    b->setAlphaEnabled(alpha);
    return b;
}

// The template parameters as the user edits them: one row per declared
// field, each edit written back into the form.
QWidget *buildTemplateFormWidget(HtmlTemplateForm *form)
{
    // The widget has no parent, so the caller has to delete it; updateHtmlTemplate() and
    // editHtmlTemplate() keep it in m_formWidget. It reads the form's values only here, while it
    // is built. A later setValues() on the form does not reach the controls, so the widget must
    // then be built again.
    auto *widget = new QWidget;
    auto *grid = new QGridLayout(widget);
    int r = 0;
    for (const HtmlTemplateFormRow &row : form->rows()) {
        const QString id = row.id;
        switch (row.kind) {
        case HtmlTemplateFormRow::Line: {
            auto *line = new QFrame;
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            grid->addWidget(line, r, 0, 1, 2);
            break;
        }
        case HtmlTemplateFormRow::Text:
            grid->addWidget(new QLabel(row.label), r, 0, 1, 2);
            break;
        case HtmlTemplateFormRow::CheckBox: {
            auto *box = new QCheckBox(row.label);
            box->setObjectName(id);
            // The value is set before the signal is connected, so filling the box does not write
            // back into the form. The spin box and the color button below keep the same order. The
            // form is the connection's context object, so the connection ends when the form is
            // destroyed.
            box->setChecked(row.value.toBool());
            QObject::connect(box, &QCheckBox::toggled, form, [form, id](bool on) { form->setValue(id, on); });
            grid->addWidget(box, r, 1);
            break;
        }
        case HtmlTemplateFormRow::SpinBox: {
            auto *box = spinBox(row.minimum, row.maximum);
            box->setObjectName(id);
            box->setValue(row.value.toInt());
            QObject::connect(box, &QSpinBox::valueChanged, form, [form, id](int v) { form->setValue(id, v); });
            grid->addWidget(new QLabel(row.label + QLatin1Char(':')), r, 0);
            grid->addWidget(box, r, 1);
            break;
        }
        case HtmlTemplateFormRow::ComboBox: {
            auto *box = new QComboBox;
            box->setObjectName(id);
            for (const auto &item : row.items)
                box->addItem(item.second, item.first);
            // A value that none of the items has gives -1 and shows no choice. activated is
            // emitted only for a choice by the user, so the form keeps such a value until an item
            // is picked.
            box->setCurrentIndex(box->findData(row.value.toString()));
            QObject::connect(box, &QComboBox::activated, form,
                             [form, id, box](int) { form->setValue(id, box->currentData()); });
            grid->addWidget(new QLabel(row.label + QLatin1Char(':')), r, 0);
            grid->addWidget(box, r, 1);
            break;
        }
        case HtmlTemplateFormRow::ColorButton: {
            auto *button = new FhColorButton;
            button->setObjectName(id);
            button->setColor(row.value.value<QColor>());
            QObject::connect(button, &FhColorButton::signalColorChanged, form,
                             [form, id](const QColor &c) { form->setValue(id, c); });
            grid->addWidget(new QLabel(row.label + QLatin1Char(':')), r, 0);
            grid->addWidget(button, r, 1);
            break;
        }
        case HtmlTemplateFormRow::LineEdit:
        case HtmlTemplateFormRow::FileNameInput: {
            auto *edit = new QLineEdit(row.value.toString());
            edit->setObjectName(id);
            if (row.maxLength > 0)
                edit->setMaxLength(row.maxLength);
            // textEdited, unlike textChanged, is not emitted when the program sets the text.
            QObject::connect(edit, &QLineEdit::textEdited, form,
                             [form, id](const QString &t) { form->setValue(id, t); });
            grid->addWidget(new QLabel(row.label + QLatin1Char(':')), r, 0);
            grid->addWidget(edit, r, 1);
            break;
        }
        }
        ++r;
    }
    grid->setRowStretch(r, 1);
    return widget;
}

} // namespace

void OutputHtml5PropertiesWidget::createHotspotWidgets()
{
    const char *const sectionTitle = QT_TR_NOOP("Hotspots");
    QGridLayout *grid = addSection(tr(sectionTitle), sectionTitle, false);
    Hotspots &h = m_hs;

    h.textbox = new QGroupBox(tr("Hotspot Textbox"));
    h.textbox->setCheckable(true);
    auto *tg = new QGridLayout(h.textbox);
    // The range has to cover what the project can hold: QSpinBox clamps a larger number when it is
    // set, and compareHotspots() would then take the clamped one for an edit.
    h.width = spinBox(0, 9999, 10);
    h.height = spinBox(0, 9999, 10);
    h.times = new QLabel(QString(QChar(0x00D7)));
    h.autoSize = new QCheckBox(tr("Auto"));
    tg->addWidget(new QLabel(tr("Size:")), 0, 0);
    tg->addWidget(spacedRow({h.width, h.times, h.height, h.autoSize}, 10), 0, 1);
    h.textColor = colorButton(false);
    h.wrap = new QCheckBox(tr("Word wrap"));
    tg->addWidget(new QLabel(tr("Text:")), 1, 0);
    tg->addWidget(outputRowBox({new QLabel(tr("Color:")), h.textColor, h.wrap}), 1, 1);
    h.background = new QCheckBox;
    h.backgroundColor = colorButton(false);
    tg->addWidget(new QLabel(tr("Background:")), 2, 0);
    tg->addWidget(outputRowBox({new QLabel(tr("Visible:")), h.background, new QLabel(tr("Color:")), h.backgroundColor}),
                  2, 1);
    h.border = new QCheckBox;
    h.borderColor = colorButton(false);
    h.radius = spinBox(0, 99);
    tg->addWidget(new QLabel(tr("Border:")), 3, 0);
    tg->addWidget(outputRowBox({new QLabel(tr("Visible:")), h.border, new QLabel(tr("Color:")), h.borderColor,
                                new QLabel(tr("Radius:")), h.radius}),
                  3, 1);

    auto *polygons = new QGroupBox(tr("Polygon Hotspots"));
    auto *pg = new QGridLayout(polygons);
    h.viewMode = new QComboBox;
    h.viewMode->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (int v : {PolygonViewHidden, PolygonViewVisible, PolygonViewShowOne, PolygonViewShowAll, PolygonViewDisabled})
        h.viewMode->addItem(enumName(FhEnumTable::PolygonViewMode, v), v);
    pg->addWidget(new QLabel(tr("View Mode:")), 0, 0);
    pg->addWidget(outputRowBox({h.viewMode}), 0, 1);
    h.polyBackground = colorButton(true);
    pg->addWidget(new QLabel(tr("Background Color:")), 1, 0);
    pg->addWidget(outputRowBox({h.polyBackground}), 1, 1);
    h.polyBorder = colorButton(true);
    pg->addWidget(new QLabel(tr("Border Color:")), 2, 0);
    pg->addWidget(outputRowBox({h.polyBorder}), 2, 1);
    h.handCursor = new QCheckBox(tr("Enable"));
    pg->addWidget(new QLabel(tr("Hand Cursor:")), 3, 0);
    pg->addWidget(outputRowBox({h.handCursor}), 3, 1);

    grid->addWidget(h.textbox, 0, 0, 1, 2);
    grid->addWidget(polygons, 1, 0, 1, 2);

    auto edited = &OutputHtml5PropertiesWidget::outputEdited;
    connect(h.textbox, &QGroupBox::toggled, this, edited);
    for (QSpinBox *s : {h.width, h.height, h.radius})
        connect(s, &QSpinBox::valueChanged, this, edited);
    // Connected before outputEdited(), so the size controls are already switched when the edit is
    // taken over; Qt calls slots in the order of their connection.
    connect(h.autoSize, &QCheckBox::stateChanged, this, &OutputHtml5PropertiesWidget::hotspotTextboxAutosizeChanged);
    for (QCheckBox *c : {h.autoSize, h.wrap, h.background, h.border, h.handCursor})
        connect(c, &QCheckBox::stateChanged, this, edited);
    for (FhColorButton *b : {h.textColor, h.backgroundColor, h.borderColor, h.polyBackground, h.polyBorder})
        connect(b, &FhColorButton::signalColorChanged, this, edited);
    connect(h.viewMode, &QComboBox::currentIndexChanged, this, edited);
}

void OutputHtml5PropertiesWidget::createHtmlWidgets()
{
    const char *const sectionTitle = QT_TR_NOOP("HTML");
    QGridLayout *grid = addSection(tr(sectionTitle), sectionTitle, false);
    Page &p = m_page;

    p.windowWidth = spinBox(0, 9999, 10, QStringLiteral("px"));
    p.windowHeight = spinBox(0, 9999, 10, QStringLiteral("px"));
    grid->addWidget(new QLabel(tr("Window Size:")), 0, 0);
    grid->addWidget(outputRowBox({p.windowWidth, new QLabel(QString(QChar(0x00D7))), p.windowHeight}), 0, 1);
    grid->addItem(new QSpacerItem(10, 10), 1, 0);

    p.htmlFile = new QGroupBox(tr("HTML File"));
    p.htmlFile->setCheckable(true);
    p.htmlFile->setChecked(true);
    auto *fg = new QGridLayout(p.htmlFile);
    p.templates = new QComboBox;
    p.templates->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    p.editTemplate = new QPushButton(QIcon(QStringLiteral(":/images/actions/tool.png")), QString());
    p.editTemplate->setToolTip(tr("Edit Template"));
    fg->addWidget(new QLabel(tr("Template:")), 0, 0);
    fg->addWidget(outputRowBox({p.templates, p.editTemplate}), 0, 1);
    // The two formats added here serve until a template is loaded; rebuildFormats() then replaces
    // them with the template's own list. The item data is the extension without its dot and in
    // lower case, the form in which the file name's suffix is looked up.
    p.formats = new QComboBox;
    p.formats->addItem(tr("HTML (.htm)"), QStringLiteral("htm"));
    p.formats->addItem(tr("HTML (.html)"), QStringLiteral("html"));
    fg->addWidget(new QLabel(tr("Format:")), 1, 0);
    fg->addWidget(outputRowBox({p.formats}), 1, 1);
    p.file = new FhFileLabelEdit;
    p.file->existingFileOnly = false;
    p.file->dialogCaption = tr("Output File");
    // The filter a chosen format sets later; until then any file is taken.
    p.file->fileFilter = tr("Any (*.*)");
    p.file->openButton->setIcon(QIcon(QStringLiteral(":/images/fileopen.png")));
    p.file->openButton->setText(QString());
    fg->addWidget(new QLabel(tr("Output File:")), 2, 0);
    fg->addWidget(outputRowBox({p.file, p.file->openButton}), 2, 1);
    grid->addWidget(p.htmlFile, 2, 0, 1, 2);

    auto edited = &OutputHtml5PropertiesWidget::outputEdited;
    connect(p.windowWidth, &QSpinBox::valueChanged, this, edited);
    connect(p.windowHeight, &QSpinBox::valueChanged, this, &OutputHtml5PropertiesWidget::updateOptimalLabel);
    connect(p.windowHeight, &QSpinBox::valueChanged, this, edited);
    connect(p.htmlFile, &QGroupBox::toggled, this, edited);
    // The order of these two connections matters. updateHtmlTemplate() recognises a new template
    // by its name differing from the stored one, so it must run before outputEdited() can store
    // that name; otherwise the old template's parameters would be kept for the new one.
    connect(p.templates, &QComboBox::currentIndexChanged, this, &OutputHtml5PropertiesWidget::updateHtmlTemplate);
    connect(p.templates, &QComboBox::currentIndexChanged, this, edited);
    connect(p.editTemplate, &QPushButton::clicked, this, &OutputHtml5PropertiesWidget::editHtmlTemplate);
    // The format box is not connected to outputEdited(): htmlOutputFormatChanged() calls it itself
    // once the file name has its new extension.
    connect(p.formats, &QComboBox::currentIndexChanged, this, &OutputHtml5PropertiesWidget::htmlOutputFormatChanged);
    connect(p.file, &FhFileLabelEdit::editingFinished, this, &OutputHtml5PropertiesWidget::htmlOutputFileChanged);
    connect(p.file, &FhFileLabelEdit::editingFinished, this, edited);
    connect(p.file, &FhFileLabelEdit::fileDropped, this, &OutputHtml5PropertiesWidget::htmlOutputFileChanged);
    connect(p.file, &FhFileLabelEdit::fileDropped, this, edited);
}

QString OutputHtml5PropertiesWidget::htmlFilePath() const
{
    // The label's full path wins; its visible text is used only while filePath is empty.
    // compareHtmlFile() passes the stored name through the same slashes(), so both sides are
    // compared in the same form.
    const QString path = m_page.file->filePath.isEmpty() ? labelTextOrEmpty(m_page.file) : m_page.file->filePath;
    return slashes(path);
}

void OutputHtml5PropertiesWidget::refreshTemplateList()
{
    // Call this with m_updating set: clear() and the first addItem() change the current index,
    // which would otherwise start updateHtmlTemplate() for a template nobody chose. The selection
    // is lost as well and has to be set again, as refreshHtml() does.
    QComboBox *box = m_page.templates;
    box->clear();
    const QStringList patterns{QStringLiteral("*.fht")};
    const HlvPanoramaProjectSPtr pr = project();
    const QString base = pr ? pr->basePath(true) : QString();
    if (!base.isEmpty()) {
        for (const QString &name : QDir(base).entryList(patterns, QDir::Files, QDir::Name))
            box->addItem(QDir::toNativeSeparators(QLatin1String(HlvProjectFile::projectFolderMark) + name));
    }
    for (const QString &name : htmlTemplateDir(QStringLiteral("html5")).entryList(patterns, QDir::Files, QDir::Name))
        box->addItem(name);
}

void OutputHtml5PropertiesWidget::refreshHotspots(const HlvConfigPanoramaOutputHtmlCss &html)
{
    Hotspots &h = m_hs;
    const HlvConfigPanoramaOutputHotspotText *t = html.hotspotText();
    // The setters below can emit their change signals, so the caller has to hold m_updating.
    // Without it the first change would be handled while the other controls still show old values,
    // and those would be taken for edits.
    h.textbox->setChecked(t->enabled());
    h.width->setValue(t->width());
    h.height->setValue(t->height());
    h.autoSize->setChecked(t->autoSize());
    h.textColor->setColor(t->textColor());
    h.backgroundColor->setColor(t->backgroundColor());
    h.borderColor->setColor(t->borderColor());
    h.wrap->setChecked(t->textWrap());
    h.background->setChecked(t->background());
    h.border->setChecked(t->border());
    h.radius->setValue(t->borderRadius());
    const HlvConfigPanoramaOutputHotspotStyle *s = html.hotspotStyle();
    selectData(h.viewMode, s->viewMode());
    h.polyBackground->setColor(s->backgroundColor());
    h.polyBorder->setColor(s->borderColor());
    h.handCursor->setChecked(s->handCursor());
    // Called directly because stateChanged is emitted only when the check mark changes; the size
    // controls have to match the box in the other case too.
    hotspotTextboxAutosizeChanged();
}

void OutputHtml5PropertiesWidget::refreshHtml(const HlvConfigPanoramaOutputHtmlCss &html)
{
    Page &p = m_page;
    const HlvConfigPanoramaOutputHtml *page = html.html();
    p.htmlFile->setChecked(page->enabled());
    p.windowWidth->setValue(html.windowWidth());
    p.windowHeight->setValue(html.windowHeight());
    // The name has to match exactly. One missing from the list gives -1 and an empty box, which
    // compareHtml() takes as a sign to leave the stored template alone.
    p.templates->setCurrentIndex(p.templates->findText(page->htmlTemplate(), Qt::MatchExactly | Qt::MatchCaseSensitive));
    p.file->setFile(page->filename());
    p.formats->setCurrentIndex(p.formats->findData(suffixOf(page->filename()).toLower(), Qt::UserRole,
                                                   Qt::MatchExactly | Qt::MatchCaseSensitive));
    // htmlOutputFileChanged() returns at once while m_updating is set, and clears the flag when it
    // is done. The flag is therefore lowered for this one call and raised again for the rest of
    // the caller's refresh. Nothing that can emit a signal may come between these lines.
    m_updating = false;
    htmlOutputFileChanged();
    m_updating = true;
}

// Compares the controls with was and writes only the differences into copy, so untouched settings
// stay as they are stored. Without a difference code keeps the value it came with; with several,
// the last one found names the change.
void OutputHtml5PropertiesWidget::compareHotspots(const HlvConfigPanoramaOutputHtmlCss &was,
                                                  HlvConfigPanoramaOutputHtmlCss &copy, int &code)
{
    const Hotspots &h = m_hs;
    const HlvConfigPanoramaOutputHotspotText *t = was.hotspotText();
    HlvConfigPanoramaOutputHotspotText *tt = copy.hotspotText();
    using T = HlvConfigPanoramaOutputHotspotText;
    auto flag = [&](bool shown, bool stored, void (T::*set)(bool), int k) {
        if (shown != stored) {
            (tt->*set)(shown);
            code = k;
        }
    };
    auto number = [&](int shown, int stored, void (T::*set)(int), int k) {
        if (shown != stored) {
            (tt->*set)(shown);
            code = k;
        }
    };
    // The target's class is a template parameter because the text box and the polygon style both
    // hold colours. Comparing rgba() includes the alpha that the polygon buttons allow, and avoids
    // QColor's ==, which also tells apart equal colours kept in different specs, such as RGB and
    // HSV.
    auto colour = [&]<typename V>(const QColor &shown, const QColor &stored, V *to, void (V::*set)(const QColor &),
                                  int k) {
        if (shown.rgba() != stored.rgba()) {
            (to->*set)(shown);
            code = k;
        }
    };
    flag(h.textbox->isChecked(), t->enabled(), &T::setEnabled, OutputHotspotTextEnabled);
    number(h.width->value(), t->width(), &T::setWidth, OutputHotspotTextWidth);
    number(h.height->value(), t->height(), &T::setHeight, OutputHotspotTextHeight);
    flag(h.autoSize->isChecked(), t->autoSize(), &T::setAutoSize, OutputHotspotTextAutoSize);
    colour(h.textColor->color(), t->textColor(), tt, &T::setTextColor, OutputHotspotTextColor);
    flag(h.wrap->isChecked(), t->textWrap(), &T::setTextWrap, OutputHotspotTextWrap);
    flag(h.background->isChecked(), t->background(), &T::setBackground, OutputHotspotTextBackground);
    colour(h.backgroundColor->color(), t->backgroundColor(), tt, &T::setBackgroundColor,
           OutputHotspotTextBackgroundColor);
    flag(h.border->isChecked(), t->border(), &T::setBorder, OutputHotspotTextBorder);
    colour(h.borderColor->color(), t->borderColor(), tt, &T::setBorderColor, OutputHotspotTextBorderColor);
    number(h.radius->value(), t->borderRadius(), &T::setBorderRadius, OutputHotspotTextBorderRadius);
    using S = HlvConfigPanoramaOutputHotspotStyle;
    const S *s = was.hotspotStyle();
    S *ts = copy.hotspotStyle();
    // A stored mode the list lacks shows no item: it is kept until the box
    // itself is changed.
    if (h.viewMode->currentIndex() >= 0 && currentData(h.viewMode) != s->viewMode()) {
        ts->setViewMode(currentData(h.viewMode));
        code = OutputHotspotStyleViewMode;
    }
    colour(h.polyBackground->color(), s->backgroundColor(), ts, &S::setBackgroundColor,
           OutputHotspotStyleBackgroundColor);
    colour(h.polyBorder->color(), s->borderColor(), ts, &S::setBorderColor, OutputHotspotStyleBorderColor);
    if (h.handCursor->isChecked() != s->handCursor()) {
        ts->setHandCursor(h.handCursor->isChecked());
        code = OutputHotspotStyleHandCursor;
    }
}

void OutputHtml5PropertiesWidget::compareHtml(const HlvConfigPanoramaOutputHtmlCss &was,
                                              HlvConfigPanoramaOutputHtmlCss &copy, int &code)
{
    const Page &p = m_page;
    const HlvConfigPanoramaOutputHtml *page = was.html();
    HlvConfigPanoramaOutputHtml *to = copy.html();
    if (p.htmlFile->isChecked() != page->enabled()) {
        to->setEnabled(p.htmlFile->isChecked());
        code = OutputHtmlFileEnabled;
    }
    if (p.windowWidth->value() != was.windowWidth()) {
        copy.setWindowWidth(p.windowWidth->value());
        code = OutputWindowWidth;
    }
    if (p.windowHeight->value() != was.windowHeight()) {
        copy.setWindowHeight(p.windowHeight->value());
        code = OutputWindowHeight;
    }
    // A stored template the list lacks shows no item and stays stored.
    if (p.templates->currentIndex() >= 0 && p.templates->currentText() != page->htmlTemplate()) {
        to->setHtmlTemplate(p.templates->currentText());
        code = OutputHtmlTemplate;
    }
    // Without a form, as after a template that failed to load, the stored values stay untouched.
    if (m_form) {
        const QVariantMap shown = m_form->values();
        const QVariantMap stored = page->getMap(QByteArrayLiteral("values"));
        // Values are stored as texts, so both sides are compared as texts: a spin box's 5 equals a
        // stored "5". QVariantMap keeps its keys sorted, so the key lists are equal exactly when
        // the same fields exist; a field added or gone is a change even if the rest agrees.
        bool same = shown.keys() == stored.keys();
        for (auto it = shown.constBegin(); same && it != shown.constEnd(); ++it)
            same = it.value().toString() == stored.value(it.key()).toString();
        if (!same) {
            QVariantMap texts;
            for (auto it = shown.constBegin(); it != shown.constEnd(); ++it)
                texts.insert(it.key(), it.value().toString());
            to->setMap(QByteArrayLiteral("values"), texts);
            code = OutputHtmlTemplateValues;
        }
    }
}

void OutputHtml5PropertiesWidget::compareHtmlFile(const HlvConfigPanoramaOutputHtmlCss &was,
                                                  HlvConfigPanoramaOutputHtmlCss &copy, int &code)
{
    const QString path = htmlFilePath();
    if (path != slashes(was.html()->filename())) {
        copy.html()->setFilename(path);
        code = OutputHtmlFilename;
    }
}

void OutputHtml5PropertiesWidget::hotspotTextboxAutosizeChanged()
{
    // With automatic size the height and the times sign are greyed out, while the width stays open
    // for input.
    const bool fixed = !m_hs.autoSize->isChecked();
    m_hs.height->setEnabled(fixed);
    m_hs.times->setEnabled(fixed);
}

// Replaces the old template's form with one made by the chosen template's script, then adapts the
// formats. With no name, no such file or no current node the panel is left without a form, and
// editHtmlTemplate() reports that there is nothing to edit.
void OutputHtml5PropertiesWidget::updateHtmlTemplate()
{
    if (m_updating)
        return;
    // Held until the end, because rebuildFormats() refills the format box and may set the file
    // name; htmlOutputFormatChanged() would otherwise answer by rewriting the name and reporting
    // an edit.
    m_updating = true;
    const HlvPanoramaProjectSPtr pr = project();
    const QString text = m_page.templates->currentText();
    QString file;
    // A name with "$" is expanded by the project; without a project file stays empty and no form
    // is made. Other names are looked up in the html5 template folder.
    if (text.contains(QLatin1Char('$')))
        file = pr ? pr->expandFilename(text, true) : QString();
    else
        file = htmlTemplateDir(QStringLiteral("html5")).filePath(text);
    QVariantMap kept;
    // The parameters survive only if the box still names the stored template. With "normal.fht"
    // stored, loading "normal.fht" again keeps them; another template leaves kept empty, so old
    // values do not slip into new fields that share an id. They have to be read before
    // dropTemplateForm() destroys the form.
    if (m_form) {
        const QString stored = m_edited ? m_edited->html()->htmlTemplate() : QStringLiteral("normal.fht");
        if (text == stored)
            kept = m_form->values();
    }
    dropTemplateForm();
    const FhPanoramaNodeSPtr node = pr ? pr->currentNode() : FhPanoramaNodeSPtr();
    if (!text.isEmpty() && QFileInfo(file).isFile() && node) {
        try {
            HtmlTemplate record;
            loadHtmlTemplate(record, file);
            m_form.reset(runTemplateFormScript(record, pr, node->config(), m_edited.data()));
            m_form->setValues(kept);
            m_formWidget = buildTemplateFormWidget(m_form.get());
            rebuildFormats();
        } catch (const FhException &e) {
            // The failure may come after the form was already made, so whatever exists by then is
            // removed before the message is shown.
            dropTemplateForm();
            FhAsker::warning(QStringLiteral("Template Error"), e.message());
        }
    }
    m_updating = false;
}

void OutputHtml5PropertiesWidget::dropTemplateForm()
{
    // The widget goes first, because its controls write into the form. It has no parent outside
    // the dialog, so nothing else would delete it. Deleting a null pointer does nothing, so the
    // call is also valid without a form.
    delete m_formWidget.data();
    m_form.reset();
}

void OutputHtml5PropertiesWidget::rebuildFormats()
{
    QComboBox *box = m_page.formats;
    // Read before clear(), which drops the item data. The choice is set again below if the new
    // template offers it; otherwise the first item stays selected.
    const QString remembered = box->currentData().toString();
    box->clear();
    const QList<QPair<QString, QString>> formats = m_form->outputFormats();
    for (const auto &f : formats) {
        // U+202D forces left-to-right order, so a label's dot and brackets are not turned round in
        // a right-to-left layout.
        const QString shown = layoutDirection() == Qt::RightToLeft ? QChar(0x202D) + f.first : f.first;
        box->addItem(shown, f.second);
    }
    if (formats.isEmpty())
        box->addItem(tr("Any (*.*)"), QStringLiteral("*"));
    else
        box->setCurrentIndex(0);
    const int again = box->findData(remembered, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (again >= 0)
        box->setCurrentIndex(again);
    // The file name follows the template's formats.
    const QString path = htmlFilePath();
    const int dot = extensionDot(path);
    if (dot < 0 || formats.isEmpty())
        return;
    const QString ext = path.mid(dot + 1);
    for (const auto &f : formats)
        if (f.second == ext)
            return;
    // With the formats htm and html, "out/index.php" becomes "out/index.htm". The comparison above
    // is exact, so "index.HTM" becomes "index.htm" too.
    m_page.file->setFile(path.left(dot) + QLatin1Char('.') + formats.first().second);
}

void OutputHtml5PropertiesWidget::editHtmlTemplate()
{
    if (!m_form || !m_formWidget) {
        FhAsker::information(tr("HTML Template"), tr("The template has no parameters to edit."));
        return;
    }
    QDialog dialog(this);
    dialog.setWindowTitle(tr("HTML Template"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *group = new QGroupBox(tr("Template Parameters"));
    auto *groupLayout = new QVBoxLayout(group);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    groupLayout->addWidget(scroll);
    layout->addWidget(group);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // setWidget() makes the scroll area the owner, and the scroll area dies with the dialog at the
    // end of this method.
    scroll->setWidget(m_formWidget);
    const int result = dialog.exec();
    // The form keeps its widget between openings of the dialog.
    if (QWidget *w = scroll->takeWidget())
        w->setParent(nullptr);
    // The controls have already written each change into the form, so OK only has to report the
    // edit, while Cancel has to undo: the stored values go back into the form, and the widget is
    // built anew because its controls still show the discarded input. m_form is tested again
    // because exec() runs an event loop in which it can change.
    if (result == QDialog::Accepted) {
        outputEdited();
    } else if (m_form && m_edited) {
        m_form->setValues(m_edited->html()->getMap(QByteArrayLiteral("values")));
        delete m_formWidget.data();
        m_formWidget = buildTemplateFormWidget(m_form.get());
    }
}

void OutputHtml5PropertiesWidget::htmlOutputFormatChanged(int index)
{
    if (m_updating)
        return;
    m_updating = true;
    const QString path = htmlFilePath();
    const QString ext = m_page.formats->itemData(index).toString();
    // "out/index.htm" with html chosen gives "out/index.html". No selection (index -1) has no data
    // and "*" names no extension, so both keep the file name.
    if (!ext.isEmpty() && ext != QLatin1String("*")) {
        const int dot = extensionDot(path);
        m_page.file->setFile((dot < 0 ? path : path.left(dot)) + QLatin1Char('.') + ext);
    }
    // The formats htm and html give "Files (*.htm *.html);;Any (*.*)", where ";;" separates the
    // filters of a Qt file dialog. Without formats only the last part remains.
    QString patterns;
    if (m_form)
        for (const auto &f : m_form->outputFormats())
            patterns += QStringLiteral(" *.") + f.second;
    QString filter;
    if (!patterns.isEmpty())
        filter = tr("Files (%1)").arg(patterns.trimmed()) + QStringLiteral(";;");
    m_page.file->fileFilter = filter + tr("Any (*.*)");
    m_updating = false;
    outputEdited();
}

void OutputHtml5PropertiesWidget::htmlOutputFileChanged()
{
    if (m_updating)
        return;
    // Keeps the change of the format box from coming back through htmlOutputFormatChanged(), which
    // would rewrite the name just entered.
    m_updating = true;
    const QString path = htmlFilePath();
    // The suffix is put in lower case for the lookup only: "Index.HTML" selects html and keeps its
    // spelling. An extension that is not in the list shows no format, and an empty path leaves the
    // box as it is.
    if (!path.isEmpty())
        m_page.formats->setCurrentIndex(m_page.formats->findData(suffixOf(path).toLower(), Qt::UserRole,
                                                                 Qt::MatchExactly | Qt::MatchCaseSensitive));
    m_updating = false;
}
