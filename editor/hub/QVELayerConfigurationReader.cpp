/*
 * Turns comma-separated text into a list of column names and one map per later row; read applies
 * the size limit and decodes UTF-8, and parse does the rest.
 */
#include <editor/hub/QVELayerConfigurationReader.h>

#include <QFile>

QVELayerConfigurationReader::Configuration QVELayerConfigurationReader::read(const QString& path) {
    QFile file(path);
    if (file.size() > MaxBytes || !file.open(QIODevice::ReadOnly)) return {};
    return parse(QString::fromUtf8(file.read(MaxBytes + 1)));
}

QVELayerConfigurationReader::Configuration QVELayerConfigurationReader::parse(const QString& text) {
    QStringList rows = text.split(QLatin1Char('\n'));
    for (QString& row : rows)
        if (row.endsWith(QLatin1Char('\r'))) row.chop(1);
    while (!rows.isEmpty() && rows.last().isEmpty()) rows.removeLast();
    if (rows.isEmpty()) return {};
    Configuration out;
    out.keys = rows.takeFirst().split(QLatin1Char(','));
    for (const QString& row : rows) {
        const QStringList fields = row.split(QLatin1Char(','));
        // An empty row between others splits into one empty field, so with two or more columns it
        // counts as ragged; empty rows at the end were dropped above.
        if (fields.size() != out.keys.size()) return {out.keys, {}};
        QMap<QString, QString> line;
        for (qsizetype i = 0; i < fields.size(); ++i) line.insert(out.keys.at(i), fields.at(i));
        out.lines << line;
    }
    return out;
}
