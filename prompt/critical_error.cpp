/*
 * Puts a question to the user between a failing device and the code that called it. Most methods
 * hand their host call, as a lambda, to one loop that repeats it until the result is no longer a
 * device error. Any other error goes back to the caller on the first try. A refusal leaves the
 * loop as a core::Abandon thrown through the caller. A flag shared by the whole file, or an
 * exception already in flight, silences the question, and the caller then gets the device error
 * itself.
 */
#include "prompt/critical_error.h"

#include <exception>

#include "core/abandon.h"
#include "core/editor_state.h"
#include "prompt/prompt_line.h"
#include "screen/function_key_bar.h"

namespace prompt {
namespace {

// The two overloads let the loop read the error of either kind of result, a bare FileError or a
// FileResult with a value beside it.
platform::FileError errorOf(platform::FileError e) { return e; }
template <typename T>
platform::FileError errorOf(const platform::FileResult<T>& r) {
    return r.error;
}

// One flag for file and printer calls alike, whichever wrapper object they come through.
bool nothingAsked = false;

// The call is made at least once, even while questions are silenced, and there is no limit on
// tries: a device that fails twice and then works costs three calls and two questions, each
// answered Y.
template <typename Call>
auto retried(Call call) {
    for (;;) {
        auto result = call();
        // Asking now would throw out of a destructor that is cleaning up.
        if (errorOf(result) != platform::FileError::Device || std::uncaught_exceptions() > 0 ||
            nothingAsked)
            return result;
        // Comes back only after Y. Otherwise the exception leaves from here, and the caller never
        // sees the failed result.
        askRetryOrAbandon();
    }
}

}  // namespace

// The earlier value is kept so that these can nest: an inner one saves true and puts true back,
// and only the end of the outermost lets questions through again.
NothingAsked::NothingAsked() : before_(nothingAsked) { nothingAsked = true; }
NothingAsked::~NothingAsked() { nothingAsked = before_; }

void askRetryOrAbandon() {
    core::EditorState& e = core::ed();
    // The text is read at the moment of asking, so a command that has put its own question in the
    // state, as the printer commands do, has that one shown.
    if (askYesNo(e.critErrQuestion, e.messageAttr) != 'Y') throw core::Abandon{};
    screen::showWorking();
}

platform::FileResult<platform::FileHandle> RetryingFiles::openForReading(const std::string& name) {
    return retried([&] { return host_.openForReading(name); });
}
platform::FileResult<std::uint64_t> RetryingFiles::fileSize(platform::FileHandle file) {
    return retried([&] { return host_.fileSize(file); });
}
// A repeat uses the same buffer and count. A short count without a device error is not retried
// here but left to the caller.
platform::FileResult<std::size_t> RetryingFiles::read(platform::FileHandle file, std::uint8_t* into,
                                                      std::size_t count) {
    return retried([&] { return host_.read(file, into, count); });
}
platform::FileResult<platform::FileHandle> RetryingFiles::create(const std::string& name) {
    return retried([&] { return host_.create(name); });
}
platform::FileResult<platform::FileHandle> RetryingFiles::createNew(const std::string& name) {
    return retried([&] { return host_.createNew(name); });
}
void RetryingFiles::removeStaleTemporaries(const std::string& beside) {
    host_.removeStaleTemporaries(beside);  // a tidying that may fail without harm
}
platform::FileResult<platform::TemporaryFile> RetryingFiles::createTemporaryBeside(const std::string& beside) {
    return retried([&] { return host_.createTemporaryBeside(beside); });
}
platform::FileResult<std::size_t> RetryingFiles::write(platform::FileHandle file, const std::uint8_t* from,
                                                       std::size_t count) {
    return retried([&] { return host_.write(file, from, count); });
}
platform::FileError RetryingFiles::setPermissions(platform::FileHandle file, const platform::FileInfo& like) {
    return retried([&] { return host_.setPermissions(file, like); });
}
platform::FileResult<platform::FileInfo> RetryingFiles::attributesOf(platform::FileHandle file) {
    return retried([&] { return host_.attributesOf(file); });
}
// Returns no FileError, so there is nothing for the loop to test; the call goes straight to the
// host.
std::uint32_t RetryingFiles::newFileMode() { return host_.newFileMode(); }
platform::FileError RetryingFiles::flush(platform::FileHandle file) {
    return retried([&] { return host_.flush(file); });
}
void RetryingFiles::close(platform::FileHandle file) { host_.close(file); }
platform::FileError RetryingFiles::flushDirectoryOf(const std::string& name) {
    return retried([&] { return host_.flushDirectoryOf(name); });
}
platform::FileResult<platform::FileInfo> RetryingFiles::attributes(const std::string& name) {
    return retried([&] { return host_.attributes(name); });
}
platform::FileError RetryingFiles::mayWrite(const std::string& name) {
    return retried([&] { return host_.mayWrite(name); });
}
platform::FileError RetryingFiles::link(const std::string& existing, const std::string& newName) {
    return retried([&] { return host_.link(existing, newName); });
}
platform::FileError RetryingFiles::remove(const std::string& name) {
    return retried([&] { return host_.remove(name); });
}
platform::FileError RetryingFiles::rename(const std::string& from, const std::string& to) {
    return retried([&] { return host_.rename(from, to); });
}
platform::FileResult<std::string> RetryingFiles::resolveLinks(const std::string& name) {
    return retried([&] { return host_.resolveLinks(name); });
}
platform::FileResult<std::string> RetryingFiles::currentDirectory() {
    return retried([&] { return host_.currentDirectory(); });
}
platform::FileResult<std::string> RetryingFiles::resolveDirectory(const std::string& directory) {
    return retried([&] { return host_.resolveDirectory(directory); });
}
platform::FileResult<std::uint64_t> RetryingFiles::freeSpace(const std::string& name) {
    return retried([&] { return host_.freeSpace(name); });
}
platform::FileResult<std::string> RetryingFiles::keepingDirectory() {
    return retried([&] { return host_.keepingDirectory(); });
}
platform::FileResult<std::string> RetryingFiles::homeDirectory() {
    return retried([&] { return host_.homeDirectory(); });
}
std::size_t RetryingFiles::pathLimit() const { return host_.pathLimit(); }
platform::FileResult<std::vector<std::string>> RetryingFiles::findNames(const std::string& directory,
                                                                        const std::string& pattern) {
    return retried([&] { return host_.findNames(directory, pattern); });
}

// Each try passes the same pointer and the full count, so the bytes must stay in place and
// unchanged until this returns, however long the question waits.
platform::FileError RetryingPrinter::print(const std::uint8_t* bytes, std::size_t count) {
    return retried([&] { return host_.print(bytes, count); });
}

}  // namespace prompt
