// Shared pieces of the libFuzzer harnesses.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>

#include <fcntl.h>
#include <unistd.h>

namespace rt593::fuzz {

// A private folder made once per fuzzing process, for harnesses that go through the
// real file readers.
inline const std::filesystem::path& scratch_folder()
{
    static const std::filesystem::path folder = [] {
        char name[] = "/tmp/rt593-fuzz-XXXXXX";
        if (!::mkdtemp(name)) {
            std::perror("mkdtemp");
            std::abort();
        }
        std::atexit([] { std::filesystem::remove_all(scratch_folder()); });
        return std::filesystem::path(name);
    }();
    return folder;
}

// Replaces `path` with exactly `bytes`.
inline void put_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::perror(path.c_str());
        std::abort();
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            std::perror(path.c_str());
            std::abort();
        }
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

// Stops the run with a finding when a property of the code does not hold.
inline void require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

}  // namespace rt593::fuzz
