// tesmark_bench [BENCHMARK_OPTION...] [MODEL_FOLDER]
//
// Times the exports on a drawn face, with the given model or else with the stand-in. A full-size model has
// twenty times the stand-in's trees.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "support/drawn_face.h"
#include "support/host.h"
#include "support/scratch.h"
#include "support/stand_in.h"

namespace {

using namespace tesmark;
using namespace tesmark::support;

const cv::Rect face(220, 140, 200, 200);

void initialise(benchmark::State& state, const std::string& folder) {
    Host host(folder);
    for ([[maybe_unused]] const auto iteration : state) {
        QRAV3_LX_InitSharedMemoryEx(host.shared.data(), folder.c_str(), allPointsMask);
        QRAV3_LX_InitWorkMemory(host.shared.data(), host.work.data());
    }
}

void locateFace(benchmark::State& state, const void* shared, const cv::Mat1b& image) {
    Block work = makeWorkBlock(shared);
    for ([[maybe_unused]] const auto iteration : state) {
        benchmark::DoNotOptimize(locate(shared, work.data(), image, face));
    }
    state.SetItemsProcessed(state.iterations());
}

// A model that was trained on photographs accepts only some drawn faces, and a refusal would cut the call
// short.
cv::Mat1b drawAcceptedFace(const void* shared) {
    Block work = makeWorkBlock(shared);
    cv::RNG random(3);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const FaceLayout layout = variedFace(random);
        const Pose pose = randomPose(random, face, 0.5f);
        const cv::Mat1b image = drawFace(random, {640, 480}, layout, pose);
        if (locate(shared, work.data(), image, face).status == statusOk) return image;
    }
    throw std::runtime_error("this model accepts none of the drawn faces");
}

template <class... Arguments>
auto* add(const char* name, Arguments... arguments) {
    return benchmark::RegisterBenchmark(name, arguments...)->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

int main(int argc, char** argv) try {
    benchmark::Initialize(&argc, argv);
    if (argc > 2) {
        std::fprintf(stderr, "usage: %s [BENCHMARK_OPTION...] [MODEL_FOLDER]\n", argv[0]);
        return 2;
    }
    const ScratchFolder scratch;
    const std::string folder = argc == 2 ? argv[1] : scratch.path();
    if (argc == 1) writeStandInModel(folder);

    Block eyes = loadModels(folder, eyesMask), all = loadModels(folder, allPointsMask);
    const cv::Mat1b small = drawAcceptedFace(all.data());
    cv::Mat1b large(3000, 4000, uint8_t{0});
    small.copyTo(large(cv::Rect({}, small.size())));

    add("initialise", initialise, folder);
    add("eyes/640x480", locateFace, eyes.data(), small);
    add("all/640x480", locateFace, all.data(), small)->Threads(1)->Threads(8);
    add("all/4000x3000", locateFace, all.data(), large);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
}
