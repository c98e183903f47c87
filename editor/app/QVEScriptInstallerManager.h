#pragma once

// Installs the image-export script through the privileged helper. The helper is not
// part of this build yet: until it is, every request fails at once and says so.

#include <QString>

#include <functional>

class QVEScriptInstallerManager {
public:
    // success, cancelled (the author declined the authorisation), and why it failed.
    using Completion = std::function<void(bool success, bool cancelled, const QString& reason)>;

    // The completion runs on the main thread.
    static void installHelperScriptsWithCompletion(const Completion& completion);
};
