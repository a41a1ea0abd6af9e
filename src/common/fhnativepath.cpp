/*
 * Converts file names between QString and the bytes the system uses, through QFile's encoding and
 * decoding. Names whose bytes do not survive that round trip are found by comparison and shown in
 * an escaped form. The program launch at the end works on std::filesystem paths and plain strings
 * instead.
 */
#include "fhnativepath.h"

#include <QFile>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <system_error>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <unistd.h>
#endif

namespace FhNativePath {

QByteArray bytes(const QString &path)
{
    return QFile::encodeName(path);
}

std::filesystem::path path(const QString &path)
{
    // A narrow string is taken as the native bytes, with no conversion.
    const QByteArray native = bytes(path);
    return std::filesystem::path(std::string(native.constData(), size_t(native.size())));
}

QString fromNative(const std::filesystem::path &path)
{
    const std::string &native = path.native();
    return fromBytes(QByteArray(native.data(), qsizetype(native.size())));
}

QString fromBytes(const QByteArray &native)
{
    return QFile::decodeName(native);
}

bool isRepresentable(const QByteArray &native)
{
    // An invalid byte decodes to a replacement character, which encodes to different bytes, so the
    // comparison fails. NUL is tested apart because it can survive the round trip, yet it ends the
    // name in a C call.
    return !native.contains('\0') && bytes(fromBytes(native)) == native;
}

QString escaped(const QByteArray &native)
{
    // Each valid sequence is decoded as it is; a byte that starts none is
    // shown by its value.
    QString text;
    qsizetype i = 0;
    const qsizetype n = native.size();
    while (i < n) {
        const uchar c = uchar(native.at(i));
        // The lead byte gives the length, 0 for a stray continuation byte. A lone 0xE9 claims 3
        // bytes, finds no continuation bytes after it and is shown as \xe9.
        int length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        bool valid = length > 0 && i + length <= n && c != 0;
        for (int k = 1; valid && k < length; ++k)
            valid = (uchar(native.at(i + k)) & 0xC0) == 0x80;
        if (valid && length > 1) {
            // Overlong forms, surrogates and values past U+10FFFF are no UTF-8.
            const QByteArray piece = native.mid(i, length);
            QStringDecoder strict(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString decoded = strict.decode(piece);
            valid = !strict.hasError();
            if (valid)
                text += decoded;
        } else if (valid) {
            text += QLatin1Char(char(c));
        }
        if (!valid) {
            text += QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
            // Only the bad byte is consumed, so a valid sequence starting right after it is still
            // decoded.
            length = 1;
        }
        i += length;
    }
    return text;
}

QStringList unrepresentableNames(const QString &folder)
{
    QStringList names;
#ifdef Q_OS_UNIX
    DIR *dir = ::opendir(bytes(folder).constData());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir)) {
        // Copied, since the next readdir may overwrite the entry.
        const QByteArray name(entry->d_name);
        if (!isRepresentable(name))
            names.append(escaped(name));
    }
    ::closedir(dir);
    names.sort();
#endif
    return names;
}

std::string execBesideThisProgram(const char *name, char *const *argv, std::string &why)
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        why = error.message();
        return {};
    }
    const std::string program = (self.parent_path() / name).string();
    ::execv(program.c_str(), argv);
    // A successful execv never returns, so this runs only on failure; errno is read at once,
    // before another call can change it.
    why = std::strerror(errno);
    return program;
}

} // namespace FhNativePath
