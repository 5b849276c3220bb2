// Runs part of a test without root's rights, so that a check of file permissions means
// the same when the tests run as root (as CI does): the effective user and group become
// "nobody" while the real and saved ones stay root, and everything is put back at the
// end. For an ordinary user it changes nothing.
#pragma once

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

namespace rt593::test {

class AsOrdinaryUser {
public:
    // `own` are handed to that user first, as an ordinary user's own files would be.
    explicit AsOrdinaryUser(std::initializer_list<std::filesystem::path> own = {})
    {
        if (::geteuid() != 0)
            return;
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody) {
            error_ = "there is no user 'nobody' to run as";
            return;
        }
        for (const auto& p : own) {
            if (::chown(p.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
                error_ = "cannot hand " + p.string() + " to nobody: " + std::strerror(errno);
                return;
            }
        }
        gid_ = ::getegid();
        const int count = ::getgroups(0, nullptr);
        groups_.resize(static_cast<std::size_t>(count > 0 ? count : 0));
        if (count > 0 && ::getgroups(count, groups_.data()) < 0)
            groups_.clear();
        if (::setgroups(0, nullptr) != 0 || ::setegid(nobody->pw_gid) != 0 || ::seteuid(nobody->pw_uid) != 0) {
            error_ = std::string("cannot give up root's rights: ") + std::strerror(errno);
            restore();
            return;
        }
        dropped_ = true;
    }
    ~AsOrdinaryUser() { restore(); }
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

    // Empty when the test now runs as an ordinary user; otherwise why not.
    const std::string& error() const { return error_; }

private:
    void restore()
    {
        if (!dropped_ && groups_.empty())
            return;
        // Back to root first: only root may set the group and the groups again. A failure
        // here leaves the rest of the run without rights, which its own checks then show.
        const bool back = ::seteuid(0) == 0 && ::setegid(gid_) == 0
                          && (groups_.empty() || ::setgroups(groups_.size(), groups_.data()) == 0);
        if (!back)
            error_ = std::string("cannot take root's rights back: ") + std::strerror(errno);
        dropped_ = false;
        groups_.clear();
    }

    bool dropped_ = false;
    gid_t gid_ = 0;
    std::vector<gid_t> groups_;
    std::string error_;
};

}  // namespace rt593::test
