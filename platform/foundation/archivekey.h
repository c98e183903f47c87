#pragma once

// A key asked of many archived objects (a class's fields), prepared once: its stored
// bytes and hash, so that finding it in an object compares bytes instead of text.

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace foundation {

class ArchiveKey {
public:
    explicit ArchiveKey(const QString& key);

    const QString& text() const { return text_; }
    // Whether the stored form is ASCII; then stored() holds it ('$' escaped as "$$").
    bool isAscii() const { return ascii_; }
    const QByteArray& stored() const { return stored_; }
    quint64 hash() const { return hash_; }
    // The same for every key of this text and for no other (copies share it): a reader
    // may remember which stored keys were found to be this one.
    quint64 serial() const { return serial_; }

    // The hash of stored code units, one at a time from the seed.
    static constexpr quint64 HashSeed = 0xcbf29ce484222325ull;
    static quint64 mixUnit(quint64 h, char16_t unit) { return (h ^ unit) * 0x100000001b3ull; }
    // The hash of a key asked for, as it is stored (escaped).
    static quint64 hashOf(QStringView key);

private:
    QString text_;
    QByteArray stored_;
    quint64 hash_ = 0;
    quint64 serial_ = 0;
    bool ascii_ = false;
};

} // namespace foundation
