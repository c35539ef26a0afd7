// The fixture of the plot tests.
#pragma once

#include <gtest/gtest.h>

#include "support/scratch.h"
#include "tools/plot.h"

namespace tesmark {

// Works in a scratch folder and restores the plot settings afterwards.
class Plotting : public testing::Test {
protected:
    Plotting() { std::filesystem::current_path(folder_.path()); }

    ~Plotting() override {
        plotSettings() = settingsBefore_;
        std::filesystem::current_path(folderBefore_);
    }

    // Makes a shell script the plot program, under a name that a shell would stumble over.
    void useScript(const std::string& script) const {
        plotSettings().program = folder_ / "my plot; touch pwned";
        support::writeFile(plotSettings().program, "#!/bin/sh\n" + script + "\n");
        std::filesystem::permissions(plotSettings().program, std::filesystem::perms::owner_all);
    }

private:
    const support::ScratchFolder folder_;
    const std::filesystem::path folderBefore_ = std::filesystem::current_path();
    const PlotSettings settingsBefore_ = plotSettings();
};

}  // namespace tesmark
