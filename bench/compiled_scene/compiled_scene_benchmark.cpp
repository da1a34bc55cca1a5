// A scene read from its COLLADA document beside the same scene read from its compiled entries,
// after the container holding them has been read (as at start-up), each the fastest of several.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "util/data/data.h"
#include "util/objects3d/dae_loader.h"
#include "util/objects3d/internal_format.h"
#include "util/objects3d/objects3d.h"

namespace {

using Clock = std::chrono::steady_clock;

// Each timed load is repeated this many times and only the shortest is kept, so one slow pass does
// not count against either loader.
constexpr int RUNS = 15;
constexpr double GOAL_SPEEDUP = 10.0;
constexpr const char* DEFAULT_FILE = "/usr/share/assimp/models/Collada/COLLADA_triangulate.dae";

template <typename Work>
double fastest_ms(Work work) {
    // A huge start value means the first run always replaces it.
    double best = 1e30;
    for (int i = 0; i < RUNS; ++i) {
        const Clock::time_point start = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return best;
}

// Each three entries of ivertices are one triangle's corners, so 3000 indices give 1000 triangles.
size_t triangle_count(const Objects3D& scene) {
    size_t corners = 0;
    for (const auto& object : scene.geom_objects) corners += object->ivertices.size();
    return corners / 3;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string file = argc > 1 ? argv[1] : DEFAULT_FILE;
    std::printf("%s\n", file.c_str());

    size_t from_document = 0;
    // A new scene is built on every run, so each timing covers both parsing and placing;
    // from_document keeps the count from the last run.
    const double collada = fastest_ms([&] {
        Objects3D scene;
        ColladaScene loaded = parse_collada(file, std::make_unique<Node>());
        place_collada_scene(loaded, scene);
        from_document = triangle_count(scene);
    });

    // The container as a build run writes it, then read back as the show reads it.
    char container[] = "/tmp/tms-compiled-bench-XXXXXX";
    // mkstemp fills in the XXXXXX and creates the file; only its name is used after this, so the
    // descriptor is closed straight away.
    const int descriptor = mkstemp(container);
    if (descriptor < 0) {
        std::perror("mkstemp");
        return 1;
    }
    close(descriptor);
    {
        Objects3D scene;
        ColladaScene loaded = parse_collada(file, std::make_unique<Node>());
        place_collada_scene(loaded, scene);
        // The order here is write mode first, then the scene's entries under the document's path,
        // then the container.
        set_datafile_mode(DATAFILE_MODE_WRITE);
        write_scene(scene, file);
        write_datafile(container);
    }
    // The state left by the write is reset before read mode, and the container is read before its
    // file is removed, so the timed loop works only from what read_datafile kept.
    reset_datafile_for_tests();
    set_datafile_mode(DATAFILE_MODE_READ);
    read_datafile(container);
    std::remove(container);

    size_t from_container = 0;
    const double compiled = fastest_ms([&] {
        Objects3D scene;
        read_scene(scene, file);
        from_container = triangle_count(scene);
    });
    // If the two triangle counts differ, the timing is not reported and the program exits with
    // status 1.
    if (from_container != from_document) {
        std::fprintf(stderr, "compiled scene has %zu triangles, the document %zu\n", from_container,
                     from_document);
        return 1;
    }
    std::printf("%zu triangles\n", from_document);
    std::printf("COLLADA %9.3f ms  compiled %9.3f ms  speed-up %6.1fx  (goal >= %.0fx: %s)\n", collada,
                compiled, collada / compiled, GOAL_SPEEDUP,
                collada >= GOAL_SPEEDUP * compiled ? "met" : "NOT met");
    reset_datafile_for_tests();
    return 0;
}
