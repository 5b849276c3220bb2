// A private PulseAudio server for tests that check what a person would hear: one null
// sink (16-bit mono, so a stream of that format passes through unchanged) in a private
// runtime folder, reached through its own socket, and a recorder of the sink's monitor.
// It runs as root too (CI): a per-user server with a private XDG_RUNTIME_DIR and HOME is
// allowed there; only the system-wide mode is refused.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rt593::test {

namespace pulse_detail {

inline std::filesystem::path on_path(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t from = 0;
    while (from <= dirs.size()) {
        const std::size_t to = dirs.find(':', from);
        const std::filesystem::path p = std::filesystem::path(dirs.substr(from, to - from)) / program;
        if (::access(p.c_str(), X_OK) == 0)
            return p;
        if (to == std::string::npos)
            break;
        from = to + 1;
    }
    return {};
}

// Starts `program` with `args`, the environment changed by `env` (NAME=VALUE), stdout to
// `out` (or /dev/null) and stderr to `err`. The child's pid, or -1.
inline pid_t spawn(const std::filesystem::path& program, const std::vector<std::string>& args,
                   const std::vector<std::string>& env, const std::filesystem::path& out, const std::filesystem::path& err)
{
    std::vector<std::string> storage{program.string()};
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : storage)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env_storage;
    for (char** e = environ; e && *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const auto& x : env)
            replaced = replaced || x.substr(0, x.find('=')) == name;
        if (!replaced)
            env_storage.push_back(entry);
    }
    env_storage.insert(env_storage.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (auto& e : env_storage)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const int out_fd = ::open(out.empty() ? "/dev/null" : out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int err_fd = ::open(err.empty() ? "/dev/null" : err.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    const int in_fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in_fd, 0);
        ::dup2(out_fd, 1);
        ::dup2(err_fd, 2);
        // Ends with the test program, even one that crashed.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    for (int fd : {out_fd, err_fd, in_fd}) {
        if (fd >= 0)
            ::close(fd);
    }
    return pid;
}

inline void end_process(pid_t& pid, int sig = SIGTERM)
{
    if (pid <= 0)
        return;
    ::kill(pid, sig);
    int status = 0;
    for (int i = 0; i < 300; ++i) {
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    pid = -1;
}

inline bool can_connect(const std::filesystem::path& socket_path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string p = socket_path.string();
    if (p.size() >= sizeof addr.sun_path) {
        ::close(fd);
        return false;
    }
    p.copy(addr.sun_path, p.size());
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

}  // namespace pulse_detail

class PulseServer {
public:
    static constexpr const char* sink = "rt593_test";

    explicit PulseServer(int rate) : rate_(rate)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "rt593-pulse-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            dir_ = pattern;
        std::filesystem::create_directories(dir_ / "home");
        std::filesystem::create_directories(dir_ / "runtime");
        std::filesystem::permissions(dir_ / "runtime", std::filesystem::perms::owner_all);
    }
    ~PulseServer()
    {
        stop_recording();
        stop();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    // Both programs the tests need are installed.
    static bool installed()
    {
        return !pulse_detail::on_path("pulseaudio").empty() && !pulse_detail::on_path("parec").empty();
    }

    // Starts the server (again, on the same socket); false with `log()` telling why.
    bool start()
    {
        stop();
        std::error_code ec;
        std::filesystem::remove(socket_path(), ec);
        // Without rewinds: a sink that rewinds to start a new stream at once plays it whole,
        // but its monitor has already passed on silence for the first milliseconds, and the
        // recording would miss the start of every preview.
        const std::string null_sink = "module-null-sink sink_name=" + std::string(sink) + " rate=" + std::to_string(rate_)
                                      + " channels=1 format=s16le norewinds=1";
        // The socket is made last, so once it answers the sink is there.
        const std::string native = "module-native-protocol-unix auth-anonymous=1 socket=" + socket_path().string();
        server_ = pulse_detail::spawn(pulse_detail::on_path("pulseaudio"),
                                      {"-n", "--daemonize=no", "--system=no", "--use-pid-file=no", "--exit-idle-time=-1",
                                       "--disallow-exit=yes", "--realtime=no", "--high-priority=no", "--disable-shm=yes",
                                       "--log-target=stderr", "--log-level=warning", "-L", null_sink, "-L", native},
                                      environment(), {}, dir_ / "server.log");
        for (int i = 0; i < 500 && server_ > 0; ++i) {
            if (pulse_detail::can_connect(socket_path()))
                return true;
            int status = 0;
            if (::waitpid(server_, &status, WNOHANG) == server_) {
                server_ = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // Ends the server, as a crashed or restarted sound server goes away.
    void stop() { pulse_detail::end_process(server_); }
    bool running() const { return server_ > 0; }

    // What a client sets PULSE_SERVER to.
    std::string address() const { return "unix:" + socket_path().string(); }

    // Records the sink's monitor as raw 16-bit mono samples until stop_recording().
    bool start_recording()
    {
        stop_recording();
        recorder_ = pulse_detail::spawn(pulse_detail::on_path("parec"),
                                        {"--device=" + std::string(sink) + ".monitor", "--raw", "--format=s16le",
                                         "--channels=1", "--rate=" + std::to_string(rate_), "--latency-msec=20"},
                                        environment(), recording_path(), dir_ / "parec.log");
        // The monitor records from the moment the recorder is connected.
        for (int i = 0; i < 300 && recorder_ > 0; ++i) {
            std::error_code ec;
            if (std::filesystem::file_size(recording_path(), ec) > 0)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    void stop_recording() { pulse_detail::end_process(recorder_, SIGINT); }

    std::vector<std::int16_t> recording() const
    {
        std::ifstream in(recording_path(), std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::vector<std::int16_t> samples(bytes.size() / 2);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const auto lo = static_cast<std::uint8_t>(bytes[2 * i]);
            const auto hi = static_cast<std::uint8_t>(bytes[2 * i + 1]);
            samples[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
        }
        return samples;
    }

    std::string log() const
    {
        std::ifstream in(dir_ / "server.log");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path socket_path() const { return dir_ / "native"; }
    std::filesystem::path recording_path() const { return dir_ / "monitor.raw"; }
    std::vector<std::string> environment() const
    {
        return {"HOME=" + (dir_ / "home").string(), "XDG_RUNTIME_DIR=" + (dir_ / "runtime").string(),
                "XDG_CONFIG_HOME=" + (dir_ / "home" / ".config").string(), "PULSE_SERVER=" + address(),
                "DBUS_SESSION_BUS_ADDRESS=disabled:"};
    }

    int rate_;
    std::filesystem::path dir_;
    pid_t server_ = -1;
    pid_t recorder_ = -1;
};

}  // namespace rt593::test
