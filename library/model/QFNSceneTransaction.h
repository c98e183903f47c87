#pragma once

// A scene transaction with implicit animations disabled for its lifetime: what
// runs inside it takes effect at once and together.

class QFNSceneTransaction {
public:
    QFNSceneTransaction();
    ~QFNSceneTransaction();
    QFNSceneTransaction(const QFNSceneTransaction&) = delete;
    QFNSceneTransaction& operator=(const QFNSceneTransaction&) = delete;
};
