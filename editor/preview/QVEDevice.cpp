/*
 * Turns the text entries of a peer's discovery info into typed device traits and a version number,
 * with a default in place of a failure.
 */
#include <editor/preview/QVEDevice.h>

QVEDevice QVEDevice::initWithDiscoveryInfo(const peer::DiscoveryInfo& info) {
    QVEDevice d;
    const QString os = info.value(QStringLiteral("os"));
    // Each chain ends in its default, so an unknown or missing text reads as macOS, iPad or x1.
    d.os = os == u"iOS"    ? QVEOperatingSystem::iOS
           : os == u"tvOS" ? QVEOperatingSystem::tvOS
                           : QVEOperatingSystem::macOS;
    const QString device = info.value(QStringLiteral("device"));
    d.device = device == u"iPhone" ? QVEDeviceIdiom::iPhone
               : device == u"tv"   ? QVEDeviceIdiom::tv
                                   : QVEDeviceIdiom::iPad;
    const QString screen = info.value(QStringLiteral("screen"));
    d.screen = screen == u"@2x" ? QVEScreenDensity::x2 : screen == u"@3x" ? QVEScreenDensity::x3 : QVEScreenDensity::x1;
    return d;
}

qint64 QVEDevice::linkerVersionFromDiscoveryInfo(const peer::DiscoveryInfo& info) {
    const QString text = info.value(QStringLiteral("version"));
    qsizetype start = 0;
    if (!text.isEmpty() && (text[0] == u'+' || text[0] == u'-')) start = 1;
    if (start >= text.size()) return 0;
    // Checked by hand because toLongLong skips surrounding spaces: " 12" gives 0 here, while "+12"
    // gives 12 and "-3" gives -3. A lone sign has already returned 0.
    for (qsizetype i = start; i < text.size(); ++i)
        if (text[i] < u'0' || text[i] > u'9') return 0;
    bool ok = false;
    // toLongLong takes a leading "+" too, and fails on overflow.
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? value : 0;
}
