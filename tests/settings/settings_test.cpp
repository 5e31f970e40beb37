/*
 * Checks the settings store against real files: round trips, refused keys, damaged files, failing,
 * killed and competing writes, its trace and its choice of folder. Each test works in its own
 * temporary folder, and fresh() drops the values in memory so that the next read comes from disk.
 * The captured log shows whether a load or flush complained. Tests that need a resource limit, a
 * kill or a full disk do that part in a forked child. Children report through their exit status,
 * because a gtest failure recorded in a child never reaches the parent.
 */
#include "platform/services/settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <csignal>
#include <cstdio>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/runtime/director.h"
#include "platform/services/log.h"
#include "tests/common/temp_dir.h"
#include "tests/common/tiny_disk.h"

namespace fs = std::filesystem;
using vl::Settings;

namespace {

// Gives an empty string when the file cannot be opened, so callers that compare before and after
// first assert that a flush succeeded. Binary mode keeps each byte as stored.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A file body with a correct end line, checksummed independently (zlib).
std::string with_crc(const std::string& body, int entries) {
    char end[64];
    // The checksum covers the header and all entries but not the end line itself, so a test can
    // change the count there and leave the checksum right.
    std::snprintf(end, sizeof end, "end %d %08lx\n", entries,
                  crc32(0L, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size())));
    return body + end;
}

// Files in the folder other than the settings file itself.
int temp_files_in(const std::string& dir) {
    // Counts whatever else lies in the folder, not only the store's temporary files; the full-disk
    // test therefore expects 1, its filler.
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir)) n += e.path().filename() != "settings.txt";
    return n;
}

void write_file(const std::string& path, const std::string& data) {
    // Overwrites in place, without the store's temporary file, to plant exactly the bytes a case
    // asks for.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << data;
}

class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::set_folder(dir);
        vl::set_log_quiet(true);
        vl::set_log_sink([this](const std::string& l) { log.push_back(l); });
    }
    void TearDown() override {
        // The sink captured this fixture, so it must go before the log it appends to does.
        vl::set_log_sink(nullptr);
        vl::set_log_quiet(false);
        Settings::set_folder("");
    }
    // Forgets what is in memory, as a new process would.
    Settings& fresh() {
        Settings::set_folder(dir);
        return Settings::instance();
    }
    bool logged(const std::string& text) const {
        for (auto& l : log)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    // Declared before dir, which is initialised from it; members are built in the order of their
    // declaration.
    vl::test::Temp_Dir tmp{"velorin-settings"};
    const std::string dir = tmp.path();
    std::vector<std::string> log;
};

TEST_F(SettingsStore, ValuesSurviveAFlushAndAReload) {
    Settings& s = Settings::instance();
    EXPECT_TRUE(s.set_bool("SoundOn", true));
    EXPECT_TRUE(s.set_bool("MusicOn", false));
    EXPECT_TRUE(s.set_int("Count", -42));
    // Full of characters that matter to the file format: the separator, line breaks, outer spaces,
    // the word that starts the last line, and percent signs. If those went out unescaped, %41
    // could come back as A.
    EXPECT_TRUE(s.set_string("Odd", "a=b %41 100%\nnext\r\n end "));
    EXPECT_TRUE(s.set_string("Empty", ""));
    ASSERT_TRUE(s.flush());
    EXPECT_FALSE(fs::exists(s.temp_path()));

    Settings& r = fresh();
    EXPECT_TRUE(r.get_bool("SoundOn"));
    // The fallback is the opposite of what was stored, so only a value read from the file can
    // pass. The "x" given for Empty below does the same: it tells a stored empty string from a
    // missing key.
    EXPECT_FALSE(r.get_bool("MusicOn", true));
    EXPECT_TRUE(r.has("MusicOn"));
    EXPECT_EQ(r.get_int("Count"), -42);
    EXPECT_EQ(r.get_string("Odd"), "a=b %41 100%\nnext\r\n end ");
    EXPECT_EQ(r.get_string("Empty", "x"), "");
    EXPECT_TRUE(log.empty()) << log.front();

    // A removal is like a write: it reaches the file only with the next flush, and must leave the
    // other keys alone.
    r.remove("Count");
    ASSERT_TRUE(r.flush());
    EXPECT_FALSE(fresh().has("Count"));
    EXPECT_TRUE(fresh().get_bool("SoundOn"));
}

TEST_F(SettingsStore, MissingKeysAndOtherTypesGiveTheFallback) {
    Settings& s = Settings::instance();
    EXPECT_FALSE(s.get_bool("First_Time"));
    EXPECT_FALSE(s.has("First_Time"));
    s.set_int("Number", 1);
    // Types are not converted: the integer 1 does not read as true, nor as the string "1".
    EXPECT_FALSE(s.get_bool("Number"));
    EXPECT_EQ(s.get_string("Number", "none"), "none");
    EXPECT_EQ(s.get_int("Missing", 7), 7);
    // Nothing is written until asked to.
    EXPECT_FALSE(fs::exists(s.file_path()));
}

TEST_F(SettingsStore, MalformedKeysAreRefused) {
    Settings& s = Settings::instance();
    // Keys stand unescaped in a line of the form type, key, =, value, so a key holding the
    // separator, a line break or a percent sign, or with a space at either end, must never get in.
    for (const char* bad : {"", "a=b", "line\nbreak", "per%cent", " lead", "trail "}) {
        EXPECT_FALSE(s.set_bool(bad, true)) << '"' << bad << '"';
        EXPECT_FALSE(s.has(bad));
    }
    EXPECT_TRUE(logged("malformed key"));
}

// One defect anywhere makes the store drop the whole file instead of keeping the lines that still
// parse. In the case with SoundOn flipped, First_Time is undamaged and must be missing all the
// same.
TEST_F(SettingsStore, ACorruptFileReadsAsEmptyAndIsLogged) {
    Settings& s = Settings::instance();
    s.set_bool("First_Time", true);
    s.set_bool("SoundOn", true);
    s.set_string("Name", "Ada");
    ASSERT_TRUE(s.flush());
    const std::string path = s.file_path();
    const std::string good = read_file(path);
    ASSERT_EQ(good.rfind("velorin-settings 1\n", 0), 0u);

    auto replace = [&](const std::string& from, const std::string& to) {
        std::string d = good;
        // The text to replace must occur in the file: otherwise find gives npos and
        // std::string::replace throws, so a case cannot quietly test an unchanged file.
        d.replace(d.find(from), from.size(), to);
        return d;
    };
    struct Case {
        const char* what;
        std::string data;
    } cases[] = {
        {"empty", ""},
        {"cut in the end line", good.substr(0, good.size() - 5)},
        {"cut before the end line", good.substr(0, good.find("end "))},
        {"last newline gone", good.substr(0, good.size() - 1)},
        {"value flipped", replace("SoundOn=1", "SoundOn=0")},
        {"key renamed", replace("Name=Ada", "Nome=Ada")},
        {"header changed", replace("velorin-settings 1", "velorin-settings 2")},
        {"line after the end", good + "b Extra=1\n"},
        {"entry count wrong", replace("end 3 ", "end 4 ")},
        {"binary junk", std::string("\x00\xff\x13\n", 4)},
        // Checksum right, content wrong: strict parsing still refuses it.
        {"bad boolean", with_crc("velorin-settings 1\nb SoundOn=2\n", 1)},
        {"bad escape", with_crc("velorin-settings 1\ns Name=100%\n", 1)},
        {"repeated key", with_crc("velorin-settings 1\nb SoundOn=1\nb SoundOn=1\n", 2)},
        {"unknown type", with_crc("velorin-settings 1\nf SoundOn=1\n", 1)},
    };
    // The control case: the same helper makes a file that does load.
    write_file(path, with_crc("velorin-settings 1\nb SoundOn=1\n", 1));
    // Without this, a mistake in with_crc would have the last four cases refused for a bad
    // checksum, and they would pass without reaching the parser.
    ASSERT_TRUE(fresh().get_bool("SoundOn"));

    for (const Case& c : cases) {
        write_file(path, c.data);
        // Emptied for each case, so that the message found below belongs to this load and not to
        // an earlier one.
        log.clear();
        Settings& r = fresh();
        EXPECT_FALSE(r.has("First_Time")) << c.what;
        EXPECT_FALSE(r.get_bool("SoundOn")) << c.what;
        EXPECT_EQ(r.get_string("Name"), "") << c.what;
        EXPECT_TRUE(logged("starting with no settings")) << c.what;
    }

    // The next flush writes a sound file again.
    Settings& r = fresh();
    r.set_bool("SoundOn", true);
    ASSERT_TRUE(r.flush());
    EXPECT_TRUE(fresh().get_bool("SoundOn"));
}

TEST_F(SettingsStore, AnInterruptedWriteLeavesTheOldFile) {
    Settings& s = Settings::instance();
    s.set_bool("SoundOn", true);
    s.set_bool("MusicOn", true);
    ASSERT_TRUE(s.flush());
    const std::string before = read_file(s.file_path());

    s.set_bool("MusicOn", false);
    s.set_bool("Replace_Time", true);
    // Leaves the disk as a crash between writing the temporary file and putting it in place would:
    // both files exist, and only the temporary one holds the new values.
    ASSERT_TRUE(s.write_temp_and_stop_for_test());
    EXPECT_TRUE(fs::exists(s.temp_path()));
    EXPECT_EQ(read_file(s.file_path()), before);

    // The next process sees the old values, untouched by the stray temp file.
    Settings& r = fresh();
    EXPECT_TRUE(r.get_bool("MusicOn"));
    EXPECT_FALSE(r.has("Replace_Time"));
    // A leftover temporary file is an ordinary sight after a crash, so loading beside it must not
    // log anything.
    EXPECT_TRUE(log.empty());

    // ...and its own flush replaces both.
    r.set_bool("MusicOn", false);
    ASSERT_TRUE(r.flush());
    EXPECT_FALSE(fs::exists(r.temp_path()));
    EXPECT_FALSE(fresh().get_bool("MusicOn", true));
}

TEST_F(SettingsStore, FlushReportsFailureAndKeepsTheValues) {
    // A regular file stands where the parent folder should be, so creating the folder fails even
    // for root, whom permission bits would not stop.
    write_file(dir + "/not_a_folder", "x");
    Settings::set_folder(dir + "/not_a_folder/velorin");
    Settings& s = Settings::instance();
    s.set_bool("SoundOn", true);
    EXPECT_FALSE(s.flush());
    EXPECT_TRUE(logged("cannot create the folder"));
    EXPECT_TRUE(s.get_bool("SoundOn"));
}

// Under a file-size limit a flush fails, is logged and leaves the old file:
// the game is not killed.
TEST_F(SettingsStore, AFlushPastTheFileSizeLimitFailsAndKeepsTheOldFile) {
    Settings& s = Settings::instance();
    s.set_bool("SoundOn", true);
    ASSERT_TRUE(s.flush());
    const std::string before = read_file(s.file_path());
    // The limit is set in a child because it holds for the whole process, and an unprivileged
    // process cannot raise a hard limit again.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // In bytes, for both the soft and the hard limit. Writing past it raises SIGXFSZ, whose
        // default action ends the process, so the flush has to get by without dying of it. The
        // 1000-character value below is sure to cross it.
        rlimit lim{200, 200};
        setrlimit(RLIMIT_FSIZE, &lim);
        s.set_string("Pad", std::string(1000, 'x'));
        bool flushed = s.flush();
        // _exit skips destructors and exit handlers; a normal exit would let the child delete the
        // temporary folder the parent still reads. Status 0 needs all three: the flush failed, it
        // was logged, and the value is still in memory.
        _exit(!flushed && logged("failed") && s.get_string("Pad").size() == 1000 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Tells a child killed by the signal from one that ended with a failed check.
    EXPECT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
    EXPECT_EQ(read_file(s.file_path()), before);
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename(), "settings.txt") << "left behind";
}

// Two games in one data folder: whatever moment the file is read, it is one
// whole flush of one of them, and neither leaves a temporary file behind.
TEST_F(SettingsStore, TwoProcessesFlushingNeverTearTheFile) {
    constexpr int kFlushes = 300;
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            Settings& s = fresh();
            bool ok = true;
            for (int i = 0; i < kFlushes; ++i) {
                s.set_int("Writer", w);
                // Each writer has its own letter and the length grows from 2000 to 2299, so a
                // mixture of two flushes differs from either of them in content or size and cannot
                // match a checksum.
                s.set_string("Pad", std::string(2000 + i, char('a' + w)));
                ok = s.flush() && ok;
            }
            _exit(ok ? 0 : 1);
        }
    }
    int reads = 0, torn = 0, running = 2;
    while (running > 0) {
        for (pid_t& p : writers) {
            int status = 0;
            // A reaped writer is set to 0 and must be skipped: waitpid with pid 0 would wait for
            // any child of the process group. WNOHANG keeps the loop reading while the writers
            // work.
            if (p > 0 && waitpid(p, &status, WNOHANG) == p) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
                p = 0;
                --running;
            }
        }
        // Before the first flush there is no file yet, which is not a torn one. When the last
        // writer is reaped the pass still goes on to a read, so the final state is checked as
        // well.
        if (!fs::exists(dir + "/settings.txt")) continue;
        log.clear();
        Settings& r = fresh();
        ++reads;
        // A refused file shows itself twice: its keys are missing and the load has logged
        // something.
        if (!r.has("Writer") || !log.empty()) ++torn;
    }
    EXPECT_GT(reads, 0);
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename(), "settings.txt") << "left behind";
}

// A thousand kills at random moments of a flushing game, from one process
// and from two at once: after each the file reads back as one whole flush,
// and the next flush clears what the killed ones left.
class KilledWhileFlushing : public SettingsStore, public ::testing::WithParamInterface<int> {
protected:
    // The text a writer stores with a sequence number, long enough that a
    // kill lands inside the write now and then.
    static std::string pad(int writer, int seq) { return std::string(500 + size_t(seq) * 37 % 3000, char('a' + writer)); }
    // Pad can be worked out again from Writer and Seq, so a reader can check the three against
    // each other. For seq 100 the length is 500 + 3700 % 3000 = 1200.
    void store(Settings& s, int writer, int seq) {
        s.set_int("Writer", writer);
        s.set_int("Seq", seq);
        s.set_string("Pad", pad(writer, seq));
    }
    int temp_files() const { return temp_files_in(dir); }
    // Endless writers never outlive the round, however it ends.
    struct Writers {
        std::vector<pid_t> pids;
        // Killed and reaped; false when one had ended by itself.
        bool kill_all() {
            bool all_killed = true;
            // All are signalled before any is waited for, so that one writer does not go on
            // flushing while another is being reaped.
            for (pid_t p : pids) kill(p, SIGKILL);
            for (pid_t p : pids) {
                int status = 0;
                // waitpid stands first in the condition, so each child is reaped even after an
                // earlier one has made the result false.
                all_killed = waitpid(p, &status, 0) == p && WIFSIGNALED(status) && all_killed;
            }
            // Makes a second call do nothing; otherwise the destructor would signal process ids
            // the system may have given to others.
            pids.clear();
            return all_killed;
        }
        // A failed ASSERT returns from the test at once, and the endless writers have to be
        // stopped on that way out too.
        ~Writers() { kill_all(); }
    };
};

TEST_P(KilledWhileFlushing, AThousandKillsAlwaysLeaveOneWholeFlush) {
    const int writers = GetParam();
    constexpr int kKills = 1000;
    // A fixed seed repeats the same delays in each run, though where a kill lands still depends on
    // the scheduler.
    std::mt19937 rng{uint32_t(writers)};
    Settings& first = fresh();
    // A whole file from writer 9 with sequence 0 is there from the start, so a kill before any
    // writer's flush is done still leaves something to verify. The writers count from 1, so a
    // sequence above 0 is one of theirs.
    store(first, 9, 0);
    ASSERT_TRUE(first.flush());

    int torn = 0, cut_mid_write = 0, newer = 0;
    std::string first_torn;
    for (int round = 0; round < kKills; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        Writers running;
        for (int w = 0; w < writers; ++w) {
            pid_t p = fork();
            ASSERT_GE(p, 0);
            if (p == 0) {
                // The loop below has no end, so the kernel is asked to kill the writer if the test
                // process itself dies.
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                close(ready[0]);
                Settings& s = fresh();
                for (int seq = 1;; ++seq) {
                    store(s, w, seq);
                    // Sent once, after the first store and just before its flush, so the parent's
                    // delay starts when there is work to interrupt and not while the process is
                    // still starting.
                    if (seq == 1 && write(ready[1], "r", 1) != 1) _exit(1);
                    s.flush();
                }
            }
            running.pids.push_back(p);
        }
        // With the parent's copy closed, the reads below see the end of the pipe if all writers
        // die early, instead of blocking for good.
        close(ready[1]);
        // Every writer is at its first flush; the kill comes up to 3 ms on.
        char c;
        for (int w = 0; w < writers; ++w) ASSERT_EQ(read(ready[0], &c, 1), 1);
        close(ready[0]);
        // Waits 0 to 2999 microseconds, to spread the kills over the steps of a flush.
        usleep(useconds_t(rng() % 3000));
        EXPECT_TRUE(running.kill_all()) << "a writer ended before its kill";
        // A temporary file still there means that a flush was cut off before it could rename or
        // remove it.
        cut_mid_write += temp_files() > 0;

        log.clear();
        Settings& r = fresh();
        // The fallback of -1 keeps a missing key apart from sequence 0, which the first flush
        // stored.
        const int writer = r.get_int("Writer", -1), seq = r.get_int("Seq", -1);
        newer += seq > 0;
        if (!log.empty() || writer < 0 || seq < 0 || r.get_string("Pad") != pad(writer, seq)) {
            // The counter is tested before it goes up, so only the first bad round is described
            // and later ones just add to the count.
            if (torn++ == 0) first_torn = "round " + std::to_string(round) + ": " + (log.empty() ? "" : log.front());
        }
    }
    EXPECT_EQ(torn, 0) << "of " << kKills << " kills; the first: " << first_torn;
    // Kills that landed inside a write, and rounds where a flush had
    // completed: both kinds of moment were tried.
    EXPECT_GT(cut_mid_write, 0);
    EXPECT_GT(newer, 0);
    std::printf("%d kills of %d writer(s): %d inside a write, %d after a whole flush of theirs\n", kKills, writers,
                cut_mid_write, newer);

    Settings& last = fresh();
    store(last, 9, 1);
    ASSERT_TRUE(last.flush());
    // The killed writers had other process ids, so the flush above has to clear away temporary
    // files that are not its own.
    EXPECT_EQ(temp_files(), 0) << "left behind by the killed writers";
}

INSTANTIATE_TEST_SUITE_P(Writers, KilledWhileFlushing, ::testing::Values(1, 2),
                         [](const auto& info) { return info.param == 1 ? "OneProcess" : "TwoProcesses"; });

// A full disk: the flush fails and says so, the old file stays as it was,
// the values stay in memory, and once there is room again the next flush
// writes them. The disk is a tiny tmpfs in a child's own mount namespace.
TEST_F(SettingsStore, AFlushOnAFullDiskFailsAndKeepsTheOldFile) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // 64 << 10 is 65536 bytes, mounted over the test's folder. Only the child sees it; the
        // parent's folder stays as it was.
        vl::test::Tiny_Disk disk(dir, 64 << 10);
        if (!disk.mounted()) {
            std::fprintf(stderr, "%s\n", disk.why().c_str());
            // 77 means the mount was not possible and makes the parent skip the test; 1 is kept
            // for a check that failed.
            _exit(77);
        }
        // Ends the child at the first failure, since the later steps build on the earlier ones.
        auto check = [](bool ok, const char* what) {
            if (!ok) {
                std::fprintf(stderr, "failed: %s\n", what);
                _exit(1);
            }
        };
        Settings& s = fresh();
        s.set_bool("SoundOn", true);
        s.set_string("Name", "Ada");
        check(s.flush(), "the first flush");
        const std::string before = read_file(s.file_path());
        check(disk.fill(), "filling the disk");
        // Much longer than the old value, so the new file needs room the full disk does not have.
        s.set_string("Name", std::string(5000, 'x'));
        log.clear();
        check(!s.flush(), "a flush on the full disk fails");
        check(logged("No space left on device"), "the failure is logged");
        check(s.get_string("Name").size() == 5000, "the value stays in memory");
        check(read_file(s.file_path()) == before, "the old file stays");
        check(temp_files_in(dir) == 1, "no temporary file stays (only the filler)");
        // fresh() also throws away the 5000 characters held in memory, so Ada can only have come
        // from the old file.
        check(fresh().get_string("Name") == "Ada", "a new process reads the old value");
        Settings& again = fresh();
        // Set while the disk is still full, so the flush after the filler is gone writes a value
        // that had been waiting in memory.
        again.set_string("Name", "Grace");
        disk.empty_fill();
        check(again.flush() && fresh().get_string("Name") == "Grace", "with room again the flush goes through");
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "this machine lets a test mount no filesystem of its own";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Whenever it happens, each write and flush shows in the trace with its
// time, key and value; a failed flush says so.
TEST_F(SettingsStore, TheTraceShowsEveryWriteAndFlush) {
    const std::string trace_file = dir + "/trace";
    ASSERT_TRUE(vl::trace_open(trace_file));
    auto& d = vl::Director::instance();
    // Puts the clock the trace lines are stamped with back to zero; the steps of 1.5 and 0.25 then
    // give the 1.5000 and 1.7500 expected below.
    d.reset();
    Settings& s = Settings::instance();
    s.set_bool("SoundOn", true);
    s.flush();
    d.step(1.5);
    s.set_bool("SoundOn", false);
    s.set_int("Count", 3);
    // The line break must show as \n inside the quotes, so that one write stays one line of the
    // trace.
    s.set_string("Name", "two\nlines");
    s.flush();
    d.step(0.25);
    s.set_bool("Replace_Time", true);
    s.remove("Count");
    s.flush();
    write_file(dir + "/not_a_folder", "x");
    Settings::set_folder(dir + "/not_a_folder/velorin");
    // Goes through the reference taken before the folder changed, so that reference has to stay
    // valid across set_folder.
    s.set_bool("MusicOn", true);
    s.flush();
    // Closed before it is read back, so that no line is still waiting in a buffer.
    vl::trace_close();
    d.reset();
    EXPECT_EQ(read_file(trace_file),
              "0.0000 settings SoundOn=true\n"
              "0.0000 settings flush\n"
              "1.5000 settings SoundOn=false\n"
              "1.5000 settings Count=3\n"
              "1.5000 settings Name=\"two\\nlines\"\n"
              "1.5000 settings flush\n"
              "1.7500 settings Replace_Time=true\n"
              "1.7500 settings remove Count\n"
              "1.7500 settings flush\n"
              "1.7500 settings MusicOn=true\n"
              "1.7500 settings flush failed\n");
}

// The expected order is the explicit folder, VELORIN_DATA_DIR, an absolute XDG_DATA_HOME with
// /velorin added, then .local/share/velorin under HOME. Each case sets the lower choices too or
// leaves the higher ones out, to show which one wins.
TEST_F(SettingsStore, TheFolderComesFromFlagThenEnvironment) {
    const std::string home = dir + "/home";
    const char* old_home = getenv("HOME");
    // Copied, because the pointer from getenv may no longer hold the old value once setenv has
    // changed the variable.
    const std::string saved_home = old_home ? old_home : "";
    struct Case {
        const char* what;
        const char* data_dir;  // VELORIN_DATA_DIR, nullptr unset
        const char* xdg;       // XDG_DATA_HOME, nullptr unset
        bool explicit_folder;
        std::string expected;
    } cases[] = {
        {"VELORIN_DATA_DIR", "/d/nested/deeper", "/x", false, "/d/nested/deeper"},
        {"XDG_DATA_HOME", nullptr, "/x", false, "/x/velorin"},
        {"relative XDG_DATA_HOME is ignored", nullptr, "rel", false, "/home/.local/share/velorin"},
        {"HOME", nullptr, nullptr, false, "/home/.local/share/velorin"},
        {"explicit folder wins", "/d", "/x", true, "/flag"},
    };
    auto set_env = [](const char* name, const char* v, const std::string& base) {
        // Absolute values are moved under the temporary folder, so /x becomes dir + /x, while rel
        // is passed on as it is to stay relative.
        if (!v) unsetenv(name);
        else setenv(name, v[0] == '/' ? (base + v).c_str() : v, 1);
    };
    for (const Case& c : cases) {
        set_env("VELORIN_DATA_DIR", c.data_dir, dir);
        set_env("XDG_DATA_HOME", c.xdg, dir);
        // Also moved into the temporary folder, so the fallback never points at the real home of
        // whoever runs the test.
        setenv("HOME", home.c_str(), 1);
        Settings::set_folder(c.explicit_folder ? dir + "/flag" : "");
        EXPECT_EQ(Settings::instance().folder(), dir + c.expected) << c.what;
    }

    // The folder is created on the first flush.
    setenv("VELORIN_DATA_DIR", (dir + "/d/nested/deeper").c_str(), 1);
    Settings::set_folder("");
    Settings::instance().set_bool("First_Time", true);
    ASSERT_TRUE(Settings::instance().flush());
    // None of the three levels d, nested and deeper existed before, so the flush has to create the
    // whole path.
    EXPECT_TRUE(fs::exists(dir + "/d/nested/deeper/settings.txt"));
    // The environment belongs to the process, so what is set here would reach the tests that run
    // after this one.
    unsetenv("VELORIN_DATA_DIR");
    unsetenv("XDG_DATA_HOME");
    if (old_home) setenv("HOME", saved_home.c_str(), 1);
}

}  // namespace
