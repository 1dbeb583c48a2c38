#include "core/port/savesteps.h"

#include "core/errors.h"
#include "core/port/env.h"
#include "core/port/tempname.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace quindle::port {

std::string folderPrefix(const std::string &path)
{
    const auto last = std::find_if(path.rbegin(), path.rend(), isPathSeparator);
    return std::string(path.begin(), last.base());
}

std::optional<FormerFile> checkFormer(const FileOps &ops, const std::string &path)
{
    FormerFile former;
    if (const int error = lookAt(path, former)) {
        if (error == kNoSuchFile)
            return std::nullopt;
        failSave(error); // a name too long, a folder in the path that is a file, ...
    }
    if (former.folder)
        failSave(kFolderInPlace);
    // A file gone meanwhile (another copy's rename, which FAT through FUSE makes as a removal
    // and a rename) leaves nothing to protect.
    if (const int error = ops.mayWrite(path.c_str())) {
        if (error != kNoSuchFile)
            failSave(error);
        return std::nullopt;
    }
    return former;
}

void failHeld(int error, const std::string &path, const std::string &temporary, bool temporaryHeld)
{
    const std::string code = ": I/O error " + std::to_string(error);
    if (temporaryHeld)
        throw InOutError(FailureKind::HeldByAnother, error,
                         "The temporary file " + temporary + " of the save of " + path
                             + " is in use by another program" + code);
    throw InOutError(FailureKind::HeldByAnother, error,
                     "The file " + path + " is in use by another program and could not be replaced"
                         + code);
}

TemporaryFile::TemporaryFile(const FileOps &ops, const std::string &prefix, bool ownerOnly,
                             Kind kind)
    : m_ops(ops)
    , m_prefix(prefix)
{
    if (kind == Anonymous) {
        // Anonymous files are the better way, not the only one: where the file system has
        // none (EOPNOTSUPP, or EISDIR from a system that predates them; Windows), or refuses one
        // for any other reason (EPERM in a folder that has been removed), the named file tells
        // what is wrong, if anything.
        if (m_ops.makeTemporary(prefix.empty() ? "." : prefix.c_str(), true, ownerOnly, m_file)
            != 0)
            m_file = kClosed;
        return;
    }
    if (const int error = underFreshName([&](const char *path) {
            return m_ops.makeTemporary(path, false, ownerOnly, m_file);
        })) {
        m_file = kClosed;
        failSave(error);
    }
}

TemporaryFile::~TemporaryFile()
{
    if (opened())
        m_ops.close(m_file);
    if (!m_path.empty() && !m_replaced)
        m_ops.removeTemporary(m_path.c_str(), m_identity);
}

bool TemporaryFile::giveName()
{
    const int error
        = underFreshName([&](const char *path) { return m_ops.nameTemporary(m_file, path); });
    if (error == 0)
        return true;
    if (!cannotName(error))
        failSave(error);
    m_ops.close(std::exchange(m_file, kClosed));
    return false;
}

void TemporaryFile::writeAll(std::string_view bytes)
{
    while (!bytes.empty()) {
        std::size_t written = 0;
        if (const int error = m_ops.write(m_file, bytes.data(), bytes.size(), written)) {
            if (interrupted(error))
                continue;
            failSave(error);
        }
        // A write that takes nothing would loop for ever; the device is full for us.
        if (written == 0)
            failSave(kDiskFull);
        bytes.remove_prefix(std::min(written, bytes.size()));
    }
}

void TemporaryFile::flush()
{
    if (const int error = m_ops.flush(m_file); error != 0 && !cannotFlush(error))
        failSave(error);
}

void TemporaryFile::keepPermissions(const FormerFile &former)
{
    m_ops.keepPermissions(m_file, former);
}

void TemporaryFile::close()
{
    if (const int error = m_ops.close(std::exchange(m_file, kClosed)))
        failSave(error);
}

void TemporaryFile::replace(const SaveFolder &folder, const std::string &path, bool replacing)
{
    folder.replace(m_ops, m_path, path, replacing);
    m_replaced = true;
}

// Once the file has its name, what the name stands for is remembered, so that only this file is
// ever removed under it.
int TemporaryFile::underFreshName(const std::function<int(const char *path)> &step)
{
    for (int attempt = 0;; ++attempt) {
        std::string path = temporaryName(m_prefix);
        const int error = step(path.c_str());
        if (error == 0) {
            m_path = std::move(path);
            m_identity = identityOf(m_file);
            return 0;
        }
        if ((!nameTaken(error) && !interrupted(error)) || attempt == 99)
            return error;
    }
}

} // namespace quindle::port
