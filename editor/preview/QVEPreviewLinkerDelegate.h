#pragma once

// What the preview link reports to its owner. Every report arrives on the main thread.

#include <library/model/QFNModel.h>
#include <editor/preview/QVEAssetAbstract.h>
#include <editor/preview/QVEPeer.h>

#include <QList>
#include <QUrl>

#include <optional>

class QVEPreviewLinker;

enum class QVESessionState { notConnected = 0, connecting = 1, connected = 2 };

class QVEPreviewLinkerDelegate {
public:
    virtual ~QVEPreviewLinkerDelegate() = default;
    virtual void availablePeersDidChange(QVEPreviewLinker& linker, const QList<QVEPeer>& peers) = 0;
    virtual void peerDidChangeState(QVEPreviewLinker& linker, const QVEPeer& peer, QVESessionState state) = 0;
    // None when the packet held no set of descriptors.
    virtual void peerDidReceiveAssetList(QVEPreviewLinker& linker, const QVEPeer& peer,
                                         const std::optional<QList<QVEAssetAbstractRef>>& assets) = 0;
    virtual void peerDidReceiveModel(QVEPreviewLinker& linker, const QVEPeer& peer, const QFNModelRef& model) = 0;
    virtual void peerDidReceiveProjectList(QVEPreviewLinker& linker, const QVEPeer& peer, const QList<QUrl>& urls) = 0;
};
