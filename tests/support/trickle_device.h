#pragma once
// A device that hands out its bytes at most `piece` at a time, as a slow disk
// or a pipe may, so a reader's pieces end anywhere: inside numbers, between
// CR and LF, just before the end. Used by the stream tests and the fuzzers.
#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <utility>

namespace zl::testing {

class Trickle : public QIODevice {
public:
    Trickle(QByteArray bytes, qint64 piece) : bytes_(std::move(bytes)), piece_(piece) { open(QIODevice::ReadOnly); }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 n = std::min({maxSize, piece_, static_cast<qint64>(bytes_.size()) - at_});
        std::memcpy(data, bytes_.constData() + at_, static_cast<std::size_t>(n));
        at_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }
    bool isSequential() const override { return true; }

private:
    QByteArray bytes_;
    qint64 piece_;
    qint64 at_ = 0;
};

}  // namespace zl::testing
