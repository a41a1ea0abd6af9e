#include "fhmessageboxasker.h"

#include "fhmessagebox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>
#include <QSpacerItem>
#include <QThread>

#include <cmath>

namespace {

// A box belongs to the GUI thread: a request from a worker waits there for
// the answer the GUI thread gets.
template<typename Answer, typename Ask>
bool onGuiThread(Answer &answer, Ask ask)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || QThread::currentThread() == application->thread())
        return false;
    QMetaObject::invokeMethod(application, [&answer, &ask] { answer = ask(); }, Qt::BlockingQueuedConnection);
    return true;
}

// The room a box leaves its text on the screen it shows on: what the
// frame, the icon's margins and the row of buttons take is kept free.
constexpr int roomAroundText = 220;

// A report taller than the screen (many lines, long names wrapped) would
// put the buttons out of reach, and a run too long for a line (a service's
// sentence without a blank) would widen the box past the screen: its text
// scrolls in a pane as wide as a wide box and as high as the screen allows,
// wrapped anywhere a name is too long for a line. A text that fits stays in
// the box's own label.
void fitTextToScreen(QMessageBox *box)
{
    auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    auto *grid = qobject_cast<QGridLayout *>(box->layout());
    const QScreen *screen = box->screen() ? box->screen() : QGuiApplication::primaryScreen();
    if (!label || !grid || !screen || label->text().isEmpty())
        return;
    const QRect available = screen->availableGeometry();
    // As wide as the box itself would grow.
    const int width = available.width() <= 1024 ? available.width() * 3 / 4 : qMin(available.width() - 480, 1000);
    const int highest = qMax(available.height() - roomAroundText, 4 * label->fontMetrics().lineSpacing());
    label->setWordWrap(true);
    // A wrapping label is at least as wide as its longest word.
    if (label->heightForWidth(width) <= highest && label->minimumSizeHint().width() <= width)
        return;
    auto *report = new QTextEdit(box);
    report->setObjectName(QStringLiteral("fh_msgbox_report"));
    report->setReadOnly(true);
    report->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    report->setFrameShape(QFrame::NoFrame);
    report->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    report->viewport()->setAutoFillBackground(false);
    report->setFont(label->font());
    if (Qt::mightBeRichText(label->text()))
        report->setHtml(label->text());
    else
        report->setPlainText(label->text());
    const int scrollBar = report->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, report);
    QTextDocument *document = report->document();
    document->setTextWidth(width - scrollBar);
    const int needed = int(std::ceil(document->size().height())) + 2 * report->frameWidth();
    report->setFixedSize(width, qMin(needed, highest));
    int row = 0;
    int column = 0;
    int rowSpan = 0;
    int columnSpan = 0;
    grid->getItemPosition(grid->indexOf(label), &row, &column, &rowSpan, &columnSpan);
    grid->removeWidget(label);
    label->hide();
    grid->addWidget(report, row, column, rowSpan, columnSpan);
}

} // namespace

namespace FhMessageBoxAsker {

QMessageBox *createBox(const FhAsker::Request &request)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (request.icon) {
    case FhAsker::Information: icon = QMessageBox::Information; break;
    case FhAsker::Warning: icon = QMessageBox::Warning; break;
    case FhAsker::Critical: icon = QMessageBox::Critical; break;
    case FhAsker::Question: icon = QMessageBox::Question; break;
    case FhAsker::NoIcon: break;
    }
    // The asker's buttons carry QMessageBox's values.
    auto *box = new QMessageBox(icon, request.title, request.text,
                                QMessageBox::StandardButtons::fromInt(request.buttons.toInt()));
    // A text may carry an address or a path the user wants to copy.
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    for (const auto &label : request.labels)
        if (QAbstractButton *button = box->button(QMessageBox::StandardButton(uint(label.first))))
            button->setText(label.second);
    const FhAsker::Button preferred = FhAsker::defaultAnswer(request);
    if (preferred != FhAsker::NoButton)
        box->setDefaultButton(QMessageBox::StandardButton(uint(preferred)));
    if (!request.details.isEmpty()) {
        box->setDetailedText(request.details);
        // The box sizes itself to its text; a wide spacer keeps long details readable.
        if (auto *grid = qobject_cast<QGridLayout *>(box->layout()))
            grid->addItem(new QSpacerItem(500, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(),
                          0, 1, grid->columnCount());
        box->setMinimumWidth(600);
    }
    fitTextToScreen(box);
    if (request.offersCopy) {
        // Beside the text, not among the answers: copying closes nothing.
        auto *copy = new QPushButton(QMessageBox::tr("Copy to Clipboard"), box);
        copy->setObjectName(QStringLiteral("fh_msgbox_copy"));
        copy->setAutoDefault(false);
        const QString all = request.details.isEmpty() ? request.text : request.text + QStringLiteral("\n\n") + request.details;
        QObject::connect(copy, &QPushButton::clicked, box, [all] { QGuiApplication::clipboard()->setText(all); });
        // Under the text (or the pane it scrolls in), where the box has room.
        if (auto *grid = qobject_cast<QGridLayout *>(box->layout())) {
            QWidget *text = box->findChild<QTextEdit *>(QStringLiteral("fh_msgbox_report"));
            if (!text)
                text = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            int row = grid->rowCount(), column = grid->columnCount() - 1, rowSpan = 0, columnSpan = 0;
            if (const int at = text ? grid->indexOf(text) : -1; at >= 0) {
                grid->getItemPosition(at, &row, &column, &rowSpan, &columnSpan);
                row += rowSpan;
            }
            if (grid->itemAtPosition(row, column))
                row = grid->rowCount();
            grid->addWidget(copy, row, column, 1, 1, Qt::AlignLeft);
        }
    }
    return box;
}

FhAsker::Button ask(const FhAsker::Request &request)
{
    FhAsker::Button answer = FhAsker::NoButton;
    if (onGuiThread(answer, [&request] { return ask(request); }))
        return answer;
    // A message the user may silence keeps its check box; that box knows OK
    // and Cancel alone.
    const FhAsker::Buttons okCancel = FhAsker::Buttons(FhAsker::Ok) | FhAsker::Cancel;
    if (!request.id.isEmpty() && request.buttons.testFlag(FhAsker::Ok) && (request.buttons & ~okCancel).toInt() == 0)
        return FhMessageBox::askWithBox(request);
    QMessageBox *box = createBox(request);
    const int clicked = box->exec();
    delete box;
    return FhAsker::Button(uint(clicked));
}

bool askText(const FhAsker::TextRequest &request, QString &answer)
{
    bool confirmed = false;
    if (onGuiThread(confirmed, [&request, &answer] { return askText(request, answer); }))
        return confirmed;
    // Over the window the user works in, as the prompt's own widget would place it.
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(request.title);
    dialog.setLabelText(request.label);
    if (request.number && request.decimals <= 0) {
        dialog.setInputMode(QInputDialog::IntInput);
        dialog.setIntRange(int(request.minimum), int(request.maximum));
        dialog.setIntStep(qMax(1, int(request.step)));
        dialog.setIntValue(int(request.text.toDouble()));
    } else if (request.number) {
        dialog.setInputMode(QInputDialog::DoubleInput);
        dialog.setDoubleRange(request.minimum, request.maximum);
        dialog.setDoubleDecimals(request.decimals);
        dialog.setDoubleStep(request.step);
        dialog.setDoubleValue(request.text.toDouble());
    } else if (!request.items.isEmpty()) {
        dialog.setComboBoxItems(request.items);
        dialog.setComboBoxEditable(false);
        dialog.setTextValue(FhAsker::defaultText(request));
    } else {
        dialog.setTextEchoMode(request.password ? QLineEdit::Password : QLineEdit::Normal);
        dialog.setTextValue(request.text);
    }
    if (!request.position.isNull()) {
        dialog.adjustSize();
        dialog.move(request.position);
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (request.number && request.decimals <= 0)
        answer = QString::number(dialog.intValue());
    else if (request.number)
        answer = QString::number(dialog.doubleValue(), 'g', 17);
    else
        answer = dialog.textValue();
    return true;
}

bool installIfUnset()
{
    // A test that answers the questions itself answers the prompts too, or
    // lets them take their defaults.
    if (FhAsker::hasHandler())
        return false;
    FhAsker::setHandler(&ask);
    FhAsker::setTextHandler(&askText);
    return true;
}

void uninstall()
{
    FhAsker::setHandler({});
    FhAsker::setTextHandler({});
}

} // namespace FhMessageBoxAsker
