#pragma once

// The editor's colours: from 0xRRGGBB values and hexadecimal strings, the maker's
// brand colours and a random colour. Nearly every editor screen takes its colours
// from colorWithHex.

#include <QColor>
#include <QString>

#include <cstdint>

class QFNColorExtensions {
public:
    QFNColorExtensions() = delete;

    // Red, green and blue are the three low bytes / 255; higher bits are ignored.
    static QColor colorWithHex(uint32_t hex, double alpha);
    // The hexadecimal number at the start of the text (an optional 0x prefix is
    // taken); text that holds no number gives black with that alpha.
    static QColor colorWithHexString(const QString& text, double alpha);

    static QColor quillonblueColor();   // 51, 186, 231
    static QColor corvalePurpleColor(); // 140, 84, 186
    static QColor tovanRedColor();      // 251, 83, 83
    static QColor merielGreenColor();   // 136, 209, 104
    // Each component uniform in [0, 1) from the process's random source; opaque.
    static QColor randomColor();
};
