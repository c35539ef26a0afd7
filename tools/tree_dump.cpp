#include "tools/tree_dump.h"

#include <algorithm>
#include <cstdio>

#include "common/files.h"

namespace tesmark {

void dumpTree(const char* fileName, const _sTree& tree) {
    const File file(std::fopen(fileName, "w"));
    if (!file) return;
    std::FILE* const out = file.get();

    std::fprintf(out, "#noOfNodes = %d\n", tree.noOfNodes);
    std::fprintf(out, "#noOfLeafs = %d\n", tree.noOfLeafs);
    std::fprintf(out, "#depth     = %d\n", tree.depth);
    std::fputs("\n#", out);
    for (const char* heading : {"id", "prev", "nexts[0]", "nexts[1]", "d", "terminate", "loss", "count",
                                "countAll", "countL", "countR", "depth"}) {
        std::fprintf(out, "%9s\t", heading);
    }
    std::fputs("\n", out);

    const auto printColumns = [out](std::initializer_list<int32_t> values) {
        for (const int32_t value : values) std::fprintf(out, "%9d\t", value);
    };
    // Loading a model does not check the counters of its trees.
    for (int32_t i = 0; i < std::min(tree.noOfNodes, maxTreeNodes); ++i) {
        const _sTreeNode& node = tree.nodes[i];
        printColumns({node.id, node.prev, node.nexts[0], node.nexts[1], node.d, node.terminate});
        std::fprintf(out, "%8.3f\t", node.loss);
        printColumns({node.count, node.countAll, node.countL, node.countR, node.depth});
        std::fputs("\n", out);
    }
}

}  // namespace tesmark
