// layout_check <tree root> <layers.map>: prints every include that breaks the layer map, one
// "file:line: reason" per line, and exits 1 when there is one.

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "layout_rules.h"

// Options are checked first, then the argument count, then the map is read and parsed, and only
// then is the tree walked. The exit code tells a caller what happened: 0 for no violation or for
// help, 1 for at least one violation, 2 when the arguments or the map could not be used.
int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            std::cout << "Usage: layout_check TREE_ROOT LAYERS_MAP\n"
                         "  Prints every include under TREE_ROOT that breaks the layer map, one\n"
                         "  \"file:line: reason\" per line; exits 1 when there is one.\n"
                         "  --help     print this text\n";
            return 0;
        }
        // An argument that starts with a dash is taken as an option, so a folder named "-tree" has
        // to be passed as "./-tree".
        if (arg.starts_with("-")) {
            std::cerr << "layout_check: unknown option " << arg << " (see --help)\n";
            return 2;
        }
    }
    if (argc != 3) {
        std::cerr << "layout_check: a tree root and a layer map are needed (see --help)\n";
        return 2;
    }
    std::ifstream in(argv[2]);
    if (!in) {
        std::cerr << "layout_check: cannot read " << argv[2] << "\n";
        return 2;
    }
    std::stringstream text;
    // An empty file inserts nothing and leaves the text empty, so ParseLayerMap decides what that
    // means.
    text << in.rdbuf();
    std::string error;
    auto map = layout::ParseLayerMap(text.str(), error);
    if (!map) {
        std::cerr << "layout_check: " << error << "\n";
        return 2;
    }
    auto violations = layout::CheckTree(argv[1], *map);
    for (const auto& violation : violations) std::cout << layout::Describe(violation) << "\n";
    if (!violations.empty()) {
        std::cout << violations.size() << " include(s) break the layer map (docs/layers.md)\n";
        return 1;
    }
    return 0;
}
