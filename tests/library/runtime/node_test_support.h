#pragma once

// Helpers of the layer node tests: a manual clock stepped by hand, the main queue
// drained after each step, and sprite sheets whose tiles have distinct colours.

#include <platform/foundation/clock.h>
#include <platform/foundation/mainqueue.h>
#include <platform/animation/animatable.h>
#include <library/runtime/QFNNode.h>
#include <library/runtime/QFNRuntimeClasses.h>

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>

#include <tests/support/clockedtest.h>

#include <memory>

namespace nodetest {

// Tile t of a sheet of `columns` x `rows` tiles of `tile` points, in reading order from the top-left.
inline QColor tileColor(int t) { return QColor::fromHsv((t * 47) % 360, 255, 255); }

inline QImage sheetImage(int columns, int rows, int tile = 10) {
    QImage image(columns * tile, rows * tile, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    for (int t = 0; t < columns * rows; ++t)
        p.fillRect((t % columns) * tile, (t / columns) * tile, tile, tile, tileColor(t));
    return image;
}

class ClockedTest : public testsupport::ManualClockTest {
protected:
    void SetUp() override {
        QFNRegisterRuntimeClasses();
        ManualClockTest::SetUp();
    }
};

} // namespace nodetest
