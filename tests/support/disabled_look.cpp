/*
 * Checks that a control drawn disabled differs from its enabled drawing in the expected way: same
 * size, not identical, every pixel grey, and its darkest pixel lighter than the enabled drawing's
 * darkest. The checks run in that order and the first failing one names the reason.
 */
#include "support/disabled_look.h"

#include <QImage>

#include <algorithm>

namespace {

int darkest(const QImage& image) {
    // Starts at 255, the lightest grey, which an image without pixels also returns.
    int result = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            result = std::min(result, qGray(image.pixel(x, y)));
    return result;
}

} // namespace

::testing::AssertionResult looksDisabled(const QImage& disabled, const QImage& enabled) {
    if (disabled.isNull() || disabled.size() != enabled.size())
        return ::testing::AssertionFailure() << "not drawn at the enabled size";
    if (disabled == enabled)
        return ::testing::AssertionFailure() << "drawn as when enabled";
    for (int y = 0; y < disabled.height(); ++y)
        for (int x = 0; x < disabled.width(); ++x) {
            const QRgb p = disabled.pixel(x, y);
            // Any pixel with unequal channels fails, naming its position and its three values.
            if (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p))
                return ::testing::AssertionFailure()
                       << "coloured at " << x << "," << y << ": " << qRed(p) << " " << qGreen(p)
                       << " " << qBlue(p);
        }
    // Example: an enabled darkest of 0 and a disabled darkest of 128 pass; equal values fail.
    if (darkest(disabled) <= darkest(enabled))
        return ::testing::AssertionFailure() << "as dark as when enabled: " << darkest(disabled);
    return ::testing::AssertionSuccess();
}
