// The conversions between number types. Arithmetic is done in double; each rounding goes through one
// of these, so that it can be seen and so that no value from a host or a file makes it undefined.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace tesmark {

static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<double>::is_iec559);

constexpr float toFloat(double value) {
    return static_cast<float>(value);
}

// Truncates toward zero. Values beyond int32 saturate and NaN gives 0.
inline int32_t truncateToInt(double value) {
    using Limits = std::numeric_limits<int32_t>;
    if (__builtin_expect(std::fabs(value) <= Limits::max(), true)) return static_cast<int32_t>(value);
    if (std::isnan(value)) return 0;
    return value > 0 ? Limits::max() : Limits::min();
}

// Rounds by adding a half and truncating, so 2.5 gives 3, -0.7 gives 0 and -1.7 gives -1.
inline int32_t roundHalfUp(double value) {
    return truncateToInt(value + 0.5);
}

// Limits a value to 0..high. Unlike std::clamp it gives 0 for NaN, so the result can be converted.
template <class Real>
constexpr Real clampFromZero(Real value, Real high) {
    const Real notNegative = value > 0 ? value : 0;
    return notNegative < high ? notNegative : high;
}

}  // namespace tesmark
