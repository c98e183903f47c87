#pragma once

// The configuration of a whole story that the authoring side exports and the
// player reads at start ("ProjectConfig.config"): the scenes in story order with
// their music and navigation buttons, and the look of the reading interface and
// the loading screen.

#include <platform/foundation/error.h>
#include <platform/foundation/object.h>
#include <platform/graphics/color.h>

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

class QFNSceneParameters : public foundation::Object {
    Q_OBJECT
    Q_PROPERTY(bool hasBackButton READ hasBackButton WRITE setHasBackButton)
    Q_PROPERTY(bool hasNextButton READ hasNextButton WRITE setHasNextButton)
    Q_PROPERTY(bool hasTextInterface READ hasTextInterface WRITE setHasTextInterface)
    Q_PROPERTY(QString identifier READ identifier)
    Q_PROPERTY(QString name READ name WRITE setName)
    Q_PROPERTY(QString musicID READ musicID WRITE setMusicID)
public:
    // The decoder's starting point: no identifier.
    QFNSceneParameters() = default;
    explicit QFNSceneParameters(const QString& identifier) : identifier_(identifier) {}
    static std::shared_ptr<QFNSceneParameters> parametersWithIdentifier(const QString& identifier) {
        return std::make_shared<QFNSceneParameters>(identifier);
    }

    bool hasBackButton() const { return hasBackButton_; }
    void setHasBackButton(bool value) { hasBackButton_ = value; }
    bool hasNextButton() const { return hasNextButton_; }
    void setHasNextButton(bool value) { hasNextButton_ = value; }
    bool hasTextInterface() const { return hasTextInterface_; }
    void setHasTextInterface(bool value) { hasTextInterface_ = value; }
    QString identifier() const { return identifier_; }
    QString name() const { return name_; }
    void setName(const QString& name) { name_ = name; }
    QString musicID() const { return musicID_; }
    void setMusicID(const QString& musicID) { musicID_ = musicID; }

    // The interface bit set of the scene's page: 2 back, 4 next, 8 reading text.
    uint64_t interfaceVisibility() const;

    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    bool initWithCoder(foundation::KeyedUnarchiver& coder) override;

private:
    bool hasBackButton_ = false;
    bool hasNextButton_ = false;
    bool hasTextInterface_ = false;
    QString identifier_;
    QString name_;
    QString musicID_;
};

FOUNDATION_DECLARE_OBJECT_TYPE(QFNSceneParameters)
using QFNSceneParametersRef = std::shared_ptr<QFNSceneParameters>;

class QFNStoryParameters : public foundation::Object {
    Q_OBJECT
    Q_PROPERTY(QStringList orderedSceneParameters READ orderedSceneParameters WRITE setOrderedSceneParameters)
    Q_PROPERTY(qint64 textInterfaceWidth READ textInterfaceWidth WRITE setTextInterfaceWidth)
    Q_PROPERTY(qint64 textInterfaceHeight READ textInterfaceHeight WRITE setTextInterfaceHeight)
    Q_PROPERTY(QString textInterfaceFontName READ textInterfaceFontName WRITE setTextInterfaceFontName)
    Q_PROPERTY(qint64 textInterfaceFontSize READ textInterfaceFontSize WRITE setTextInterfaceFontSize)
    Q_PROPERTY(QString textInterfaceBackgroundImageName READ textInterfaceBackgroundImageName WRITE
                   setTextInterfaceBackgroundImageName)
    Q_PROPERTY(QString backButtonImageName READ backButtonImageName WRITE setBackButtonImageName)
    Q_PROPERTY(QString nextButtonImageName READ nextButtonImageName WRITE setNextButtonImageName)
    Q_PROPERTY(QString loadingImageName READ loadingImageName WRITE setLoadingImageName)
public:
    using Color = std::optional<graphics::Color>;

    QFNStoryParameters() = default;

    // Bounds of what a story file may declare; reading keeps within them and says so.
    static constexpr qsizetype MaximumPages = 1000;
    static constexpr qint64 MaximumTextInterfaceFontSize = 512;

    // The story parameters file read with the archive reader; null (and *error set)
    // when it is missing, damaged or holds something else.
    static std::shared_ptr<QFNStoryParameters> parametersWithContentsOfFile(const QString& path,
                                                                            foundation::Error* error = nullptr);
    // Writes the file; false (and *error set) when that fails.
    bool writeToFile(const QString& path, foundation::Error* error = nullptr) const;

    // The scenes in story order; identifiers without an entry are skipped, an
    // identifier listed twice gives its scene twice.
    QList<QFNSceneParametersRef> sceneParameters() const;
    // Enters the scene under its identifier (replacing an earlier entry) and appends the identifier.
    void addSceneParameter(const QFNSceneParametersRef& scene);
    // Removes the entry and every occurrence of its identifier from the order.
    void removeSceneParameter(const QFNSceneParametersRef& scene);
    QFNSceneParametersRef sceneParametersForIdentifier(const QString& identifier) const;

    const QMap<QString, QFNSceneParametersRef>& sceneParametersForIdentifiers() const { return scenes_; }
    QStringList orderedSceneParameters() const { return order_; }
    void setOrderedSceneParameters(const QStringList& order) { order_ = order; }

    // The archived colour form: [red, green, blue, alpha], or no object.
    static QVariant transformComponentsOfColor(const Color& color);
    // Exactly four numbers give a colour (each read as a 32-bit float); anything else none.
    static Color colorFromComponents(const QVariant& components);

    qint64 textInterfaceWidth() const { return textInterfaceWidth_; }
    void setTextInterfaceWidth(qint64 v) { textInterfaceWidth_ = v; }
    qint64 textInterfaceHeight() const { return textInterfaceHeight_; }
    void setTextInterfaceHeight(qint64 v) { textInterfaceHeight_ = v; }
    QString textInterfaceFontName() const { return textInterfaceFontName_; }
    void setTextInterfaceFontName(const QString& v) { textInterfaceFontName_ = v; }
    qint64 textInterfaceFontSize() const { return textInterfaceFontSize_; }
    void setTextInterfaceFontSize(qint64 v) { textInterfaceFontSize_ = v; }
    Color textInterfaceFontColor() const { return textInterfaceFontColor_; }
    void setTextInterfaceFontColor(const Color& v) { textInterfaceFontColor_ = v; }
    Color textInterfaceHighlightFontColor() const { return textInterfaceHighlightFontColor_; }
    void setTextInterfaceHighlightFontColor(const Color& v) { textInterfaceHighlightFontColor_ = v; }
    QString textInterfaceBackgroundImageName() const { return textInterfaceBackgroundImageName_; }
    void setTextInterfaceBackgroundImageName(const QString& v) { textInterfaceBackgroundImageName_ = v; }
    QString backButtonImageName() const { return backButtonImageName_; }
    void setBackButtonImageName(const QString& v) { backButtonImageName_ = v; }
    QString nextButtonImageName() const { return nextButtonImageName_; }
    void setNextButtonImageName(const QString& v) { nextButtonImageName_ = v; }
    QString loadingImageName() const { return loadingImageName_; }
    void setLoadingImageName(const QString& v) { loadingImageName_ = v; }
    Color loadingBackgroundColor() const { return loadingBackgroundColor_; }
    void setLoadingBackgroundColor(const Color& v) { loadingBackgroundColor_ = v; }
    Color loadingTextColor() const { return loadingTextColor_; }
    void setLoadingTextColor(const Color& v) { loadingTextColor_ = v; }

    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    bool initWithCoder(foundation::KeyedUnarchiver& coder) override;

private:
    QMap<QString, QFNSceneParametersRef> scenes_;
    QStringList order_;
    qint64 textInterfaceWidth_ = 0;
    qint64 textInterfaceHeight_ = 0;
    QString textInterfaceFontName_;
    qint64 textInterfaceFontSize_ = 0;
    Color textInterfaceFontColor_;
    Color textInterfaceHighlightFontColor_;
    QString textInterfaceBackgroundImageName_;
    QString backButtonImageName_;
    QString nextButtonImageName_;
    QString loadingImageName_;
    Color loadingBackgroundColor_;
    Color loadingTextColor_;
};

FOUNDATION_DECLARE_OBJECT_TYPE(QFNStoryParameters)
using QFNStoryParametersRef = std::shared_ptr<QFNStoryParameters>;
