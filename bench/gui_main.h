#pragma once

// The main of the benchmarks that need Qt's GUI classes (textures, images, text): an
// application object on the offscreen platform unless another is asked for; no window opens.
// Benchmarks of widgets pass QApplication as App.

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <functional>

namespace benchmain {

// setUp runs once the application object exists, before any benchmark.
template <class App = QGuiApplication>
int runGuiBenchmarks(int argc, char** argv, const std::function<void()>& setUp = {}) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    if (setUp) setUp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace benchmain
