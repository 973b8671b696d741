#pragma once

#include <optional>

// The preview window's rules, apart from its widgets.
namespace preview {

constexpr int kSliderMax = 100;
constexpr double kMinZoom = 2;    // per cent
constexpr double kMaxZoom = 2000; // per cent

// Where the zoom slider stands when a window opens (one third of its range).
constexpr int openingSliderPosition() {
    return kSliderMax / 3;
}

constexpr bool validZoom(double percent) {
    return percent >= kMinZoom && percent <= kMaxZoom;
}

// The zoom a slider position asks for (2 × position per cent); none when that zoom is not allowed.
constexpr std::optional<double> zoomForSlider(int position) {
    const double z = 2.0 * position;
    if (!validZoom(z)) return std::nullopt;
    return z;
}

enum class PageButton { First, Prior, Next, Last };

// The page a button leads to, or none when the page stays as it is.
constexpr std::optional<int> pageFor(PageButton b, int current, int pageCount) {
    int target = current;
    switch (b) {
    case PageButton::First:
        target = 1;
        break;
    case PageButton::Prior:
        target = current - 1 < 1 ? 1 : current - 1;
        break;
    case PageButton::Next:
        target = current + 1;
        break;
    case PageButton::Last:
        target = pageCount;
        break;
    }
    if (target < 1 || target > pageCount || target == current) return std::nullopt;
    return target;
}

} // namespace preview
