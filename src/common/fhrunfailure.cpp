/*
 * Turns a caught exception into the text a user reads. The helpers strip the worker-thread wrapper
 * first, then rethrow what is left and let the catch clauses sort it by type. sentence() notes
 * refused memory, picks the file and the cause, and words them by action. stopped() builds its
 * text from the same two helpers but notes no lack.
 */
#include "fhrunfailure.h"

#include "fhexception.h"
#include "fhnativepath.h"
#include "fhprogressstop.h"

#include <QCoreApplication>
#include <QDir>
#include <QException>
#include <filesystem>
#include <new>

namespace FhRunFailure {

namespace {

// A worker's exception reaches the waiting thread wrapped; the reason is
// the one inside.
std::exception_ptr unwrapped(std::exception_ptr error)
{
    // Eight layers at most are peeled, so the loop always ends. A wrapper with nothing inside is
    // returned as it is, and cause() then calls it an unknown error.
    for (int depth = 0; error && depth < 8; ++depth) {
        try {
            std::rethrow_exception(error);
        } catch (const QUnhandledException &wrapper) {
            if (!wrapper.exception())
                return error;
            error = wrapper.exception();
        } catch (...) {
            return error;
        }
    }
    return error;
}

} // namespace

QString cause(std::exception_ptr error)
{
    error = unwrapped(error);
    // Rethrowing a null pointer is undefined, so null is answered before the try.
    if (!error)
        return QCoreApplication::translate("FhRunFailure", "an unknown error");
    try {
        // The clauses run from special to general: the file-system, memory and wrapper types all
        // derive from std::exception, whose clause would otherwise take them and show their raw
        // what().
        std::rethrow_exception(error);
    } catch (const FhException &e) {
        return e.message();
    } catch (const std::filesystem::filesystem_error &e) {
        // what() repeats the paths; the file is named by the sentence.
        return QString::fromLocal8Bit(e.code().message().c_str());
    } catch (const std::bad_alloc &) {
        return QCoreApplication::translate("FhRunFailure", "not enough memory");
    } catch (const QUnhandledException &) {
        return QCoreApplication::translate("FhRunFailure", "an unknown error");
    } catch (const std::exception &e) {
        // simplified() folds line breaks and runs of spaces, so the text fits inside one sentence;
        // a blank one falls back to the unknown error.
        const QString text = QString::fromLocal8Bit(e.what()).simplified();
        return text.isEmpty() ? QCoreApplication::translate("FhRunFailure", "an unknown error") : text;
    } catch (...) {
        return QCoreApplication::translate("FhRunFailure", "an unknown error");
    }
}

QString notEnoughMemory()
{
    return QCoreApplication::translate("FhRunFailure", "not enough memory: the system gave no more");
}

void noteMemoryRefused()
{
    fhNoteLack(notEnoughMemory());
}

void noteLack(std::exception_ptr error)
{
    error = unwrapped(error);
    if (!error)
        return;
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc &) {
        noteMemoryRefused();
    } catch (...) {
    }
}

QString namedFile(std::exception_ptr error)
{
    error = unwrapped(error);
    if (!error)
        return QString();
    try {
        std::rethrow_exception(error);
    } catch (const std::filesystem::filesystem_error &e) {
        // Only the first path is used; for a failed rename that is the source.
        return FhNativePath::fromNative(e.path1());
    } catch (...) {
    }
    return QString();
}

QString stopped(std::exception_ptr error)
{
    const QString file = namedFile(error);
    if (file.isEmpty())
        return QCoreApplication::translate("FhRunFailure", "the action was stopped: %1").arg(cause(error));
    // Both values go in with one arg() call, so a "%2" inside a file name is not taken for a
    // placeholder.
    return QCoreApplication::translate("FhRunFailure", "the action was stopped at '%1': %2")
        .arg(QDir::toNativeSeparators(file), cause(error));
}

QString sentence(std::exception_ptr error, Action action, const QString &file)
{
    // Every run's edge says its exception here: memory refused is the run's
    // lack too (a console run stops and says it first).
    noteLack(error);
    const QString named = namedFile(error);
    // A run on '/out' whose exception names '/out/a.png' reports '/out/a.png'.
    const QString shown = QDir::toNativeSeparators(named.isEmpty() ? file : named);
    const QString why = cause(error);
    switch (action) {
    case Action::Read:
        return QCoreApplication::translate("FhRunFailure", "could not read '%1': %2").arg(shown, why);
    case Action::Publish:
        return QCoreApplication::translate("FhRunFailure", "could not publish '%1': %2").arg(shown, why);
    // Write leaves the switch for the final return, so every path yields a sentence.
    case Action::Write:
        break;
    }
    return QCoreApplication::translate("FhRunFailure", "could not write '%1': %2").arg(shown, why);
}

} // namespace FhRunFailure
