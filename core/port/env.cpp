// The running system's Env: the system's own calls of system.h, one for each operation.

#include "core/port/env.h"

#include "core/port/system.h"

namespace quindle::port {

namespace {

// Turns calls on the Env interface into calls of the port's free functions, so that code holding
// an Env reference reaches the running system while a test can put another Env in its place. The
// save's steps report an int error code, which failureOf turns into a Failure, or into nothing for
// 0; the other results are handed on unchanged. The class has no data members, so whatever lasts
// between calls lives behind those functions or in the caller's SaveHandle.
class SystemEnv final : public Env
{
public:
    std::optional<Failure> lookAt(const std::string &path,
                                  std::optional<FormerFile> &former) override
    {
        // No failureOf here: systemLookAt already gives a Failure. On Windows a free name is no
        // failure either, but shows as success with `former` left empty.
        return systemLookAt(path, former);
    }
    std::optional<Failure> mayWrite(const std::string &path) override
    {
        return failureOf(systemMayWrite(path.c_str()));
    }
    std::optional<Failure> makeTemporary(const std::string &path, bool anonymous, bool ownerOnly,
                                         SaveHandle &file) override
    {
        // On Windows an anonymous file is refused with ERROR_NOT_SUPPORTED, and `file` is set only
        // on success.
        return failureOf(systemMakeTemporary(path.c_str(), anonymous, ownerOnly, file));
    }
    std::optional<Failure> nameTemporary(SaveHandle file, const std::string &path) override
    {
        return failureOf(systemNameTemporary(file, path.c_str()));
    }
    std::optional<Failure> write(SaveHandle file, const char *data, std::size_t size,
                                 std::size_t &written) override
    {
        // Success may cover only part of the data, so the caller has to go by `written`: Windows
        // takes at most 2^30 bytes a call, and 3 GiB needs at least three.
        return failureOf(systemWrite(file, data, size, written));
    }
    // A file system or drive without a flush (some virtual and network drives) says so as
    // Unsupported, and the save goes on: the content is handed over whole, only its way to the
    // disk is the drive's.
    std::optional<Failure> flush(SaveHandle file) override { return failureOf(systemFlush(file)); }
    std::optional<Failure> keepPermissions(SaveHandle file, const FormerFile &former) override
    {
        return failureOf(systemKeepPermissions(file, former));
    }
    std::optional<Failure> close(SaveHandle file) override { return failureOf(systemClose(file)); }
    std::optional<Failure> replace(const std::string &from, const std::string &to) override
    {
        return failureOf(systemReplace(from.c_str(), to.c_str()));
    }
    std::optional<Failure> removeTemporary(const std::string &path,
                                           const FileIdentity &identity) override
    {
        // On Windows a file whose identity differs from `identity` is left in place and reported
        // as not found.
        return failureOf(systemRemoveTemporary(path.c_str(), identity));
    }
    // There is no way to report a failure here: on Windows an empty identity stands for one.
    FileIdentity identityOf(SaveHandle file) override { return systemIdentityOf(file); }
    bool heldOpen(const std::string &path) override { return systemHeldOpen(path); }
    void removeLeftovers(const std::string &prefix, SaveHandle newFile) override
    {
        systemRemoveLeftovers(prefix, newFile);
    }
    std::optional<Failure> flushFolder(const std::string &prefix) override
    {
        return failureOf(systemFlushFolder(prefix));
    }

    ReadHandle openForReading(const std::string &path,
                              const std::function<void(const FileFacts &)> &check) override
    {
        // The port:: is needed: the bare name would find this member first and call itself without
        // end. The same holds for the forwards below.
        return port::openForReading(path, check);
    }
    bool enterFolder(const std::string &folder) override { return port::enterFolder(folder); }
    std::string workingFolder() override { return port::workingFolder(); }
    bool exists(const std::string &path) override { return port::exists(path); }
    bool sameFile(const std::string &a, const std::string &b) override
    {
        return port::sameFile(a, b);
    }
    bool isWorkingFolder(const std::string &path) override { return port::isWorkingFolder(path); }
    std::int64_t processId() override { return port::processId(); }
    bool processHasEnded(std::int64_t pid) override { return port::processHasEnded(pid); }
    std::string processSpace() override { return port::processSpace(); }
    bool populatePages(void *begin, std::size_t bytes) override
    {
        return port::populatePages(begin, bytes);
    }
    std::size_t longestFileName() override { return port::longestFileName(); }
    std::size_t fileNameLength(std::string_view utf8) override
    {
        return port::fileNameLength(utf8);
    }
    FileNameUnit fileNameUnit() override { return port::fileNameUnit(); }
    std::size_t forbiddenInFileName(std::string_view name) override
    {
        return port::forbiddenInFileName(name);
    }
    bool namesDevice(std::string_view name) override { return port::namesDevice(name); }
    bool isPathSeparator(char c) override { return port::isPathSeparator(c); }
    int removeStaleTemporaryFiles(const std::string &folder) override
    {
        // This int is a count of removed files, not an error code, so it must not go through
        // failureOf.
        return systemRemoveStaleTemporaryFiles(folder);
    }
};

} // namespace

Env &Env::system()
{
    // Made on the first call, so it is ready even for another file's static initialiser. Every
    // caller shares this one object and must not delete it.
    static SystemEnv env;
    return env;
}

} // namespace quindle::port
