#include "support/drawn_face.h"

#include <initializer_list>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "refine/catalogue.h"

namespace tesmark::support {
namespace {

using Outline = std::vector<cv::Point2f>;

const cv::Point2f headCentre(0, -8), headRadii(47, 62);

Outline ellipse(cv::Point2f centre, cv::Point2f radii) {
    Outline outline;
    for (int degrees = 0; degrees < 360; degrees += 8) {
        const cv::Point2f unit = turned({1, 0}, degrees);
        outline.push_back(centre + cv::Point2f(unit.x * radii.x, unit.y * radii.y));
    }
    return outline;
}

// Between two parabolas from `left` to `right`, one through `top` and one through `bottom`.
Outline lens(cv::Point2f left, cv::Point2f top, cv::Point2f right, cv::Point2f bottom) {
    Outline outline;
    const auto addArc = [&](cv::Point2f from, cv::Point2f through, cv::Point2f to) {
        for (float t = 0; t < 1; t += 0.125f) {
            outline.push_back(from + t * (to - from) + 4 * t * (1 - t) * (through - (from + to) / 2));
        }
    };
    addArc(left, top, right);
    addArc(right, bottom, left);
    return outline;
}

// Paints in the layout's coordinates, to a sixteenth of a pixel.
class Canvas {
public:
    Canvas(cv::Mat1b& image, const Pose& pose) : image_(image), pose_(pose) {}

    void fill(const Outline& outline, double shade) {
        constexpr int fractionBits = 4;
        std::vector<cv::Point> corners;
        for (const cv::Point2f& p : outline) corners.emplace_back(pose_.map(p) * (1 << fractionBits));
        cv::fillPoly(image_, corners, shade, cv::LINE_AA, fractionBits);
    }

private:
    cv::Mat1b& image_;
    Pose pose_;
};

}  // namespace

FaceLayout Pose::map(FaceLayout face) const {
    for (cv::Point2f& p : face) p = map(p);
    return face;
}

FaceLayout variedFace(cv::RNG& random) {
    FaceLayout face = averageFace();
    const auto vary = [&](std::initializer_list<int> landmarks) {
        const float widening = random.uniform(0.9f, 1.1f), drop = random.uniform(-2.5f, 2.5f);
        for (const int l : landmarks) face[l] = {face[l].x * widening, face[l].y + drop};
    };
    vary({0, 1, 2, 3});
    vary({4, 5, 6, 7, 8, 9, 10, 11, 23, 24, 25, 26});
    vary({12, 13, 14, 15, 16});
    vary({17, 18, 19, 20, 21, 22});
    return face;
}

Pose randomPose(cv::RNG& random, cv::Rect square, float spread) {
    const auto upTo = [&](float most) { return spread * random.uniform(-most, most); };
    const auto side = static_cast<float>(square.width);
    const cv::Point2f centre{side * (0.5f + upTo(0.07f)), side * (0.5f + upTo(0.07f))};
    return {cv::Point2f(square.tl()) + centre, side / faceSquareSide * (1 + upTo(0.1f)), upTo(20)};
}

cv::Mat1b drawFace(cv::RNG& random, cv::Size size, const FaceLayout& face, const Pose& pose) {
    cv::Mat1b image(size, static_cast<uint8_t>(random.uniform(80, 130)));
    const double skin = random.uniform(165, 205), dark = random.uniform(25, 55);
    Canvas canvas(image, pose);
    const auto down = [](float pixels) { return cv::Point2f(0, pixels); };

    canvas.fill(ellipse(headCentre - down(14), {52, 58}), dark);
    canvas.fill(ellipse(headCentre, headRadii), skin);
    for (const auto& [outer, apex] : {std::pair{0, 1}, {3, 2}}) {
        const cv::Point2f inner(2 * face[apex].x - face[outer].x, face[outer].y - 2);
        canvas.fill(lens(face[outer], face[apex] - down(1.5f), inner, face[apex] + down(1.5f)), dark);
    }
    for (const auto& [centre, upperLid] : {std::pair{5, 23}, {8, 25}}) {
        const cv::Point2f left = face[centre - 1], right = face[centre + 1];
        canvas.fill(lens(left, face[upperLid] - down(1.5f), right, face[upperLid + 1] + down(0.5f)), dark);
        canvas.fill(lens(left, face[upperLid], right, face[upperLid + 1]), 240);
        canvas.fill(ellipse(face[centre], {3.3f, 3.3f}), dark);
    }
    canvas.fill({face[10], face[11], face[16], face[15], face[13], face[12]}, skin - 25);
    canvas.fill(ellipse(face[14], {3.5f, 3.5f}), skin + 20);
    for (const int nostril : {13, 15}) {
        canvas.fill(ellipse(face[nostril] - down(1.5f), {2.2f, 1.2f}), dark + 30);
    }
    canvas.fill(lens(face[17], face[19], face[18], face[22]), skin - 65);
    canvas.fill(lens(face[17], face[20], face[18], face[21]), dark);

    cv::Mat1s noise(size);
    random.fill(noise, cv::RNG::UNIFORM, -4, 5);
    cv::GaussianBlur(image, image, {0, 0}, 0.6 * pose.scale);
    cv::add(image, noise, image, cv::noArray(), CV_8U);
    return image;
}

cv::Point2f pointOf(const FaceLayout& face, int32_t point) {
    constexpr int landmarkOf[pointCount] = {5, 8, 14, 17, 18, 20, 4, 6, 7, 9, 1, 2, -1, 19, 22};
    if (point == chin) return headCentre + cv::Point2f(0, headRadii.y);
    if (point == mouthCenter) return (face[20] + face[21]) / 2;
    return face[landmarkOf[point]];
}

}  // namespace tesmark::support
