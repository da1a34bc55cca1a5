// Collecting in write mode and writing the container.
#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <regex>
#include <sstream>

#include "datafile_fixture.h"

namespace {

using ::testing::ElementsAre;

// Log lines without their time stamps, which must have the documented shape.
std::vector<std::string> log_texts(const std::string& output) {
    // A stamp is a date, a time and milliseconds after a colon, then one space before the text
    // that is captured.
    static const std::regex stamped(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}:\d{3} (.*)$)");
    std::vector<std::string> texts;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::smatch match;
        EXPECT_TRUE(std::regex_match(line, match, stamped)) << line;
        // A line that does not match fails the expectation above and adds an empty text, so the
        // list lengths still line up.
        texts.push_back(match[1]);
    }
    return texts;
}

struct RequestKind {
    const char* label;
    std::function<std::string(const std::string& name)> request;  // returns the bytes served
};

// Runs the duplicate test once for each way a file can be requested: load_file, open_file and
// add_data.
class DataFileDuplicateTest : public DataFileTest, public ::testing::WithParamInterface<RequestKind> {};

TEST_P(DataFileDuplicateTest, SecondRequestIsServedButStoredOnce) {
    const std::string name = "data/twice.bin";
    write_file(name, "first");
    set_datafile_mode(DATAFILE_MODE_WRITE);
    EXPECT_EQ(GetParam().request(name), "first");
    // The file changes between the requests, so it can be seen which content was stored and which
    // was served.
    write_file(name, "second");
    testing::internal::CaptureStdout();
    const std::string again = GetParam().request(name);
    EXPECT_THAT(log_texts(testing::internal::GetCapturedStdout()),
                ElementsAre("[DATA] Skipping duplicate entry for data/twice.bin"));

    ASSERT_EQ(datafile_entries().size(), 1u);
    const DataEntry& entry = datafile_entries()[0];
    // The stored entry keeps the first content, "first", even though the second request saw
    // "second".
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry.data.get()), size_t(entry.size)), "first");
    // Only the first request counts as progress; the skipped duplicate does not.
    EXPECT_EQ(progress_reports, 1);
    // The add_data variant returns the bytes it read itself and not bytes served by the datafile,
    // so its result says nothing here.
    if (std::string(GetParam().label) != "add_data") {
        EXPECT_EQ(again, "second");
    }
}

INSTANTIATE_TEST_SUITE_P(Requests, DataFileDuplicateTest,
                         ::testing::Values(RequestKind{"load_file",
                                                       [](const std::string& name) {
                                                           int size = 0;
                                                           return take(load_file(name, "rb", &size, false),
                                                                       size);
                                                       }},
                                           RequestKind{"open_file",
                                                       [](const std::string& name) {
                                                           FILE* file = open_file(name, "rb");
                                                           // A 64-byte buffer is more than the longest content
                                                           // written, and resize cuts it to the number of bytes
                                                           // fread actually read.
                                                           std::string bytes(64, '\0');
                                                           bytes.resize(std::fread(bytes.data(), 1,
                                                                                   bytes.size(), file));
                                                           std::fclose(file);
                                                           return bytes;
                                                       }},
                                           RequestKind{"add_data",
                                                       [](const std::string& name) {
                                                           const std::string bytes = read_file(name);
                                                           add_data(name, int(bytes.size()), bytes.data());
                                                           return bytes;
                                                       }}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(DataFileTest, WritingLogsEveryEntryAndTheSummary) {
    // Random bytes don't compress: the stream is longer than the body, so the loss and the rate
    // come out negative.
    std::mt19937 random(5);
    std::string noise(3000, '\0');
    for (char& c : noise) c = char(random());
    set_datafile_mode(DATAFILE_MODE_WRITE);
    add_data("data/noise.bin", int(noise.size()), noise.data());
    add_data("data/empty", 0, "");

    testing::internal::CaptureStdout();
    write_datafile("out.trv");
    const std::vector<std::string> texts = log_texts(testing::internal::GetCapturedStdout());

    // Each entry counts 15 bytes plus its name and data: 15 + 14 + 3000 = 3029 for noise.bin and
    // 15 + 10 + 0 = 25 for empty, 3054 in all.
    const long long original = (15 + 14 + 3000) + (15 + 10 + 0);
    // The file's first 21 bytes are not counted as compressed output.
    const long long compressed = static_cast<long long>(std::filesystem::file_size("out.trv")) - 21;
    ASSERT_GT(compressed, original);
    auto right_aligned = [](long long value) {
        std::ostringstream text;
        text << std::setw(9) << value;
        return text.str();
    };
    char rate[32];
    // The rate is 100 × (original − compressed) / original, worked out in float as the log does,
    // then printed nine wide with two decimals.
    std::snprintf(rate, sizeof rate, "%9.2f",
                  double(100.0f * float(original - compressed) / float(original)));
    char megabytes[32];
    // Megabytes are the compressed size divided by 1048576, shown with two decimals.
    std::snprintf(megabytes, sizeof megabytes, "%.2f", compressed / 1048576.0);
    EXPECT_THAT(texts,
                ElementsAre("Writing datafile out.trv", "..file: data/noise.bin, 3000 bytes",
                            "..file: data/empty, 0 bytes",
                            std::string("Done writing datafile \"out.trv\" of ") + megabytes + " MB!",
                            " ..original file size:  " + right_aligned(original) + " bytes",
                            " ..compressed file size:" + right_aligned(compressed) + " bytes",
                            " ..lost in compression: " + right_aligned(original - compressed) + " bytes",
                            std::string(" ..compression rate:    ") + rate + " %"));
    // The exact match above depends on the computed rate, so the minus sign is also checked on its
    // own to be sure the rate really comes out negative.
    EXPECT_THAT(texts[7], ::testing::MatchesRegex(R"( \.\.compression rate:     *-[0-9]+\.[0-9][0-9] %)"));
}

TEST_F(DataFileTest, WriteDatafileOutsideWriteModeWritesNothing) {
    // In mode none and in read mode, write_datafile returns without creating the file.
    for (int mode : {DATAFILE_MODE_NONE, DATAFILE_MODE_READ}) {
        set_datafile_mode(mode);
        write_datafile("out.trv");
        EXPECT_FALSE(std::filesystem::exists("out.trv"));
    }
}

TEST_F(DataFileTest, WritingNoEntriesIsFatal) {
    set_datafile_mode(DATAFILE_MODE_WRITE);
    // A write with no entries collected ends the process with a fatal report about a zero length.
    EXPECT_FATAL_REPORT(write_datafile("out.trv"), "Negative or zero file length: 0");
}

struct EmptyFileCase {
    const char* label;
    int mode;
    std::function<void()> request;
};

class DataFileEmptyLooseFileTest : public DataFileTest,
                                   public ::testing::WithParamInterface<EmptyFileCase> {};

TEST_P(DataFileEmptyLooseFileTest, IsFatal) {
    write_file("data/empty.txt", "");
    set_datafile_mode(GetParam().mode);
    // An empty loose file is fatal in mode none and in write mode, through both load_file and
    // open_file, whatever the text flag or size pointer.
    EXPECT_FATAL_REPORT(GetParam().request(), "Tried to read 0 bytes from data/empty.txt, got 0");
}

INSTANTIATE_TEST_SUITE_P(
    Requests, DataFileEmptyLooseFileTest,
    ::testing::Values(EmptyFileCase{"load_file_mode_none", DATAFILE_MODE_NONE,
                                    [] { load_file("data/empty.txt", "rb", nullptr, true); }},
                      EmptyFileCase{"load_file_write_mode", DATAFILE_MODE_WRITE,
                                    [] { load_file("data/empty.txt", "rt", nullptr, false); }},
                      EmptyFileCase{"open_file_write_mode", DATAFILE_MODE_WRITE,
                                    [] { open_file("data/empty.txt", "rb"); }}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
