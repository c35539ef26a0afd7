// Writes the stand-in model and a drawn face for it, and prints the face's rectangle.
#include <cstdio>
#include <opencv2/imgcodecs.hpp>
#include <stdexcept>

#include "support/drawn_face.h"
#include "support/stand_in.h"

using namespace tesmark::support;

int main(int argc, char** argv) try {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s MODEL_FOLDER IMAGE_FILE\n", argv[0]);
        return 2;
    }
    writeStandInModel(argv[1]);

    // Tilted and off centre in its rectangle, and not among the training's faces.
    const cv::Rect face(90, 110, 220, 220);
    cv::RNG random(2);
    const cv::Mat1b image = drawFace(random, {400, 400}, variedFace(random), {{207, 224}, 2, 9});
    if (!cv::imwrite(argv[2], image)) throw std::runtime_error("cannot write the image");
    std::printf("%d %d %d %d\n", face.x, face.y, face.width, face.height);
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
}
