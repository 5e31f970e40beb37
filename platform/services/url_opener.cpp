/*
 * An address passes a prefix check, is recorded and traced, and then goes to a child process
 * unless the dry-run flag, which is on at start, is set.
 */
#include "platform/services/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

#include "platform/services/log.h"

extern char** environ;

namespace vl {

namespace {
bool g_dry = true;
std::string g_last;
}  // namespace

void set_url_opener_dry_run(bool dry) { g_dry = dry; }
const std::string& last_opened_url() { return g_last; }

bool open_url(const std::string& url) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        logf("refusing to open a non-web address");
        return false;
    }
    // Recorded before the spawn, so an address whose opener fails to start is kept too; a refused
    // one leaves the earlier value.
    g_last = url;
    trace("open_url " + trace_field(url));
    if (g_dry) return true;
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid;
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char**>(argv), environ);
    if (rc != 0) {
        logf("could not start the URL opener (%d)", rc);
        return false;
    }
    // Reaped off the frame loop: the opener may take its time.
    std::thread([pid] {
        int status = 0;
        // A signal can end the wait early with EINTR; without the retry the child would stay
        // unreaped.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace vl
