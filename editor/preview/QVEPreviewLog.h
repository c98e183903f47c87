#pragma once

// The preview link's debug log: diagnostics for developers, written only in debug
// builds (and to a sink that tests install). Nothing secret goes in.

#include <QString>

#include <functional>

void QVEPreviewLog(const QString& message);
// Tests collect the messages; none restores the default.
void QVESetPreviewLogSink(std::function<void(const QString&)> sink);
