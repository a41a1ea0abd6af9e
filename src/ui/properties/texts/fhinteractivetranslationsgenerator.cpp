/*
 * Reports a written template in a modal dialog and follows the links in it. reportTexts puts the
 * targets into the sentences, the labels hand a clicked target to openTranslationsLinks, and that
 * slot tells the kind of target by its form alone. A new link therefore has to fit one of the
 * three forms.
 */
#include "fhinteractivetranslationsgenerator.h"

#include "fhapplicationservices.h"
#include "fhasker.h"
#include "fhsystem.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

FhInteractiveTranslationsGenerator::FhInteractiveTranslationsGenerator() = default;

FhInteractiveTranslationsGenerator::~FhInteractiveTranslationsGenerator() = default;

QStringList FhInteractiveTranslationsGenerator::reportTexts(const QString &path)
{
    // The path stands in an attribute with single quotes. toHtmlEscaped leaves apostrophes alone,
    // and one in a folder name would end the attribute early, so it is replaced as well.
    return {tr("Translations template successfully created. Click <a href='%1'>here</a> to show file in folder.")
                .arg(path.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&#39;"))),
            tr("To translate it, use a gettext catalogue editor such as <a href='https://poedit.net'>Poedit</a>: "
               "create one catalogue (.po) per language from the template and save it in the same folder."),
            tr("In our <a href='project-setup|translation'>documentation</a> you find instructions on how to "
               "create a multi-lingual project.")};
}

void FhInteractiveTranslationsGenerator::showTemplateCreated(const QString &path)
{
    // The dialog would block a run that has nobody to close it.
    if (!FhAsker::hasHandler()) {
        FhTranslationsGenerator::showTemplateCreated(path);
        return;
    }
    QDialog dialog;
    dialog.setWindowTitle(tr("Information"));
    auto *layout = new QVBoxLayout(&dialog);
    // The dialog keeps the size its contents need and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    for (const QString &text : reportTexts(path)) {
        auto *label = new QLabel(text, &dialog);
        label->setTextFormat(Qt::RichText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse
                                       | Qt::LinksAccessibleByKeyboard);
        // A label does not open links by itself unless told to, so its targets, file paths
        // included, arrive at the slot.
        connect(label, &QLabel::linkActivated, this, &FhInteractiveTranslationsGenerator::openTranslationsLinks);
        layout->addWidget(label);
    }
    layout->addSpacing(10);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    // Blocks until the dialog is closed; the labels and buttons are its children and go with it.
    dialog.exec();
}

void FhInteractiveTranslationsGenerator::openTranslationsLinks(QString fn)
{
    if (fn.startsWith(QLatin1String("http"))) {
        QDesktopServices::openUrl(QUrl(fn));
        return;
    }
    if (!fn.contains(QLatin1Char('|'))) {
        showInExplorer(fn);
        return;
    }
    // "project-setup|translation" opens the topic "project-setup" at "translation". A target with
    // more than one bar is ignored.
    const QStringList parts = fn.split(QLatin1Char('|'));
    if (parts.size() != 2)
        return;
    if (FhApplicationServices *services = FhApplicationServices::instance())
        services->openHelp(parts.at(0), parts.at(1));
}
