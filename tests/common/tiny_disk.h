#pragma once
// A disk that fills up: a small RAM filesystem mounted over a folder in a
// mount namespace of this process's own, so nothing outside sees it. Root
// may do that; anyone else needs user namespaces, and the process must
// still be single-threaded. Gone (unmounted) with the object.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

namespace vl::test {

class Tiny_Disk {
public:
    Tiny_Disk(const std::string& dir, size_t bytes) : dir_(dir) {
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWNS) != 0) {
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
                why_ = std::string("no mount namespace: ") + std::strerror(errno);
                return;
            }
            // Root inside, the same user outside.
            std::ofstream("/proc/self/setgroups") << "deny";
            std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
            std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
        }
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            why_ = std::string("cannot make the mounts private: ") + std::strerror(errno);
            return;
        }
        const std::string opts = "size=" + std::to_string(bytes);
        if (::mount("tmpfs", dir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, opts.c_str()) != 0) {
            why_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~Tiny_Disk() {
        if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
    }
    Tiny_Disk(const Tiny_Disk&) = delete;
    Tiny_Disk& operator=(const Tiny_Disk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }

    // Writes one file until the disk is full. True once a write has
    // failed for want of space.
    bool fill() {
        int fd = ::open((dir_ + "/fill").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        const std::string block(4096, 'x');
        bool full = false;
        for (;;) {
            ssize_t n = ::write(fd, block.data(), block.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                full = errno == ENOSPC;
                break;
            }
        }
        ::close(fd);
        return full;
    }
    // Makes room again.
    void empty_fill() { ::unlink((dir_ + "/fill").c_str()); }

private:
    std::string dir_;
    std::string why_;
    bool mounted_ = false;
};

}  // namespace vl::test
