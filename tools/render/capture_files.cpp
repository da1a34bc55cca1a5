/*
 * Picks the writer behind the Demo's capture file, an MP4 writer for H264 and an AVI writer
 * otherwise. It also keeps state the rest of the runner reads: a flag set whenever a writer
 * reports a failure, the interrupt count at which finishing began, and the AVI writer that names
 * the last split file. written_files can only name a split after the AVI opener has run.
 */
#include "capture_files.h"

#include <atomic>
#include <climits>
#include <filesystem>
#include <memory>

#include "failure_line.h"
#include "platform/interrupt.h"
#include "util/avi/mp4_writer.h"

namespace {

std::atomic<bool> failed{false};
// Ctrl+C or kill after this many ends the finish under way; none ends it before it began.
std::atomic<int> interrupts_before_finish{INT_MAX};
// The AVI writer of the capture, for the names of its files; owned by the Demo.
AviWriter* avi_writer = nullptr;

void report_failure(const std::string& path, const std::string& reason) {
    print_failure(path, reason);
    failed = true;
}

std::string file_name_of(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

CaptureFileOpener capture_file_opener_for(const CaptureOutput& output, AviWriter::Compressor compressor,
                                          int crf) {
    if (output.codec == RenderOptions::Codec::H264) {
        return
            [output, crf](int width, int height, int frames_per_second, const platform::WaveFormat& sound) {
                auto writer = std::make_unique<Mp4Writer>(report_failure);
                // The threshold stays INT_MAX, which no count exceeds, until capture_finish_begins
                // stores the current count. Any interrupt after that makes the writer give up.
                writer->set_give_up([] { return platform::interrupt_count() > interrupts_before_finish; });
                CaptureFile file;
                // When the open fails, the empty CaptureFile goes back.
                if (writer->open(output.first_file, width, height, frames_per_second, crf, sound))
                    file = CaptureFile{std::move(writer), file_name_of(output.first_file), "MP4"};
                return file;
            };
    }
    return [output, compressor](int width, int height, int frames_per_second,
                                const platform::WaveFormat& sound) {
        auto writer = std::make_unique<AviWriter>();
        writer->set_failure_reporter(report_failure);
        writer->set_first_file_unnumbered(output.first_file_unnumbered);
        CaptureFile file;
        if (!writer->open(output.writer_name, float(frames_per_second), compressor.handler,
                          compressor.quality))
            return file;
        writer->set_video_size(width, height);
        writer->set_audio_format(sound);
        // The pointer is taken before the move below hands the writer to the CaptureFile.
        avi_writer = writer.get();
        file = CaptureFile{std::move(writer), file_name_of(output.writer_name), "AVI"};
        return file;
    };
}

bool capture_file_failed() { return failed; }

void capture_finish_begins() {
    int unset = INT_MAX;
    // Only INT_MAX is replaced, so later calls keep the first count. If the count was 1 at the
    // first call, the next interrupt makes it 2 and gives the file up.
    interrupts_before_finish.compare_exchange_strong(unset, platform::interrupt_count());
}

std::string written_files(const CaptureOutput& output) {
    const std::string first = file_name_of(output.first_file);
    // MP4 runs leave avi_writer null, and an AVI with only one segment also gives the first name
    // alone.
    if (!avi_writer || avi_writer->segment_index() <= 1) return first;
    return first + " ... " + file_name_of(avi_writer->file_name());
}
