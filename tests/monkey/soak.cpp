// The long monkey: random events over every built scene at the soak's pace,
// with rewarded-ad events from another thread all along. One process per
// scene (the game's globals live for the process), forked in turn; a scene's
// process that dies is a crash. Prints one "soak" line per scene and one
// "fault" line per failure, with what reruns it.
//
//   velorin_soak [--seed N] [--events N] [--scene GLOB] [--max-wait FRAMES]
//                [--max-steps FRAMES] [--online on|off|seed] [--record DIR [--until-fault]]
//   velorin_soak --list     the scenes, one a line
#include <fnmatch.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/runtime/director.h"
#include "platform/runtime/recording.h"
#include "platform/services/log.h"
#include "tests/monkey/monkey.h"
#include "tests/play/play_helper.h"

using namespace monkey;

namespace {

struct Soak_Options {
    uint64_t seed = 1;
    long events = 10000;  // per scene
    std::string scene = "*";
    int max_wait = 6;
    int max_steps = 30;
    std::string online = "seed";  // one seed in three, as in the CI monkey
    std::string record;           // "": one game a scene; else a folder for the faults' recordings
    bool until_fault = false;     // with --record: stop at the first life that goes wrong
};

const char* const kUsage =
    "usage: velorin_soak [--seed N] [--events N] [--scene GLOB] [--max-wait FRAMES] [--max-steps FRAMES]\n"
    "                    [--online on|off|seed] [--record DIR [--until-fault]]\n"
    "  --events    random events per scene (default 10000)\n"
    "  --scene     the scenes whose class matches the pattern, * and ? as in the shell (default every one)\n"
    "  --max-wait  idle frames at most between two events (default 6)\n"
    "  --max-steps frames a drag lasts at most (default 30)\n"
    "  --record    each life of the run a game of its own, booted and played in by touch; a\n"
    "              life with a fault leaves its recording in DIR\n"
    "  --until-fault  with --record, stop at the first life with a fault\n";

bool parse(int argc, char** argv, Soak_Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--until-fault") {
            o.until_fault = true;
            continue;
        }
        if (i + 1 >= argc) return false;
        const char* v = argv[++i];
        char* end = nullptr;
        if (a == "--seed") o.seed = std::strtoull(v, &end, 10);
        else if (a == "--events") o.events = std::strtol(v, &end, 10);
        else if (a == "--max-wait") o.max_wait = int(std::strtol(v, &end, 10));
        else if (a == "--max-steps") o.max_steps = int(std::strtol(v, &end, 10));
        else if (a == "--scene") o.scene = v;
        else if (a == "--record") o.record = v;
        else if (a == "--online" && (!std::strcmp(v, "on") || !std::strcmp(v, "off") || !std::strcmp(v, "seed")))
            o.online = v;
        else return false;
        if (end && (*end || end == v)) return false;
    }
    return o.events > 0 && o.max_wait >= 0 && o.max_steps >= 3;
}

std::string rerun(const Soak_Options& o, const Monkey_Row& row, long events) {
    return "velorin_soak --seed " + std::to_string(o.seed) + " --scene '" + row.scene + "' --events " +
           std::to_string(events) + " --max-wait " + std::to_string(o.max_wait) + " --max-steps " +
           std::to_string(o.max_steps) + " --online " + o.online;
}

// The child's whole life: one game, one scene. Exits 0 clean, 1 with faults.
int soak_scene(const Soak_Options& o, const Monkey_Row& row) {
    // Millions of events would log gigabytes; the faults are printed here
    // and a rerun with the same flags reproduces them.
    vl::set_log_quiet(true);
    play::Boot boot;
    boot.seed = o.seed;
    boot.host.online = o.online == "on" || (o.online == "seed" && o.seed % 3 == 0);
    auto start = std::chrono::steady_clock::now();
    long events = 0, frames = 0;
    int reentries = 0, leaves = 0;
    std::vector<std::string> failures;
    {
        play::Game g(boot);
        Monkey m(g, row, o.seed);
        if (m.enter()) {
            Reward_Storm storm(true, o.seed ^ 0x5eed);
            m.run_events(o.events, o.max_wait, o.max_steps);
        }
        events = m.events();
        frames = m.frames_run();
        reentries = m.reentries();
        leaves = m.leaves();
        failures = m.failures();
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("soak scene=%s seed=%llu online=%d events=%ld frames=%ld simulated_s=%.0f wall_s=%.1f reentries=%d "
                "leaves=%d faults=%zu\n",
                row.scene, (unsigned long long)o.seed, int(boot.host.online), events, frames,
                double(frames) * vl::FrameDriver::kFrame, wall, reentries, leaves, failures.size());
    for (const std::string& f : failures)
        std::printf("fault scene=%s seed=%llu: %s\n  rerun: %s\n", row.scene, (unsigned long long)o.seed, f.c_str(),
                    rerun(o, row, events).c_str());
    std::fflush(stdout);
    return failures.empty() ? 0 : 1;
}

// What a life reports to the scene's process.
struct Tally {
    long events = 0, frames = 0;
    int leaves = 0, faults = 0;
};

uint64_t life_seed(uint64_t seed, int life) { return seed * 1000003ULL + uint64_t(life); }

std::string recording_path(const Soak_Options& o, const Monkey_Row& row, uint64_t seed) {
    return o.record + "/" + row.scene + "-" + std::to_string(seed) + ".rec";
}

// One life in a game of its own, from the boot: played in by touch, random
// events until the run would start afresh. Its tally goes to `fd`.
int soak_life(const Soak_Options& o, const Monkey_Row& row, uint64_t seed, long events, int fd) {
    vl::set_log_quiet(true);
    play::Boot boot;
    boot.seed = seed;
    boot.host.online = o.online == "on" || (o.online == "seed" && o.seed % 3 == 0);
    Tally t;
    std::vector<std::string> failures;
    const std::string path = recording_path(o, row, seed);
    {
        play::Game g(boot);
        // From the boot on, every event as it comes, so that a crash leaves
        // its recording too.
        vl::Recording head = g.recording_header();
        head.notes.push_back(std::string("soak of ") + row.scene + ", seed " + std::to_string(o.seed) +
                             ", life seed " + std::to_string(seed));
        vl::Recorder rec(g.driver(), head);
        std::string error;
        if (!rec.stream_to(path, &error)) std::fprintf(stderr, "velorin_soak: %s\n", error.c_str());
        rec.end_on_crash();
        Monkey m(g, row, seed);
        m.set_one_life(true);
        if (m.enter()) {
            Reward_Storm storm(true, seed ^ 0x5eed, &g.driver());
            m.run_events(events, o.max_wait, o.max_steps);
        }
        // The recording ends where the fault was seen (the run stops soon
        // after the first).
        if (!rec.finish(&error)) std::fprintf(stderr, "velorin_soak: %s: %s\n", path.c_str(), error.c_str());
        t.events = m.events();
        t.frames = m.frames_run();
        t.leaves = m.leaves();
        failures = m.failures();
        t.faults = int(failures.size());
    }
    for (const std::string& f : failures)
        std::printf("fault scene=%s seed=%llu life seed=%llu: %s\n  recording: %s\n", row.scene,
                    (unsigned long long)o.seed, (unsigned long long)seed, f.c_str(), path.c_str());
    std::fflush(stdout);
    if (write(fd, &t, sizeof t) != ssize_t(sizeof t)) return 2;
    return failures.empty() ? 0 : 1;
}

// The scene's events as lives of their own, each forked from this process
// before any game is booted. Returns the number of lives that went wrong.
int soak_lives(const Soak_Options& o, const Monkey_Row& row) {
    auto start = std::chrono::steady_clock::now();
    Tally all;
    int lives = 0, bad = 0, idle = 0;
    while (all.events < o.events && idle < 3 && !(o.until_fault && bad)) {
        uint64_t seed = life_seed(o.seed, lives++);
        int fds[2];
        if (pipe(fds) != 0) return bad + 1;
        std::fflush(stdout);
        pid_t pid = fork();
        if (pid < 0) return bad + 1;
        if (pid == 0) {
            close(fds[0]);
            std::exit(soak_life(o, row, seed, o.events - all.events, fds[1]));
        }
        close(fds[1]);
        Tally t;
        bool told = read(fds[0], &t, sizeof t) == ssize_t(sizeof t);
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        if (told) {
            all.events += t.events;
            all.frames += t.frames;
            all.leaves += t.leaves;
            all.faults += t.faults;
            idle = t.events > 0 ? 0 : idle + 1;
        } else {
            ++idle;
        }
        if (WIFSIGNALED(status)) {
            std::printf("crash scene=%s seed=%llu life seed=%llu: signal %d (%s)\n  recording: %s\n", row.scene,
                        (unsigned long long)o.seed, (unsigned long long)seed, WTERMSIG(status),
                        strsignal(WTERMSIG(status)), recording_path(o, row, seed).c_str());
            ++bad;
        } else if (WEXITSTATUS(status) != 0) {
            std::printf("exit scene=%s seed=%llu life seed=%llu: status %d\n  recording: %s\n", row.scene,
                        (unsigned long long)o.seed, (unsigned long long)seed, WEXITSTATUS(status),
                        recording_path(o, row, seed).c_str());
            ++bad;
        } else {
            std::remove(recording_path(o, row, seed).c_str());
        }
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("soak scene=%s seed=%llu online=%d events=%ld frames=%ld simulated_s=%.0f wall_s=%.1f reentries=%d "
                "leaves=%d faults=%d\n",
                row.scene, (unsigned long long)o.seed, int(o.online == "on" || (o.online == "seed" && o.seed % 3 == 0)),
                all.events, all.frames, double(all.frames) * vl::FrameDriver::kFrame, wall, lives - 1, all.leaves,
                all.faults);
    std::fflush(stdout);
    return bad;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && !std::strcmp(argv[1], "--list")) {
        for (const Monkey_Row& row : kScenes) std::printf("%s\n", row.scene);
        return 0;
    }
    Soak_Options o;
    if (!parse(argc, argv, o)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    int matched = 0, bad = 0;
    for (const Monkey_Row& row : kScenes) {
        if (fnmatch(o.scene.c_str(), row.scene, 0) != 0) continue;
        ++matched;
        if (!o.record.empty()) {
            bad += soak_lives(o, row);
            continue;
        }
        std::fflush(stdout);
        pid_t pid = fork();
        if (pid < 0) {
            std::perror("velorin_soak: fork");
            return 2;
        }
        if (pid == 0) std::exit(soak_scene(o, row));  // exit, not _exit: the leak check runs at exit
        int status = 0;
        waitpid(pid, &status, 0);
        if (WIFSIGNALED(status)) {
            std::printf("crash scene=%s seed=%llu: signal %d (%s)\n  rerun: %s\n", row.scene,
                        (unsigned long long)o.seed, WTERMSIG(status), strsignal(WTERMSIG(status)),
                        rerun(o, row, o.events).c_str());
            ++bad;
        } else if (WEXITSTATUS(status) != 0) {
            // A fault line came first when the monkey saw it; otherwise a
            // sanitizer (or the leak check) ended the process.
            std::printf("exit scene=%s seed=%llu: status %d\n  rerun: %s\n", row.scene, (unsigned long long)o.seed,
                        WEXITSTATUS(status), rerun(o, row, o.events).c_str());
            ++bad;
        }
    }
    if (!matched) {
        std::fprintf(stderr, "velorin_soak: no scene matches %s\n", o.scene.c_str());
        return 2;
    }
    return bad ? 1 : 0;
}
