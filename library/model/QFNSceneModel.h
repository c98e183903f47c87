#pragma once

// A scene: its layers are the submodels; it also holds the scene's dialogue bins
// and how its page is aligned and offset on each kind of device.

#include <library/model/QFNModel.h>
#include <library/model/QFNTypes.h>

#include <QPointF>
#include <QStringList>
#include <QVariantList>

extern const QString QFNSceneModelDiscourseBinsKey;            // "discourseBins"
extern const QString QFNSceneModelHorizontalAlignmentNameKey;  // "horizontalAlignmentName"
extern const QString QFNSceneModelVerticalAlignmentNameKey;    // "verticalAlignmentName"
extern const QString QFNSceneModelCustomOffsetKey;             // "customOffset"
extern const QString QFNSceneModelCustomOffsetPhoneKey;        // "customOffsetPhone"
extern const QString QFNSceneModelCustomOffsetTVKey;           // "customOffsetTV"
extern const QString QFNSceneModelCustomOffsetPhoneXActiveKey; // "customOffsetPhoneXActive"
extern const QString QFNSceneModelCustomOffsetPhoneYActiveKey; // "customOffsetPhoneYActive"
extern const QString QFNSceneModelCustomOffsetTVXActiveKey;    // "customOffsetTVXActive"
extern const QString QFNSceneModelCustomOffsetTVYActiveKey;    // "customOffsetTVYActive"

// The page a scene is shown on: alignments (0 while unset) and an offset
// (QFNDeviceOffsetUnspecified while unset).
class QFNScenePage {
public:
    virtual ~QFNScenePage() = default;
    virtual quint64 horizontalAlignment() const = 0;
    virtual void setHorizontalAlignment(quint64 alignment) = 0;
    virtual quint64 verticalAlignment() const = 0;
    virtual void setVerticalAlignment(quint64 alignment) = 0;
    virtual foundation::Point offset() const = 0;
    virtual void setOffset(const foundation::Point& offset) = 0;
};

class QFNSceneModel : public QFNModel {
    Q_OBJECT
    Q_PROPERTY(bool customOffsetPhoneXActive READ customOffsetPhoneXActive WRITE setCustomOffsetPhoneXActive)
    Q_PROPERTY(bool customOffsetPhoneYActive READ customOffsetPhoneYActive WRITE setCustomOffsetPhoneYActive)
    Q_PROPERTY(bool customOffsetTVXActive READ customOffsetTVXActive WRITE setCustomOffsetTVXActive)
    Q_PROPERTY(bool customOffsetTVYActive READ customOffsetTVYActive WRITE setCustomOffsetTVYActive)
    Q_PROPERTY(QString horizontalAlignmentName READ horizontalAlignmentName WRITE setHorizontalAlignmentName)
    Q_PROPERTY(QString verticalAlignmentName READ verticalAlignmentName WRITE setVerticalAlignmentName)
    Q_PROPERTY(QVariantList discourseBins READ discourseBinValues WRITE setDiscourseBinValues)
    Q_PROPERTY(QPointF customOffset READ customOffset WRITE setCustomOffset)
    Q_PROPERTY(QPointF customOffsetPhone READ customOffsetPhone WRITE setCustomOffsetPhone)
    Q_PROPERTY(QPointF customOffsetTV READ customOffsetTV WRITE setCustomOffsetTV)
    Q_PROPERTY(double customOffsetX READ customOffsetX WRITE setCustomOffsetX)
    Q_PROPERTY(double customOffsetY READ customOffsetY WRITE setCustomOffsetY)
    Q_PROPERTY(double customOffsetPhoneX READ customOffsetPhoneX WRITE setCustomOffsetPhoneX)
    Q_PROPERTY(double customOffsetPhoneY READ customOffsetPhoneY WRITE setCustomOffsetPhoneY)
    Q_PROPERTY(double customOffsetTVX READ customOffsetTVX WRITE setCustomOffsetTVX)
    Q_PROPERTY(double customOffsetTVY READ customOffsetTVY WRITE setCustomOffsetTVY)
public:
    using BinList = QList<foundation::ObjectRef>;

    Q_INVOKABLE QFNSceneModel();

    bool customOffsetPhoneXActive() const { return customOffsetPhoneXActive_; }
    void setCustomOffsetPhoneXActive(bool on) { customOffsetPhoneXActive_ = on; }
    bool customOffsetPhoneYActive() const { return customOffsetPhoneYActive_; }
    void setCustomOffsetPhoneYActive(bool on) { customOffsetPhoneYActive_ = on; }
    bool customOffsetTVXActive() const { return customOffsetTVXActive_; }
    void setCustomOffsetTVXActive(bool on) { customOffsetTVXActive_ = on; }
    bool customOffsetTVYActive() const { return customOffsetTVYActive_; }
    void setCustomOffsetTVYActive(bool on) { customOffsetTVYActive_ = on; }
    QString horizontalAlignmentName() const { return horizontalAlignmentName_; }
    void setHorizontalAlignmentName(const QString& name) { horizontalAlignmentName_ = name; }
    QString verticalAlignmentName() const { return verticalAlignmentName_; }
    void setVerticalAlignmentName(const QString& name) { verticalAlignmentName_ = name; }

    // The dialogue bins (the runtime's dialogue bin objects), in order.
    BinList discourseBins() const { return discourseBins_; }
    void setDiscourseBins(const BinList& bins) { discourseBins_ = bins; }
    void addDiscourseBin(const foundation::ObjectRef& bin);
    QVariantList discourseBinValues() const;
    void setDiscourseBinValues(const QVariantList& bins);

    QPointF customOffset() const { return customOffset_; }
    void setCustomOffset(const QPointF& offset) { customOffset_ = offset; }
    QPointF customOffsetPhone() const { return customOffsetPhone_; }
    void setCustomOffsetPhone(const QPointF& offset) { customOffsetPhone_ = offset; }
    QPointF customOffsetTV() const { return customOffsetTV_; }
    void setCustomOffsetTV(const QPointF& offset) { customOffsetTV_ = offset; }
    double customOffsetX() const { return customOffset_.x(); }
    void setCustomOffsetX(double x) { customOffset_.setX(x); }
    double customOffsetY() const { return customOffset_.y(); }
    void setCustomOffsetY(double y) { customOffset_.setY(y); }
    double customOffsetPhoneX() const { return customOffsetPhone_.x(); }
    void setCustomOffsetPhoneX(double x) { customOffsetPhone_.setX(x); }
    double customOffsetPhoneY() const { return customOffsetPhone_.y(); }
    void setCustomOffsetPhoneY(double y) { customOffsetPhone_.setY(y); }
    double customOffsetTVX() const { return customOffsetTV_.x(); }
    void setCustomOffsetTVX(double x) { customOffsetTV_.setX(x); }
    double customOffsetTVY() const { return customOffsetTV_.y(); }
    void setCustomOffsetTVY(double y) { customOffsetTV_.setY(y); }

    // The offset of the scene's page on the given kind of device.
    QPointF offsetForDevice(quint64 deviceSpecification) const;

    // Gives the page the scene's alignments and offset for the running device,
    // where the page has none of its own yet. The parameters are not read.
    void updateSceneProperties(QFNScenePage* page, const QVariantMap& parameters = {}) const;
    // The same for the given kind of device.
    void updateScenePropertiesForDevice(QFNScenePage* page, quint64 deviceSpecification) const;

    // "Left", "Center", "Right", "Custom" -> 1..4; "Top", "Middle", "Bottom", "Custom" -> 1..4.
    static QStringList horizontalAlignmentNames();
    static QStringList verticalAlignmentNames();
    // 2 (centred) for an absent or unknown name.
    static quint64 horizontalAlignmentForName(const QString& name);
    static quint64 verticalAlignmentForName(const QString& name);

    // The copy gets bins of its own whose triggers name the copied layers.
    QFNModelRef duplicateWithRecord(QFNDuplicationRecord* record) const override;

    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    bool initWithCoder(foundation::KeyedUnarchiver& coder) override;

private:
    bool customOffsetPhoneXActive_ = false;
    bool customOffsetPhoneYActive_ = false;
    bool customOffsetTVXActive_ = false;
    bool customOffsetTVYActive_ = false;
    QString horizontalAlignmentName_;
    QString verticalAlignmentName_;
    BinList discourseBins_;
    QPointF customOffset_{};
    QPointF customOffsetPhone_{};
    QPointF customOffsetTV_{};
};

using QFNSceneModelRef = std::shared_ptr<QFNSceneModel>;

FOUNDATION_DECLARE_OBJECT_TYPE(QFNSceneModel)
