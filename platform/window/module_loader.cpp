#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/window/window_frontend.h"

namespace platform::window {
namespace {

constexpr const char* MODULE_NAME = "vek-window.so";

// The folder of the running program, as the kernel knows it (not argv[0], not PATH).
std::string programFolder() {
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    const std::string exe(path, static_cast<std::size_t>(n));
    return exe.substr(0, exe.rfind('/'));
}

}  // namespace

std::unique_ptr<WindowFrontend> loadWindowFrontend(std::string& error) {
    // Beside the program in a build tree; else where the install puts it, found from the
    // program's folder. Never from a folder the environment or the current directory names.
    const std::string folder = programFolder();
    if (folder.empty()) {
        error = "can't load the window frontend: the program's own folder is unknown";
        return nullptr;
    }
    const std::vector<std::string> places = {folder + "/" + MODULE_NAME,
                                             folder + "/" VEK_MODULE_FROM_BIN "/" + MODULE_NAME};
    std::string why;
    for (const std::string& place : places) {
        if (::access(place.c_str(), F_OK) != 0) continue;
        // Kept loaded to the end: the frontend's code is in it.
        void* module = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* e = ::dlerror();
            why = e ? e : place;
            continue;
        }
        const auto make = reinterpret_cast<NewWindowFrontend>(::dlsym(module, NEW_WINDOW_FRONTEND));
        if (!make) {
            why = place + ": no window frontend in it";
            continue;
        }
        return std::unique_ptr<WindowFrontend>(make());
    }
    error = why.empty() ? std::string("the window frontend (") + MODULE_NAME + ") is not installed"
                        : "can't load the window frontend: " + why;
    return nullptr;
}

}  // namespace platform::window
