#pragma once
// FhCredentialStore: the platform's credential store for the refresh tokens of
// the web services. Entries are keyed by organisation, application and entry
// name ("fhcloud/refresh_token", a Google account id ...). On Linux the store
// is the Secret Service (libsecret) of the session. Without one, entries live
// in this process's memory only: they are never written anywhere, and one log
// line says that sign-ins are not remembered. Values never reach the log.
// Safe to use from any thread; calls block while the store answers.

#include <QString>

class FhCredentialStore
{
public:
    enum class Backend {
        Automatic,  // the Secret Service when the session offers one, else memory
        MemoryOnly, // never ask the platform (tests, console runs)
    };

    // Empty names take the application's organisation and application name.
    explicit FhCredentialStore(const QString &organization = QString(), const QString &application = QString());

    // True when entries outlive the process (a platform store answers).
    bool isPersistent() const;

    // The stored value, or an empty text when there is no entry.
    QString readEntry(const QString &name) const;
    bool hasEntry(const QString &name) const;
    // False when the entry could not be written; the value is then kept in memory.
    bool writeEntry(const QString &name, const QString &value);
    // True when no entry of that name is left.
    bool removeEntry(const QString &name);

    // Process-wide choice of backend; switching drops the in-memory entries.
    static void setBackend(Backend backend);
    static Backend backend();

    QString organization() const { return m_organization; }
    QString application() const { return m_application; }

private:
    QString m_organization;
    QString m_application;
};
