#include "fhprogressboxes.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>

void setElidedLabelText(QLabel *label, const QString &text)
{
    if (!label)
        return;
    const QString elided = label->fontMetrics().elidedText(text, Qt::ElideRight, label->width());
    label->setText(elided);
    label->setToolTip(elided != text ? text : QString());
}

void showProgressWarning(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, QString(), text, QMessageBox::Ok, parent);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

bool showProgressErrors(QWidget *parent, const QStringList &errors)
{
    if (errors.isEmpty())
        return false;
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Warning);
    // The box sizes itself to its text; a wide spacer keeps long details readable.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout())) {
        auto *spacer = new QSpacerItem(500, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
        grid->addItem(spacer, grid->rowCount(), 0, 1, grid->columnCount());
    }
    box.setText(QCoreApplication::translate("FhProgressWidget", "%1 errors occurred.").arg(errors.size()));
    box.setDetailedText(errors.join(QLatin1Char('\n')));
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.setMinimumWidth(600);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QSize hint = box.sizeHint();
        const QSize area = screen->size();
        box.move(area.width() / 2 - hint.width() / 2, area.height() / 2 - hint.height() / 2);
    }
    box.exec();
    return true;
}
