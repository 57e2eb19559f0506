#pragma once
// A FIFO (named pipe) for the readers' tests, and a bounded check that a call
// given its name returns without anything writing to it. Opening a FIFO for
// reading waits for a writer; a call still waiting when the check gives up is
// set free by opening the FIFO for writing, so a failing test ends too.
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace zl::testing {

class Fifo {
public:
    explicit Fifo(const QString& name = QStringLiteral("pipe")) : path_(dir_.filePath(name)) {
        made_ = ::mkfifo(QFile::encodeName(path_).constData(), 0600) == 0;
    }
    const QString& path() const { return path_; }
    bool made() const { return made_; }

    // True when `call` returned within `limit` with nothing writing to the FIFO.
    template <typename Call>
    bool ReturnsWithoutAWriter(Call&& call, std::chrono::seconds limit = std::chrono::seconds(10)) const {
        std::atomic<bool> done{false};
        std::thread runner([&] {
            call();
            done = true;
        });
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const bool returned = done;
        while (!done) {
            const int fd = ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        runner.join();
        return returned;
    }

    // For calls that must stay on this thread (windows): while the watch
    // lives, a reader still waiting on the FIFO after `limit` is set free.
    // Stop() ends the watch and tells whether it had to.
    class Watch {
    public:
        explicit Watch(const Fifo& fifo, std::chrono::seconds limit = std::chrono::seconds(10))
            : path_(QFile::encodeName(fifo.path())), thread_([this, limit] {
                  const auto deadline = std::chrono::steady_clock::now() + limit;
                  while (!stop_ && std::chrono::steady_clock::now() < deadline)
                      std::this_thread::sleep_for(std::chrono::milliseconds(2));
                  while (!stop_) {
                      const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK);
                      if (fd >= 0) {
                          ::close(fd);
                          released_ = true;
                      }
                      std::this_thread::sleep_for(std::chrono::milliseconds(2));
                  }
              }) {}
        ~Watch() { Stop(); }
        bool Stop() {
            stop_ = true;
            if (thread_.joinable()) thread_.join();
            return released_;
        }

    private:
        QByteArray path_;
        std::atomic<bool> stop_{false};
        std::atomic<bool> released_{false};
        std::thread thread_;
    };

private:
    QTemporaryDir dir_;
    QString path_;
    bool made_ = false;
};

}  // namespace zl::testing
