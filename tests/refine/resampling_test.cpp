// The two resampling kernels against pixel-by-pixel formulas, and the point mappings.
#include <gmock/gmock.h>

#include <opencv2/core.hpp>
#include <optional>

#include "refine/resize.h"
#include "refine/rotated_crop.h"
#include "support/small_models.h"

namespace tesmark {
namespace {

using support::uniformNoise;
using testing::FieldsAre;

constexpr uint8_t unwritten = 7;

// What a kernel must leave behind when only a random part of its whole result is wanted.
std::pair<Rect, cv::Mat1b> randomPart(cv::RNG& random, const cv::Mat1b& whole) {
    const cv::Rect part(random.uniform(0, whole.cols), random.uniform(0, whole.rows), random.uniform(1, 60),
                        random.uniform(1, 60));
    const cv::Rect inside = part & cv::Rect({}, whole.size());
    cv::Mat1b expected(whole.size(), unwritten);
    whole(inside).copyTo(expected(inside));
    return {{part.x, part.y, part.br().x - 1, part.br().y - 1}, expected};
}

// The source of one destination column or row, if it has one.
std::optional<_sResizeCoef> slowCoef(int i, int srcSize, int regionSize, int scaledSize) {
    const auto position = [&](int at) {
        return static_cast<float>(
            (at + 0.5) * (static_cast<float>(regionSize) / static_cast<float>(scaledSize)) - 0.5);
    };
    const double p = std::max(position(i), 0.0f);
    if (position(i + 1) < 0 || p >= srcSize - 1) return std::nullopt;
    return _sResizeCoef{cvFloor(p), cvRound((p - std::floor(p)) * 1024)};
}

cv::Mat1b slowResize(const cv::Mat1b& src, int region, cv::Size window, int scaled) {
    cv::Mat1b dst(scaled, scaled, unwritten);
    for (int dy = 0; dy < window.height; ++dy) {
        for (int dx = 0; dx < window.width; ++dx) {
            const auto x = slowCoef(dx, src.cols, region, scaled), y = slowCoef(dy, src.rows, region, scaled);
            if (!x || !y) continue;
            const auto across = [&](int row) {
                return (1024 - x->weight) * src(row, x->index) + x->weight * src(row, x->index + 1);
            };
            dst(dy, dx) = static_cast<uint8_t>(
                ((1024 - y->weight) * across(y->index) + y->weight * across(y->index + 1) + (1 << 19)) >> 20);
        }
    }
    return dst;
}

TEST(Resize, EqualsThePixelFormulaAtEveryScaleAndClipping) {
    const struct {
        cv::Size src;
        int region;
        cv::Size window;
        int scaled;
    } cases[] = {
        {{214, 214}, 214, {107, 107}, 107}, {{313, 313}, 313, {96, 96}, 96},    {{89, 89}, 89, {89, 89}, 89},
        {{50, 50}, 50, {107, 107}, 107},    {{12, 12}, 12, {97, 97}, 97},       {{70, 31}, 100, {80, 40}, 89},
        {{1, 40}, 40, {3, 89}, 89},         {{300, 300}, 300, {400, 400}, 400},  // its tables are on the heap
    };
    cv::RNG random(5);
    for (const auto& c : cases) {
        const cv::Mat1b src = uniformNoise(random, c.src);
        const auto resize = [&](const Rect& wanted) {
            cv::Mat1b dst(c.scaled, c.scaled, unwritten);
            resizeRegionBilinear(src.data, src.cols, src.cols, src.rows, c.region, c.region, dst.data,
                                 c.window.width, c.window.height, c.scaled, c.scaled, wanted);
            return dst;
        };
        const cv::Mat1b whole = slowResize(src, c.region, c.window, c.scaled);
        EXPECT_EQ(cv::norm(resize(everywhere), whole), 0) << c.src << " to " << c.scaled;
        for (int round = 0; round < 100; ++round) {
            const auto [wanted, expected] = randomPart(random, whole);
            ASSERT_EQ(cv::norm(resize(wanted), expected), 0) << c.src << " to " << c.scaled;
        }
    }
}

cv::Mat1b slowSample(const cv::Mat1b& src, cv::Size size, const float (&m)[6]) {
    const auto at = [&](int y, int x) -> double {
        return src(std::clamp(y, 0, src.rows - 1), std::clamp(x, 0, src.cols - 1));
    };
    const double cx = (size.width - 1) * 0.5, cy = (size.height - 1) * 0.5;
    cv::Mat1b dst(size);
    for (int y = 0; y < size.height; ++y) {
        double xs = y * double{m[1]} + ((m[2] - m[0] * cx) - m[1] * cy);
        double ys = y * double{m[4]} + ((m[5] - m[3] * cx) - m[4] * cy);
        for (int x = 0; x < size.width; ++x, xs += m[0], ys += m[3]) {
            const int ix = cvFloor(xs), iy = cvFloor(ys);
            const auto across = [&](int row) {
                return ix < 0 || ix >= src.cols - 1
                           ? at(row, ix)
                           : at(row, ix) * (1 - (xs - ix)) + at(row, ix + 1) * (xs - ix);
            };
            dst(y, x) = static_cast<uint8_t>(cvRound((across(iy + 1) - across(iy)) * (ys - iy) + across(iy)));
        }
    }
    return dst;
}

TEST(RotatedCrop, EqualsThePixelFormulaInsideAndBeyondTheSource) {
    cv::RNG random(6);
    for (int round = 0; round < 300; ++round) {
        const int most = round % 10 ? 150 : 5;
        const cv::Mat1b src = uniformNoise(random, {random.uniform(1, most), random.uniform(1, most)});
        // Steps in quarters put many samples on exact ties.
        const auto step = [&] {
            return round % 2 ? random.uniform(-1.5f, 1.5f) : static_cast<float>(random.uniform(-4, 5)) / 4;
        };
        const float m[6] = {step(), step(), static_cast<float>(src.cols - 1) / 2,
                            step(), step(), static_cast<float>(src.rows - 1) / 2};

        cv::Mat1b dst(random.uniform(1, 140), random.uniform(1, 140), unwritten);
        sampleQuadrangle8u(src.data, src.cols, src.cols, src.rows, dst.data, dst.cols, dst.cols, dst.rows, m);
        ASSERT_EQ(cv::norm(dst, slowSample(src, dst.size(), m)), 0) << "round " << round;

        const auto [wanted, expected] = randomPart(random, dst);
        dst = unwritten;
        sampleQuadrangle8u(src.data, src.cols, src.cols, src.rows, dst.data, dst.cols, dst.cols, dst.rows, m,
                           wanted);
        ASSERT_EQ(cv::norm(dst, expected), 0) << "round " << round;
    }
}

TEST(RotatedCrop, LevelsALineThatRunsAtTheAngle) {
    cv::RNG random(7);
    const cv::Mat1b src = uniformNoise(random, {31, 31});
    cv::Mat1b dst(31, 31), expected;
    cropRotated(src.data, 31, 31, 31, 31, 0, dst.data, 31, 31, 31);
    EXPECT_EQ(cv::norm(dst, src), 0);

    cropRotated(src.data, 31, 31, 31, 31, static_cast<float>(CV_PI / 2), dst.data, 31, 31, 31);
    cv::rotate(src, expected, cv::ROTATE_90_COUNTERCLOCKWISE);
    EXPECT_EQ(cv::norm(dst, expected), 0);
}

TEST(PointMappings, MoveCentreOntoCentreAndLeaveAbsentPointsAlone) {
    const auto quarterTurn = static_cast<float>(CV_PI / 2);
    EXPECT_THAT(rotateScalePoint({15, 5}, quarterTurn, 101, 201, 41, 21, 11, 21), FieldsAre(50, 110));
    EXPECT_THAT(rotateScalePoint({0, 7.3}, quarterTurn, 101, 201, 41, 21, 11, 21), FieldsAre(0, 7.3));
    EXPECT_THAT(magnifyPoint({5, -5.4}, 2), FieldsAre(3, -2));
    EXPECT_THAT(magnifyPoint({-0.0, 7.3}, 2), FieldsAre(0, 7.3));
}

}  // namespace
}  // namespace tesmark
