#include "ui/systempath.h"

#include "core/errors.h"
#include "core/port/env.h"
#include "ui/toolkit/visibletext.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <system_error>
#include <vector>

namespace quindle::ui {

namespace {

namespace fs = std::filesystem;

constexpr QChar kReplacement(0xFFFD);

[[noreturn]] void refuse(const QString &text, const char *why)
{
    throw RuntimeError("The path " + QDir::toNativeSeparators(text).toStdString() + " " + why);
}

// The system's names are bytes (Linux) or UTF-16 (Windows); each overload serves one of them,
// chosen by the type std::filesystem::path holds on this system, and the other goes unused.

[[maybe_unused]] QString shownName(const std::string &bytes)
{
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

[[maybe_unused]] QString shownName(const std::wstring &utf16)
{
    return QString::fromStdWString(utf16);
}

// The entry of `folder` whose name reads as `name`.
fs::path entryReadAs(const fs::path &folder, const QString &name, const QString &text)
{
    std::vector<fs::path> found;
    std::error_code error;
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, error), end;
         !error && it != end; it.increment(error)) {
        if (shownName(it->path().filename().native()) == name)
            found.push_back(it->path().filename());
    }
    if (found.size() > 1)
        refuse(text,
               "cannot be told from another: a name in it is not valid text, and another "
               "name in the same folder reads the same");
    // None: the path does not exist, and the text's own bytes name nothing either.
    return found.empty() ? fs::path(QFile::encodeName(name).toStdString()) : found.front();
}

[[maybe_unused]] fs::path fromText(const QString &text, std::string *)
{
    if (!text.contains(kReplacement))
        return QFile::encodeName(text).toStdString();
    // Name by name, so that each one holding U+FFFD is looked up in the folder before it.
    fs::path path = text.startsWith(u'/') ? fs::path("/") : fs::path();
    for (const QString &name : text.split(u'/', Qt::SkipEmptyParts)) {
        path /= name.contains(kReplacement) ? entryReadAs(path, name, text)
                                            : fs::path(QFile::encodeName(name).toStdString());
    }
    return path;
}

[[maybe_unused]] fs::path fromText(const QString &text, std::wstring *)
{
    // A name with a lone surrogate is a name Windows keeps, but the core takes UTF-8 paths.
    if (!text.isValidUtf16())
        refuse(text, "holds a name that is not valid text");
    return text.toStdWString();
}

[[maybe_unused]] bool isText(const std::string &bytes)
{
    return QString::fromUtf8(bytes).toUtf8().toStdString() == bytes;
}

[[maybe_unused]] bool isText(const std::wstring &utf16)
{
    return shownName(utf16).isValidUtf16();
}

[[maybe_unused]] std::string toCore(const std::string &bytes)
{
    return bytes;
}

[[maybe_unused]] std::string toCore(const std::wstring &utf16)
{
    return shownName(utf16).toStdString();
}

[[maybe_unused]] fs::path fromCore(const std::string &bytes, std::string *)
{
    return bytes;
}

[[maybe_unused]] fs::path fromCore(const std::string &utf8, std::wstring *)
{
    return QString::fromStdString(utf8).toStdWString();
}

[[maybe_unused]] fs::path fromUrl(const QUrl &url, std::string *)
{
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

[[maybe_unused]] fs::path fromUrl(const QUrl &url, std::wstring *)
{
    return systemPath(url.toLocalFile());
}

} // namespace

SystemPath systemPath(const QString &text)
{
    return fromText(text, static_cast<SystemPath::string_type *>(nullptr));
}

SystemPath systemPath(const QUrl &url)
{
    return fromUrl(url, static_cast<SystemPath::string_type *>(nullptr));
}

std::string corePath(const SystemPath &path)
{
    return toCore(path.native());
}

SystemPath workingFolder()
{
    return fromCore(port::Env::system().workingFolder(),
                    static_cast<SystemPath::string_type *>(nullptr));
}

SystemPath absolutePath(const SystemPath &path)
{
    SystemPath absolute = path.is_absolute() ? path : workingFolder() / path;
    if (!absolute.is_absolute()) { // "C:name", from the working folder of another drive
        std::error_code error;
        absolute = fs::absolute(absolute, error);
    }
    absolute = absolute.lexically_normal();
    if (!absolute.has_filename() && absolute.has_relative_path())
        absolute = absolute.parent_path();
    return absolute;
}

QString pathText(const SystemPath &path)
{
    return QDir::toNativeSeparators(shownName(path.native()));
}

QString shownPath(const SystemPath &path)
{
    return visibleText(pathText(path));
}

bool shownExactly(const SystemPath &path)
{
    return isText(path.native());
}

} // namespace quindle::ui
