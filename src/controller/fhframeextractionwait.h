#pragma once
// FhFrameExtractionWait: the wait of one video frame extraction. The
// controller creates it, FFmpeg's notifications accept or reject it, and
// exec() returns once one of them (or the user's Cancel) has ended it. The
// window start-up installs a handler that shows the modal "Extract frame from
// video" dialog for the wait over the window it picks; without one (console
// mode, tests) exec() runs a plain event loop and no window opens. Owned by
// the controller; GUI thread.

#include <QObject>
#include <QString>
#include <functional>

class FhFrameExtractionWait : public QObject
{
    Q_OBJECT
public:
    struct Request {
        QString windowTitle; // "Extract frame from video"
        QString label;       // "Extracting frame..."
        QString cancelText;  // "Cancel"
    };
    // Shows the dialog until closed() is emitted; Cancel calls reject().
    using Handler = std::function<void(const Request &, FhFrameExtractionWait &)>;

    explicit FhFrameExtractionWait(const Request &request, QObject *parent = nullptr);

    // True when accepted. Returns at once when already ended.
    bool exec();
    bool isFinished() const { return m_finished; }

    static void setHandler(Handler handler);
    static bool hasHandler();

public slots:
    void accept();
    void reject();

signals:
    // accepted: 1, rejected: 0 (the value QDialog::done takes).
    void closed(int result);

private:
    void finish(bool accepted);

    Request m_request;
    bool m_finished = false;
    bool m_accepted = false;
};
