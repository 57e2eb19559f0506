#pragma once
// Whole files as bytes, and little-endian fields read out of them, for the
// tests that check what a save or a recording wrote.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>

namespace zl::testing {

// The file's bytes; empty when it cannot be read.
inline QByteArray ReadFileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True when every byte was written.
inline bool WriteFileBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

inline uint32_t LeU32(const QByteArray& b, int at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
    return v;
}

inline uint64_t LeU64(const QByteArray& b, int at) {
    return static_cast<uint64_t>(LeU32(b, at)) | (static_cast<uint64_t>(LeU32(b, at + 4)) << 32);
}

inline uint16_t LeU16(const QByteArray& b, int at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}

// The little-endian bytes of a field, for building files.
inline QByteArray LeBytes32(uint32_t v) {
    QByteArray b;
    for (int i = 0; i < 4; ++i) b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    return b;
}

inline QByteArray LeBytes64(uint64_t v) {
    return LeBytes32(static_cast<uint32_t>(v)) + LeBytes32(static_cast<uint32_t>(v >> 32));
}

inline QByteArray LeBytes16(uint16_t v) {
    return QByteArray(1, static_cast<char>(v & 0xFF)) + QByteArray(1, static_cast<char>(v >> 8));
}

}  // namespace zl::testing
