#include "core/port/savesteps.h"

#include "core/errors.h"
#include "core/port/system.h"
#include "core/port/tempname.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <utility>

namespace quindle::port {

std::string folderPrefix(const std::string &path)
{
    const auto last = std::find_if(path.rbegin(), path.rend(), isPathSeparator);
    return std::string(path.begin(), last.base());
}

void failSave(const Failure &failure)
{
    throw inOutErrorOf(failure, false);
}

std::optional<FormerFile> checkFormer(FileOps &ops, const std::string &path)
{
    std::optional<FormerFile> former;
    if (const auto failure = ops.lookAt(path, former))
        failSave(*failure); // a name too long, a folder in the path that is a file, ...
    if (!former)
        return std::nullopt;
    // A folder in the file's place may not be written as a file.
    if (former->folder)
        failSave(Failure::of(FailureKind::Denied));
    // A file gone meanwhile (another copy's rename, which FAT through FUSE makes as a removal
    // and a rename) leaves nothing to protect.
    if (const auto failure = ops.mayWrite(path)) {
        if (failure->kind != FailureKind::NotFound)
            failSave(*failure);
        return std::nullopt;
    }
    return former;
}

void failHeld(const Failure &failure, const std::string &path, const std::string &temporary,
              bool temporaryHeld)
{
    const int code = inOutErrorOf(failure, false).code();
    const std::string told = ": I/O error " + std::to_string(code);
    if (temporaryHeld)
        throw InOutError(failure.kind, code,
                         "The temporary file " + temporary + " of the save of " + path
                             + " is in use by another program" + told);
    throw InOutError(failure.kind, code,
                     "The file " + path + " is in use by another program and could not be replaced"
                         + told);
}

TemporaryFile::TemporaryFile(FileOps &ops, const std::string &prefix, bool ownerOnly, Kind kind)
    : m_ops(ops)
    , m_prefix(prefix)
{
    if (kind == Anonymous) {
        // Anonymous files are the better way, not the only one: where the file system has
        // none (Unsupported, or a system that predates them and takes the folder for a file's
        // name; Windows), or refuses one for any other reason (Denied in a folder that has been
        // removed), the named file tells what is wrong, if anything.
        if (m_ops.makeTemporary(prefix.empty() ? "." : prefix, true, ownerOnly, m_file))
            m_file = kClosed;
        return;
    }
    if (const auto failure = underFreshName([&](const std::string &path) {
            return m_ops.makeTemporary(path, false, ownerOnly, m_file);
        })) {
        m_file = kClosed;
        failSave(*failure);
    }
}

TemporaryFile::~TemporaryFile()
{
    if (opened())
        m_ops.close(m_file);
    if (!m_path.empty() && !m_replaced)
        m_ops.removeTemporary(m_path, m_identity);
}

bool TemporaryFile::giveName()
{
    const auto failure = underFreshName(
        [&](const std::string &path) { return m_ops.nameTemporary(m_file, path); });
    if (!failure)
        return true;
    if (failure->kind != FailureKind::NotFound && failure->kind != FailureKind::Denied
        && failure->kind != FailureKind::Unsupported)
        failSave(*failure);
    m_ops.close(std::exchange(m_file, kClosed));
    return false;
}

void TemporaryFile::writeAll(std::string_view bytes)
{
    while (!bytes.empty()) {
        std::size_t written = 0;
        if (const auto failure = m_ops.write(m_file, bytes.data(), bytes.size(), written)) {
            if (failure->kind == FailureKind::Interrupted)
                continue;
            failSave(*failure);
        }
        // A write that takes nothing would loop for ever; the device is full for us.
        if (written == 0)
            failSave(Failure::of(FailureKind::NoSpace));
        bytes.remove_prefix(std::min(written, bytes.size()));
    }
}

void TemporaryFile::flush()
{
    if (const auto failure = m_ops.flush(m_file);
        failure && failure->kind != FailureKind::Unsupported)
        failSave(*failure);
}

void TemporaryFile::keepPermissions(const FormerFile &former)
{
    m_ops.keepPermissions(m_file, former);
}

void TemporaryFile::close()
{
    if (const auto failure = m_ops.close(std::exchange(m_file, kClosed)))
        failSave(*failure);
}

void TemporaryFile::replace(const std::string &path)
{
    const auto giveUp = std::chrono::steady_clock::now() + kHeldFor;
    std::optional<Failure> failure;
    while ((failure = m_ops.replace(m_path, path)) && failure->kind == FailureKind::HeldByAnother
           && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(kRetryEvery);
    if (failure) {
        if (failure->kind != FailureKind::HeldByAnother)
            failSave(*failure);
        failHeld(*failure, path, m_path, m_ops.heldOpen(m_path));
    }
    m_replaced = true;
    // Best effort: the new content is complete either way.
    m_ops.flushFolder(m_prefix);
}

// Once the file has its name, what the name stands for is remembered, so that only this file is
// ever removed under it.
std::optional<Failure> TemporaryFile::underFreshName(
    const std::function<std::optional<Failure>(const std::string &path)> &step)
{
    for (int attempt = 0;; ++attempt) {
        std::string path = temporaryName(m_prefix);
        const auto failure = step(path);
        if (!failure) {
            m_path = std::move(path);
            m_identity = m_ops.identityOf(m_file);
            return std::nullopt;
        }
        if ((failure->kind != FailureKind::AlreadyExists
             && failure->kind != FailureKind::Interrupted)
            || attempt == 99)
            return failure;
    }
}

} // namespace quindle::port
