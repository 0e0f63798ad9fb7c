#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

#include "support/ChildProcess.h"
#include "support/TempFolder.h"
#include "support/TestCertificates.h"

namespace vx::test {

struct BrokerOptions {
    bool tls = false;  // a listener with a server certificate signed by an authority made here
    // A non-empty user: only this user with this password.
    std::string user{};
    std::string password{};
};

// A port on the loopback interface that nothing listens on at the moment.
inline int FreeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    close(fd);
    if (!bound) {
        throw std::runtime_error("no free port on the loopback interface");
    }
    return ntohs(address.sin_port);
}

// A Mosquitto broker of one test, on a loopback port of its own, with its configuration,
// persistence, log and TLS files in a temporary folder. A restart keeps the port and the
// persistence, so persistent sessions and queued messages survive it.
class MosquittoBroker {
  public:
    explicit MosquittoBroker(BrokerOptions options = {}) : options_(std::move(options)) {
        WriteConfig();
        Start();
    }
    ~MosquittoBroker() { Stop(); }
    MosquittoBroker(const MosquittoBroker&) = delete;
    MosquittoBroker& operator=(const MosquittoBroker&) = delete;

    // Returns once the broker accepts connections; throws with its log when it ends or
    // does not within ten seconds.
    void Start() {
        if (pid_ > 0) {
            return;
        }
        const std::string log = LogFile().string();
        const size_t logBefore = ReadBytes(log).size();
        SpawnFileActions actions;
        actions.Open(STDIN_FILENO, "/dev/null", O_RDONLY)
            .Open(STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND)
            .Dup(STDOUT_FILENO, STDERR_FILENO);
        pid_ = SpawnProgram({"mosquitto", "-c", ConfigFile().string()}, actions);
        if (pid_ < 0) {
            pid_ = 0;
            throw std::runtime_error("cannot start mosquitto");
        }
        // It says "running" once its listeners are open and its files loaded. A connection
        // alone proves less: the listener opens before the key file is read, and a broker
        // that cannot read it ends.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (ReadBytes(log).find(" running", logBefore) == std::string::npos) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = 0;
                throw std::runtime_error("mosquitto ended at its start:\n" + ReadBytes(log));
            }
            if (std::chrono::steady_clock::now() > deadline) {
                Stop();
                throw std::runtime_error("mosquitto was not running within 10 s:\n" +
                                         ReadBytes(log));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // Ends the broker as a service manager would; it saves its persistence file first.
    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = 0;
        }
    }

    const BrokerOptions& Options() const { return options_; }
    int Port() const { return port_; }
    // The name a client connects to; with TLS the one its certificate is checked against.
    std::string Host() const { return options_.tls ? "localhost" : "127.0.0.1"; }
    std::string Address() const {
        return (options_.tls ? "mqtts://" : "mqtt://") + Host() + ":" + std::to_string(port_);
    }
    std::string CaFile() const { return certificates_.caFile.string(); }
    std::string ForeignCaFile() const { return certificates_.foreignCaFile.string(); }
    // What the broker has logged over all its starts: connections, refusals, goodbyes.
    std::string Log() const { return ReadBytes(LogFile()); }

  private:
    std::filesystem::path ConfigFile() const { return folder_.Path() / "mosquitto.conf"; }
    std::filesystem::path LogFile() const { return folder_.Path() / "mosquitto.log"; }

    void WriteConfig() const {
        // Run as root, mosquitto 2 would otherwise become user "mosquitto", who may not
        // read the files here nor write the persistence.
        std::string config = "user root\npersistence true\npersistence_location " +
                             folder_.Path().string() + "\nlog_dest stderr\n";
        // With TLS the broker listens where "localhost" leads, on IPv6 too where it does.
        config += "listener " + std::to_string(port_) + " " + Host() + "\n";
        if (options_.tls) {
            config += "cafile " + CaFile() + "\ncertfile " +
                      certificates_.serverCertificate.string() + "\nkeyfile " +
                      certificates_.serverKey.string() + "\n";
        }
        if (options_.user.empty()) {
            config += "allow_anonymous true\n";
        } else {
            const std::string passwords = (folder_.Path() / "passwords").string();
            const CommandResult made = RunCommand(
                {"mosquitto_passwd", "-c", "-b", passwords, options_.user, options_.password});
            if (made.exitCode != 0) {
                throw std::runtime_error("mosquitto_passwd failed:\n" + made.output);
            }
            config += "allow_anonymous false\npassword_file " + passwords + "\n";
        }
        WriteBytes(ConfigFile(), config);
    }

    TempFolder folder_;
    BrokerOptions options_;
    int port_ = FreeLoopbackPort();
    TestCertificates certificates_ =
        options_.tls ? MakeTestCertificates(folder_.Path()) : TestCertificates{};
    pid_t pid_ = 0;
};

}  // namespace vx::test
