/*
 * Tests that opening an address starts no process in a dry run, and outside one starts the system
 * opener and reaps it. A small script named xdg-open, placed first on PATH, appends its first
 * argument to a file. That file shows what was started, and /proc shows whether a child is left
 * over.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/services/log.h"
#include "platform/services/url_opener.h"

namespace vl::test {
namespace {

// A file that does not exist reads as empty, which lets the test poll for the opener's output
// before it has been created.
std::string read_all(const std::string& path) {
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Processes whose parent is this one, zombies included.
int my_children() {
    int n = 0;
    const std::string me = std::to_string(getpid());
    for (const auto& e : std::filesystem::directory_iterator("/proc")) {
        std::string name = e.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string stat = read_all(e.path() / "stat");
        // "pid (comm) state ppid ...": the command may hold spaces.
        size_t close = stat.rfind(')');
        // A process can end between the listing and the read, leaving empty text; it is skipped.
        if (close == std::string::npos) continue;
        // Searching from the right copes with brackets in the name: "12 (a (b) c) S 7" leaves " S
        // 7", so the parent is 7.
        std::istringstream rest(stat.substr(close + 1));
        std::string state, ppid;
        rest >> state >> ppid;
        if (ppid == me) ++n;
    }
    return n;
}

template <class F>
bool eventually(F done) {
    // Waits at most about 5 s, 500 rounds of 10 ms, and then asks one last time.
    for (int i = 0; i < 500 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}

// A stand-in opener on PATH that notes each address it is given.
TEST(UrlOpener, HeadlessRecordsOnlyAndAWindowStartsTheOpenerAndReapsIt) {
    // A writable array, because mkdtemp puts the final name in place of the X characters.
    char tmpl[] = "/tmp/velorin-opener-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl, mark = dir + "/opened", trace_file = dir + "/trace";
    {
        std::ofstream s(dir + "/xdg-open");
        s << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" << mark << "\"\n";
    }
    chmod((dir + "/xdg-open").c_str(), 0755);
    std::string path = dir + ":" + (getenv("PATH") ? getenv("PATH") : "");
    setenv("PATH", path.c_str(), 1);
    set_log_quiet(true);
    ASSERT_TRUE(trace_open(trace_file));

    // As every headless run and test starts: nothing is started.
    EXPECT_TRUE(open_url("https://velorin.example/headless"));
    EXPECT_EQ(last_opened_url(), "https://velorin.example/headless");

    set_url_opener_dry_run(false);
    // The space would split the address if it were not passed as one argument, and a shell would
    // run the touch command and create the file checked for below.
    const std::string odd = "https://velorin.example/a b;$(touch " + dir + "/pwned)";
    EXPECT_TRUE(open_url(odd));
    // The opener runs alongside the test, so its output has to be waited for.
    EXPECT_TRUE(eventually([&] { return read_all(mark).find("velorin.example/a") != std::string::npos; }));
    EXPECT_TRUE(eventually([] { return my_children() == 0; })) << "the opener was left a zombie";
    set_url_opener_dry_run(true);
    trace_close();

    EXPECT_EQ(read_all(mark), odd + "\n") << "only the window's request started the opener, as one argument";
    EXPECT_FALSE(std::filesystem::exists(dir + "/pwned"));
    std::string trace = read_all(trace_file);
    EXPECT_NE(trace.find("open_url \"https://velorin.example/headless\""), std::string::npos) << trace;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vl::test
