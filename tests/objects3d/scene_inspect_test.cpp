// The scene inspector, run as its own process on documents written at test time.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

#include "collada_documents.h"
#include "temp_folder.h"

namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

class SceneInspectTest : public testing::Test {
protected:
    std::string read(const std::string& name) const {
        std::ifstream in(folder.path(name), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    Outcome inspect(const std::string& arguments) const {
        const std::string command = "env -u DISPLAY " + std::string(SCENE_INSPECT) + " " + arguments + " >" +
                                    folder.path("stdout") + " 2>" + folder.path("stderr");
        const int status = std::system(command.c_str());
        return Outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, read("stdout"), read("stderr")};
    }

    TempFolder folder{"tms-scene-inspect-test"};
};

TEST_F(SceneInspectTest, PrintsTheCountsTheBoundsAndTheNodeTree) {
    const std::string file = folder.write("sample.dae", collada_sample_document());
    const Outcome run = inspect("--tree " + file);
    EXPECT_EQ(run.status, 0) << run.err;
    // The box's two objects (one triangle, one quad as a fan) at (5, 6, 7) and the skin's
    // triangle posed at time 0: both joints stand at the origin, so each vertex moves by its
    // joints' inverse bind offsets, (-1, 0, 0) and (0, -2, 0): (0, 0, 0) to (-1, 0, 0), (2, 0, 0)
    // half on each to (1.5, -1, 0), and (0, 2, 0) to the origin.
    EXPECT_EQ(run.out,
              "cameras 1\n"
              "lights 2\n"
              "materials 3\n"
              "meshes 2\n"
              "objects 3\n"
              "nodes 8\n"
              "triangles 4\n"
              "bounds -1 -1 0 6 7 7\n"
              "Master node (objects 0)\n"
              "  camnode (objects 0)\n"
              "  lampnode (objects 0)\n"
              "    lampchild (objects 0)\n"
              "  boxnode (objects 2)\n"
              "  bone1 (objects 0)\n"
              "    bone2 (objects 0)\n"
              "  skinnode (objects 1)\n");
    EXPECT_EQ(inspect(file).out, run.out.substr(0, run.out.find("Master node")));
}

TEST_F(SceneInspectTest, ADocumentOutsideTheSubsetEndsInTheReadersReport) {
    const std::string file = folder.write(
        "strips.dae", collada_document("<library_geometries><geometry id=\"Strip\"><mesh><tristrips/>"
                                       "</mesh></geometry></library_geometries>"));
    const Outcome run = inspect(file);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("Error in file src\\util\\objects3d\\dae_loader_geometry.cpp:"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("\nFound neither triangles nor polygons in mesh strip\n"), std::string::npos)
        << run.err;
}

TEST_F(SceneInspectTest, WithoutAFileItSaysHowToCallIt) {
    for (const char* arguments : {"", "--tree", "a.dae b.dae"}) {
        const Outcome run = inspect(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_EQ(run.err, "Usage: scene_inspect [--tree] FILE.dae\n") << arguments;
    }
}

}  // namespace
