// The inspector, run as its own process on containers written at test time.
#include <gmock/gmock.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "damaged_containers.h"
#include "temp_folder.h"
#include "util/data/container_image.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

class DatafileInspectTest : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return folder_.path(name); }

    void write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        folder_.write(name, bytes);
    }

    std::string read(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    Outcome inspect(const std::string& arguments) const {
        const std::string command =
            std::string(DATAFILE_INSPECT) + " " + arguments + " >" + path("stdout") + " 2>" + path("stderr");
        const int status = std::system(command.c_str());
        // A run that did not exit normally, for example one ended by a signal, gives -1, so a
        // crash can never pass as the exit status 1 expected for a damaged container.
        return Outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, read("stdout"), read("stderr")};
    }

    // "data/a.txt" (11 bytes), "data/empty" (0 bytes), "data/b.bin" (3 bytes).
    void write_sample(const std::string& name) const {
        std::vector<uint8_t> body;
        auto add = [&](const std::string& entry, const std::string& data) {
            // Each entry is added as a chunk of the uncompressed body, and the whole body is
            // compressed into one container image on the last line.
            append_chunk(body, entry, reinterpret_cast<const uint8_t*>(data.data()), uint32_t(data.size()));
        };
        add("data/a.txt", "hello world");
        add("data/empty", "");
        add("data/b.bin", std::string("\0\1\2", 3));
        write(name, compress_container_body(body));
    }

private:
    TempFolder folder_{"tms-inspect-test"};
};

TEST_F(DatafileInspectTest, ListsEntriesWithTheirSizes) {
    write_sample("data.trv");
    const Outcome run = inspect(path("data.trv"));
    EXPECT_EQ(run.status, 0) << run.err;
    // Sizes are right-aligned in ten columns before the name, and the total is 11 + 0 + 3 = 14
    // bytes.
    EXPECT_EQ(run.out,
              "        11  data/a.txt\n"
              "         0  data/empty\n"
              "         3  data/b.bin\n"
              "3 entries, 14 bytes\n");
}

TEST_F(DatafileInspectTest, ExtractsOneEntry) {
    write_sample("data.trv");
    EXPECT_EQ(inspect(path("data.trv") + " data/b.bin " + path("b.bin")).status, 0);
    EXPECT_EQ(read("b.bin"), std::string("\0\1\2", 3));
    EXPECT_EQ(inspect(path("data.trv") + " data/empty " + path("empty")).status, 0);
    EXPECT_TRUE(fs::exists(path("empty")));
    EXPECT_EQ(fs::file_size(path("empty")), 0u);

    const Outcome missing = inspect(path("data.trv") + " data/none " + path("none"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_THAT(missing.err, HasSubstr("no entry named data/none"));
    // An extraction that fails must not leave an output file behind.
    EXPECT_FALSE(fs::exists(path("none")));
}

TEST_F(DatafileInspectTest, ReportsDamagedContainersAndFailsWithoutCrashing) {
    for (const DamagedContainer& damaged : damaged_containers()) {
        write("damaged.trv", damaged.image);
        const Outcome run = inspect(path("damaged.trv"));
        EXPECT_EQ(run.status, 1) << damaged.label;
        // The label names which damaged image failed, because all of them are written to the same
        // file name.
        EXPECT_THAT(run.err, HasSubstr(damaged.message)) << damaged.label;
    }
    const Outcome missing = inspect(path("missing.trv"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_THAT(missing.err, HasSubstr("cannot read"));
    // Running with no arguments exits with 2, which keeps a usage error apart from the status 1
    // given for an unreadable container.
    EXPECT_EQ(inspect("").status, 2);
}

}  // namespace
