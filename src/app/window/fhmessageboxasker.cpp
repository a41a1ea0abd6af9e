#include "fhmessageboxasker.h"

#include <QAbstractButton>
#include <QMessageBox>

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
    return box;
}

FhAsker::Button ask(const FhAsker::Request &request)
{
    QMessageBox *box = createBox(request);
    const int answer = box->exec();
    delete box;
    return FhAsker::Button(uint(answer));
}

bool installIfUnset()
{
    if (FhAsker::hasHandler())
        return false;
    FhAsker::setHandler(&ask);
    return true;
}

} // namespace FhMessageBoxAsker
