// The COLLADA reader's time on one file beside the import time the other importer reports for
// it (`assimp info` prints "import took approx. S seconds"), and the two command-line readers'
// whole runs, each the fastest of several.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "fastest_ms.h"
#include "util/objects3d/dae_loader.h"

namespace {

constexpr int RUNS = 15;
constexpr double GOAL_RATIO = 2.0;
constexpr const char* DEFAULT_FILE = "/usr/share/assimp/models/Collada/COLLADA_triangulate.dae";

// Runs the program with its output thrown away; false when it did not exit with 0.
bool run_quietly(const char* program, const char* const* args) {
    std::fflush(stdout);  // a child would write what is still buffered again
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        const int null_device = open("/dev/null", O_WRONLY);
        if (null_device >= 0) {
            dup2(null_device, STDOUT_FILENO);
            dup2(null_device, STDERR_FILENO);
        }
        execvp(program, const_cast<char* const*>(args));
        std::_Exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The fastest import time `assimp info` reports, in milliseconds; negative when it reports none.
double assimp_import_ms(const std::string& file) {
    double best = -1;
    for (int i = 0; i < RUNS; ++i) {
        const std::string command = "assimp info '" + file + "' 2>/dev/null";
        FILE* output = popen(command.c_str(), "r");
        if (output == nullptr) return -1;
        char line[512];
        while (std::fgets(line, sizeof line, output) != nullptr) {
            double seconds = 0;
            const char* at = std::strstr(line, "import took approx.");
            if (at != nullptr && std::sscanf(at, "import took approx. %lf", &seconds) == 1)
                best = best < 0 ? seconds * 1000 : std::min(best, seconds * 1000);
        }
        pclose(output);
    }
    return best;
}

void print_ratio(const char* what, double ours, double theirs) {
    std::printf("%-34s %9.2f ms  assimp %9.2f ms  ratio %5.2f  (goal <= %.1f: %s)\n", what, ours, theirs,
                ours / theirs, GOAL_RATIO, ours <= GOAL_RATIO * theirs ? "met" : "NOT met");
}

}  // namespace

int main(int argc, char** argv) {
    const std::string file = argc > 1 ? argv[1] : DEFAULT_FILE;
    std::printf("%s\n", file.c_str());

    size_t triangles = 0;
    const double ours = fastest_ms(RUNS, [&] {
        ColladaScene scene = parse_collada(file, std::make_unique<Node>());
        triangles = 0;
        for (const auto& object : scene.geom_objects) triangles += object->ivertices.size() / 3;
    });
    std::printf("reader: %zu triangles\n", triangles);
    const double theirs = assimp_import_ms(file);
    if (theirs < 0) {
        std::fprintf(stderr, "assimp info reported no import time (is assimp-utils installed?)\n");
        return 1;
    }
    print_ratio("read in process / reported import", ours, theirs);

    const char* inspect_args[] = {SCENE_INSPECT, file.c_str(), nullptr};
    const char* info_args[] = {"assimp", "info", file.c_str(), nullptr};
    bool ran = true;
    const double inspect = fastest_ms(RUNS, [&] { ran = run_quietly(SCENE_INSPECT, inspect_args) && ran; });
    const double info = fastest_ms(RUNS, [&] { ran = run_quietly("assimp", info_args) && ran; });
    if (!ran) {
        std::fprintf(stderr, "scene_inspect or assimp info failed on %s\n", file.c_str());
        return 1;
    }
    print_ratio("scene_inspect / assimp info process", inspect, info);
    return 0;
}
