#pragma once

// A colour in the archived form of the platform's colour class ("NSColor"): colour space
// 1 or 2 with "NSRGB" = "r g b" or "r g b a" as ASCII (the platform ends it with a NUL),
// or 3 or 4 with "NSWhite" = "w" or "w a"; newer archives add "NSComponents" and
// "NSCustomColorSpace" beside "NSRGB". Every form reads; ours is written as space 1.

#include <platform/foundation/object.h>

#include <QColor>

class QVEArchivedColor : public foundation::Object {
    Q_OBJECT
public:
    Q_INVOKABLE QVEArchivedColor() = default;
    explicit QVEArchivedColor(const QColor& color) : color_(color) {}

    QColor color() const { return color_; }
    // Read from an archive: written back with the same colour space and text, so a colour
    // nobody changed is saved as it was found (no float noise in "0.2").
    bool isAsRead() const { return space_ != 0; }

    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    bool initWithCoder(foundation::KeyedUnarchiver& coder) override;

    // Registers the class under "NSColor" (idempotent).
    static void registerClass();

private:
    QColor color_;
    qint64 space_ = 0;
    QString textKey_;
    QByteArray text_;
};

FOUNDATION_DECLARE_OBJECT_TYPE(QVEArchivedColor)
