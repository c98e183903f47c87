#pragma once

// Compiling a GL program in the current context, for code that draws with GL next to
// the scene layer (a bare loop to measure the renderer against). The name is a plain
// integer so that this header pulls in no GL loader.

#include <QString>

#include <cstdint>

namespace scene::gl {

// Compiles and links a program from two stages; on failure answers 0 and the log.
std::uint32_t linkProgram(const QString& vertex, const QString& fragment, QString* error);

} // namespace scene::gl
