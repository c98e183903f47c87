#include <platform/foundation/bundle.h>
#include <platform/foundation/dispatch.h>
#include <platform/graphics/image.h>
#include <library/runtime/QFNTexture.h>

#include <cmath>
#include <mutex>

namespace {

std::mutex dispatcherMutex;
QFNTexture::Dispatcher& dispatcherSlot() {
    static QFNTexture::Dispatcher dispatcher;
    return dispatcher;
}

void dispatchMaskWork(std::function<void()> work) {
    QFNTexture::Dispatcher dispatcher;
    {
        std::lock_guard lock(dispatcherMutex);
        dispatcher = dispatcherSlot();
    }
    if (dispatcher)
        dispatcher(std::move(work));
    else
        foundation::DispatchQueue::global(foundation::DispatchQueue::Priority::High).async(std::move(work));
}

uint64_t cellsFor(int pixels, qint64 stepSize, double imageScale) {
    const double k = double(stepSize) * imageScale;
    if (pixels <= 0 || !(k > 0) || !std::isfinite(k)) return 0;
    return uint64_t(std::ceil(double(pixels) / k));
}

} // namespace

// ---------------------------------------------------------------------------
// Mask computation

QByteArray QFNImageExtensions::alphaComponentArray(const QImage& image, double threshold, qint64 stepSize,
                                                   double imageScale) {
    if (image.isNull() || image.width() == 0 || image.height() == 0) return {};
    const double k = double(stepSize) * imageScale;
    if (!(k > 0) || !std::isfinite(k)) return {};
    const qint64 step = std::max<qint64>(1, qint64(std::nearbyint(k)));
    const uint64_t rows = cellsFor(image.height(), stepSize, imageScale);
    const uint64_t columns = cellsFor(image.width(), stepSize, imageScale);
    // A sample lands in cell (y / step, x / step); with a step rounded below k more
    // samples than cells could exist, so the grid is large enough for both.
    const uint64_t sampleRows = uint64_t((image.height() + step - 1) / step);
    const uint64_t sampleColumns = uint64_t((image.width() + step - 1) / step);
    if (rows * columns > uint64_t(1) << 31) return {};

    // Every layout is read as 8-bit RGBA so byte 3 of a pixel is always its alpha.
    const QImage rgba = image.format() == graphics::Image::PixelFormat || image.format() == QImage::Format_RGBA8888
                            ? image
                            : image.convertToFormat(graphics::Image::PixelFormat);
    const double scaledCutoff = threshold * 255.0;
    const int cutoff = scaledCutoff <= 0 ? 0 : scaledCutoff >= 255 ? 255 : int(scaledCutoff);

    QByteArray mask(qsizetype(rows * columns), '\0');
    char* out = mask.data();
    const uchar* bits = rgba.constBits();
    const qsizetype bytesPerRow = rgba.bytesPerLine();
    const uint64_t usedRows = std::min(rows, sampleRows);
    const uint64_t usedColumns = std::min(columns, sampleColumns);
    for (uint64_t r = 0; r < usedRows; ++r) {
        const uchar* alpha = bits + qsizetype(r) * step * bytesPerRow + graphics::Image::AlphaOffset;
        char* cell = out + r * columns;
        for (uint64_t c = 0; c < usedColumns; ++c) cell[c] = alpha[qsizetype(c) * step * 4] > cutoff ? 1 : 0;
    }
    return mask;
}

uint64_t QFNImageExtensions::componentWidthForStepSize(const QImage& image, qint64 stepSize, double imageScale) {
    return cellsFor(image.width(), stepSize, imageScale);
}

uint64_t QFNImageExtensions::componentHeightForStepSize(const QImage& image, qint64 stepSize, double imageScale) {
    return cellsFor(image.height(), stepSize, imageScale);
}

// ---------------------------------------------------------------------------
// Texture

struct QFNTexture::MaskState {
    struct Mask {
        QByteArray data;
        uint64_t rows = 0;
        uint64_t columns = 0;
    };
    mutable std::mutex mutex;
    std::shared_ptr<const Mask> mask; // published whole
    bool pending = false;
    uint64_t generation = 0;
    uint64_t rows = 0, columns = 0; // kept after a drop, as the grid last computed
};

QFNTexture::QFNTexture(const QImage& image) : scene::Texture(image), mask_(std::make_shared<MaskState>()) {}

QFNTexture::QFNTexture(const scene::Texture& source, const QRectF& rect)
    : scene::Texture(source, rect), mask_(std::make_shared<MaskState>()) {}

QFNTexture::~QFNTexture() = default;

QFNTextureRef QFNTexture::textureWithImage(const QImage& image) { return std::make_shared<QFNTexture>(image); }

QFNTextureRef QFNTexture::textureWithImageNamed(const QString& name) {
    const foundation::BundleRef bundle = foundation::Bundle::mainBundle();
    return bundle ? textureWithImageNamed(name, *bundle) : nullptr;
}

QFNTextureRef QFNTexture::textureWithImageNamed(const QString& name, const foundation::Bundle& bundle) {
    if (!foundation::Bundle::isPlainName(name)) return nullptr;
    QString path;
    for (const QString& candidate : {name + QStringLiteral("@2x"), name, name + QStringLiteral("@3x")}) {
        path = bundle.pathForResource(candidate, QStringLiteral("png"));
        if (!path.isEmpty()) break;
    }
    if (path.isEmpty()) path = bundle.pathForResource(name, QString());
    if (path.isEmpty()) return nullptr;
    const graphics::Image image = graphics::Image::load(path);
    if (image.isNull()) return nullptr;
    QImage picture = image.qimage();
    picture.setDevicePixelRatio(image.scale());
    return textureWithImage(picture);
}

QFNTextureRef QFNTexture::textureWithRect(const QRectF& rect, const scene::Texture& source) {
    return std::make_shared<QFNTexture>(source, rect);
}

QImage QFNTexture::resizeImage(const QImage& image, const QSizeF& scale) {
    if (image.isNull()) return {};
    const double sx = std::abs(scale.width()), sy = std::abs(scale.height());
    const double w = std::isfinite(sx) ? std::floor(image.width() * sx) : 1;
    const double h = std::isfinite(sy) ? std::floor(image.height() * sy) : 1;
    const double width = std::max(w, 1.0), height = std::max(h, 1.0);
    // Beyond 64 M pixels (256 MB) a picture is refused rather than exhausting memory.
    if (width * height > double(1 << 26)) return {};
    return image.convertToFormat(graphics::Image::PixelFormat)
        .scaled(int(width), int(height), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QFNTextureRef QFNTexture::resizeTexture(const QFNTextureRef& texture, const QSizeF& scale) {
    if (!texture) return nullptr;
    if ((scale.width() == 1 && scale.height() == 1) || texture->size().isEmpty()) return texture;
    QImage resized = resizeImage(texture->image(), scale);
    if (resized.isNull()) return texture;
    // Keeps the source's pixel ratio, so the drawn size scales by exactly the factor
    // (an image loaded at 1 but marked at the screen's 2 would draw at half size).
    resized.setDevicePixelRatio(texture->image().devicePixelRatio());
    return textureWithImage(resized);
}

void QFNTexture::setUsesAlphaTesting(bool on) {
    MaskState& s = *mask_;
    std::unique_lock lock(s.mutex);
    if (!on) {
        // Any computation still running finds the generation moved on and drops its result.
        ++s.generation;
        s.mask.reset();
        s.pending = false;
        return;
    }
    if (s.mask || s.pending) return;
    s.pending = true;
    const uint64_t generation = ++s.generation;
    s.rows = 0;
    s.columns = 0;
    lock.unlock();

    // The pixels are shared with the texture (no copy); the task keeps them and the
    // mask state alive for its run.
    // The mask covers the whole source picture, so a cut (a sprite tile) answers for
    // whichever tile its material shows.
    QImage picture = data()->image();
    picture.setDevicePixelRatio(1);
    std::shared_ptr<MaskState> state = mask_;
    dispatchMaskWork([state, picture, generation] {
        auto mask = std::make_shared<MaskState::Mask>();
        mask->data = QFNImageExtensions::alphaComponentArray(picture, 0.1, 4);
        mask->rows = QFNImageExtensions::componentHeightForStepSize(picture, 4);
        mask->columns = QFNImageExtensions::componentWidthForStepSize(picture, 4);
        std::lock_guard guard(state->mutex);
        if (state->generation != generation || !state->pending) return;
        state->pending = false;
        state->rows = mask->rows;
        state->columns = mask->columns;
        // A picture without pixels gives no mask: hits keep using the unit square.
        if (!mask->data.isEmpty()) state->mask = std::move(mask);
    });
}

bool QFNTexture::doesUseAlphaTesting() const {
    std::lock_guard lock(mask_->mutex);
    return bool(mask_->mask);
}

bool QFNTexture::isAlphaDataPending() const {
    std::lock_guard lock(mask_->mutex);
    return mask_->pending;
}

bool QFNTexture::pixelIsShownAtRef(const QPointF& ref) const { return pixelIsShownAtRef(ref, QPointF(0, 0)); }

bool QFNTexture::pixelIsShownAtRef(const QPointF& ref, const QPointF& tileShift) const {
    std::shared_ptr<const MaskState::Mask> mask;
    {
        std::lock_guard lock(mask_->mutex);
        mask = mask_->mask;
    }
    const double x = ref.x(), y = ref.y();
    if (!mask) return x >= 0 && x <= 1 && y >= 0 && y <= 1;
    if (!(x >= 0 && x < 1 && y >= 0 && y < 1) || mask->data.isEmpty()) return false;
    // From the shown rectangle (unit coordinates, y up) to the source grid (y down).
    const QRectF r = textureRect();
    const double u = r.x() + (x + tileShift.x()) * r.width();
    const double v = (1 - r.y() - r.height()) + (y - tileShift.y()) * r.height();
    const double rowValue = std::floor(v * double(mask->rows));
    const double columnValue = std::floor(u * double(mask->columns));
    // NaN and out-of-range points miss; comparisons in doubles keep huge values from wrapping.
    if (!(rowValue >= 0) || !(columnValue >= 0)) return false;
    if (rowValue >= double(mask->rows) || columnValue >= double(mask->columns)) return false;
    const uint64_t index = uint64_t(rowValue) * mask->columns + uint64_t(columnValue);
    return index < uint64_t(mask->data.size()) && mask->data.at(qsizetype(index)) != 0;
}

QByteArray QFNTexture::alphaData() const {
    std::lock_guard lock(mask_->mutex);
    return mask_->mask ? mask_->mask->data : QByteArray();
}

uint64_t QFNTexture::alphaDataRows() const {
    std::lock_guard lock(mask_->mutex);
    return mask_->rows;
}

uint64_t QFNTexture::alphaDataColumns() const {
    std::lock_guard lock(mask_->mutex);
    return mask_->columns;
}

uint64_t QFNTexture::alphaGeneration() const {
    std::lock_guard lock(mask_->mutex);
    return mask_->generation;
}

void QFNTexture::setAlphaMaskDispatcherForTesting(Dispatcher dispatcher) {
    std::lock_guard lock(dispatcherMutex);
    dispatcherSlot() = std::move(dispatcher);
}
