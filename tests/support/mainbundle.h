#pragma once

// A temporary folder that is the main bundle while it lives.

#include <platform/foundation/bundle.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class TemporaryMainBundle {
public:
    TemporaryMainBundle() {
        QDir(dir_.path()).mkpath(QStringLiteral("Assets"));
        foundation::Bundle::setMainBundlePath(dir_.path());
    }
    ~TemporaryMainBundle() { foundation::Bundle::setMainBundlePath(QString()); }
    TemporaryMainBundle(const TemporaryMainBundle&) = delete;
    TemporaryMainBundle& operator=(const TemporaryMainBundle&) = delete;

    bool isValid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }
    QDir dir() const { return QDir(dir_.path()); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }
    QString assetPath(const QString& name) const { return dir_.filePath(QStringLiteral("Assets/") + name); }
    // Writes a file of the bundle (its folders made as needed); whether it was written whole.
    bool write(const QString& name, const QByteArray& bytes) const {
        const QString target = filePath(name);
        QDir().mkpath(QFileInfo(target).path());
        QFile file(target);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }

private:
    QTemporaryDir dir_;
};

} // namespace testsupport
