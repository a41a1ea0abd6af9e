/*
 * Keeps named credentials in the desktop's Secret Service when the build has libsecret and the
 * service is running, and otherwise in a table in memory that ends with the process. Reads ask the
 * table first and then the service. A write that the service accepts removes the table's copy; one
 * that it does not accept goes into the table. The table, the backend choice and the cached
 * availability are shared by all store objects under one mutex.
 */
#include "fhcredentialstore.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#ifdef HALVORA_HAVE_LIBSECRET
// GLib's headers name struct members "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")
#endif

#include <atomic>

namespace {

// The lock guards the other members. It is not recursive, so code that holds it must not call
// platformStore(), which takes it too.
struct MemoryEntries {
    QMutex lock;
    QHash<QString, QString> values;
    // -1 unknown, 0 memory only, 1 the platform store answers.
    int platform = -1;
    FhCredentialStore::Backend backend = FhCredentialStore::Backend::Automatic;
};

MemoryEntries &memory()
{
    static MemoryEntries entries;
    return entries;
}

QString memoryKey(const QString &organization, const QString &application, const QString &name)
{
    // The line feed keeps the parts apart: "ab" with "c" and "a" with "bc" would otherwise give
    // the same key.
    return organization + QLatin1Char('\n') + application + QLatin1Char('\n') + name;
}

#ifdef HALVORA_HAVE_LIBSECRET
const SecretSchema *schema()
{
    // These attribute names must match the ones passed to the lookup, store and clear calls below;
    // the null name ends the list.
    static const SecretSchema s = {
        "com.fernhollowsoftware.Halvora.Credential",
        SECRET_SCHEMA_NONE,
        {
            {"organization", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"application", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"name", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    return &s;
}

// Only a Secret Service that already runs on the session bus is used: asking
// the bus to start one could wait on an unlock prompt nobody sees, and
// without a session bus GLib would try to launch one through X11.
bool secretServiceRunning()
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return false;
    GError *error = nullptr;
    GDBusConnection *bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        if (error)
            g_error_free(error);
        return false;
    }
    // NameHasOwner only asks and starts nothing. The call waits at most 3000 ms; a timeout or
    // another error gives a null reply, which counts as not running.
    GVariant *reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
        g_variant_new("(s)", "org.freedesktop.secrets"), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 3000,
        nullptr, &error);
    bool owned = false;
    if (reply) {
        gboolean has = FALSE;
        g_variant_get(reply, "(b)", &has);
        owned = has;
        g_variant_unref(reply);
    }
    if (error)
        g_error_free(error);
    g_object_unref(bus);
    return owned;
}
#endif

// Decided once per process (and again after setBackend).
bool platformStore()
{
    MemoryEntries &m = memory();
    QMutexLocker lock(&m.lock);
    if (m.platform >= 0)
        return m.platform == 1;
    // The lock stays held while the bus is asked, so other threads wait for this answer instead of
    // asking as well.
    bool available = false;
#ifdef HALVORA_HAVE_LIBSECRET
    if (m.backend == FhCredentialStore::Backend::Automatic)
        available = secretServiceRunning();
#endif
    m.platform = available ? 1 : 0;
    if (!available && m.backend == FhCredentialStore::Backend::Automatic)
        qWarning() << "No credential store (Secret Service) available: sign-ins are not remembered";
    return available;
}

// Takes over the GError and frees it, so the caller must not touch the pointer again; null gives
// an empty string. The void pointer lets the signature compile without GLib.
QString errorText(void *error)
{
#ifdef HALVORA_HAVE_LIBSECRET
    auto *e = static_cast<GError *>(error);
    const QString text = e && e->message ? QString::fromUtf8(e->message) : QString();
    if (e)
        g_error_free(e);
    return text;
#else
    Q_UNUSED(error);
    return QString();
#endif
}

} // namespace

// An empty argument falls back to the application's names as they are at this moment; changing
// those later does not move an existing store object to other entries.
FhCredentialStore::FhCredentialStore(const QString &organization, const QString &application)
    : m_organization(organization.isEmpty() ? QCoreApplication::organizationName() : organization)
    , m_application(application.isEmpty() ? QCoreApplication::applicationName() : application)
{
}

bool FhCredentialStore::isPersistent() const
{
    return platformStore();
}

QString FhCredentialStore::readEntry(const QString &name) const
{
    const QString key = memoryKey(m_organization, m_application, name);
    {
        // The block ends the lock before platformStore() takes the same mutex. A table hit wins
        // because a value gets there only when the service did not accept it, so it is newer than
        // what the service may hold.
        MemoryEntries &m = memory();
        QMutexLocker lock(&m.lock);
        const auto it = m.values.constFind(key);
        if (it != m.values.constEnd())
            return it.value();
    }
#ifdef HALVORA_HAVE_LIBSECRET
    if (platformStore()) {
        GError *error = nullptr;
        gchar *value = secret_password_lookup_sync(
            schema(), nullptr, &error, "organization", m_organization.toUtf8().constData(), "application",
            m_application.toUtf8().constData(), "name", name.toUtf8().constData(), nullptr);
        if (error)
            qWarning() << "Credential store: reading" << name << "failed:" << errorText(error);
        // Null without an error means there is no such entry. A found value belongs to the caller,
        // so it is copied before it is freed.
        if (value) {
            const QString text = QString::fromUtf8(value);
            secret_password_free(value);
            return text;
        }
    }
#endif
    return QString();
}

bool FhCredentialStore::hasEntry(const QString &name) const
{
    // An entry whose stored value is empty counts as absent.
    return !readEntry(name).isEmpty();
}

bool FhCredentialStore::writeEntry(const QString &name, const QString &value)
{
    const QString key = memoryKey(m_organization, m_application, name);
#ifdef HALVORA_HAVE_LIBSECRET
    if (platformStore()) {
        GError *error = nullptr;
        const QByteArray label = QStringLiteral("%1 %2").arg(m_application, name).toUtf8();
        const gboolean stored = secret_password_store_sync(
            schema(), SECRET_COLLECTION_DEFAULT, label.constData(), value.toUtf8().constData(), nullptr, &error,
            "organization", m_organization.toUtf8().constData(), "application", m_application.toUtf8().constData(),
            "name", name.toUtf8().constData(), nullptr);
        if (stored && !error) {
            // The service now holds the newest value; an older copy left in the table would hide
            // it from readEntry().
            MemoryEntries &m = memory();
            QMutexLocker lock(&m.lock);
            m.values.remove(key);
            return true;
        }
        qWarning() << "Credential store: writing" << name << "failed, kept for this run only:" << errorText(error);
    }
#endif
    // Reached without a service or after a failed write. The false returned means that the value
    // lasts for this run only, not that it was lost.
    MemoryEntries &m = memory();
    QMutexLocker lock(&m.lock);
    m.values.insert(key, value);
    return false;
}

bool FhCredentialStore::removeEntry(const QString &name)
{
    const QString key = memoryKey(m_organization, m_application, name);
    {
        MemoryEntries &m = memory();
        QMutexLocker lock(&m.lock);
        m.values.remove(key);
    }
#ifdef HALVORA_HAVE_LIBSECRET
    if (platformStore()) {
        GError *error = nullptr;
        secret_password_clear_sync(schema(), nullptr, &error, "organization", m_organization.toUtf8().constData(),
                                   "application", m_application.toUtf8().constData(), "name",
                                   name.toUtf8().constData(), nullptr);
        // Only an error counts as failure: the call's own result is ignored, so removing a name
        // that was not stored still returns true. The table's copy is gone in either case.
        if (error) {
            qWarning() << "Credential store: removing" << name << "failed:" << errorText(error);
            return false;
        }
    }
#endif
    return true;
}

void FhCredentialStore::setBackend(Backend backend)
{
    MemoryEntries &m = memory();
    QMutexLocker lock(&m.lock);
    m.backend = backend;
    // Makes the next platformStore() call decide again under the new backend. Clearing the table
    // drops the values held only in memory, while entries in the service stay.
    m.platform = -1;
    m.values.clear();
}

FhCredentialStore::Backend FhCredentialStore::backend()
{
    MemoryEntries &m = memory();
    QMutexLocker lock(&m.lock);
    return m.backend;
}
