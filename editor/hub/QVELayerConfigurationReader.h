#pragma once

// Reads a CSV layer configuration: the first line names the columns, every further line
// is one layer, each field exactly as written (no trimming, quotes kept). A line whose
// field count differs from the first line's makes the whole file unreadable.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class QVELayerConfigurationReader {
public:
    struct Configuration {
        QStringList keys;
        // Key -> field text, one per line, in file order.
        QList<QMap<QString, QString>> lines;
    };
    // Larger files are refused: no configuration comes near it.
    static constexpr qint64 MaxBytes = 16 << 20;

    // Empty lines when the file cannot be read, is too large or is ragged.
    static Configuration read(const QString& path);
    static Configuration parse(const QString& text);
};
