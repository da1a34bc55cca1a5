/*
 * Runs ffprobe and ffmpeg through the shell and turns their standard output into test values.
 * run_command underlies the other three: probe flattens ffprobe's key=value lines into a map,
 * decode_frame picks one video frame as raw BGR bytes, and decode_sound takes the first audio
 * stream as 16-bit samples. Paths pass through quoted before they reach the shell.
 */
#include "ffmpeg_tools.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <stdexcept>

namespace {

// Single-quotes text for the shell: a quote inside becomes '\'' (close, escaped quote, reopen), so
// it's comes out as 'it'\''s'.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace

std::vector<uint8_t> run_command(const std::string& command) {
    // Standard error is discarded, so a failing command leaves only the command text in the
    // exception.
    std::FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run " + command);
    std::vector<uint8_t> out;
    uint8_t buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.insert(out.end(), buffer, buffer + got);
    const int status = pclose(pipe);
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("failed (is ffmpeg installed? scripts/install-deps --tests): " + command);
    }
    return out;
}

std::map<std::string, std::string> probe(const std::string& path) {
    const std::vector<uint8_t> text =
        run_command(std::string(FFPROBE) + " -v error -count_frames -show_entries " +
                    "stream=index,codec_type,codec_name,r_frame_rate,nb_read_frames,sample_rate,channels," +
                    "width,height:format=duration -of flat=s=_ " + quoted(path));
    std::map<std::string, std::string> values;
    std::istringstream lines(std::string(text.begin(), text.end()));
    std::string line;
    // Lines such as: streams_stream_0_codec_type="video" and format_duration="1.000000"
    while (std::getline(lines, line)) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        std::string key = line.substr(0, equals), value = line.substr(equals + 1);
        // Drops the quotes that ffprobe's flat writer puts around string values.
        if (value.size() >= 2 && value.front() == '"') value = value.substr(1, value.size() - 2);
        const std::string stream = "streams_stream_";
        if (key.compare(0, stream.size(), stream) == 0) {
            key = key.substr(stream.size());
            // Only the first underscore becomes a dot, so 0_codec_type turns into 0.codec_type and
            // the key's own underscores stay.
            key[key.find('_')] = '.';
        } else if (key == "format_duration") {
            key = "format.duration";
        }
        values[key] = value;
    }
    return values;
}

std::vector<uint8_t> decode_frame(const std::string& path, int index) {
    // The comma inside eq(n,index) is escaped because a bare comma would separate filters; n
    // counts frames from 0.
    return run_command(std::string(FFMPEG) + " -v error -i " + quoted(path) + " -map 0:v:0 -vf " +
                       quoted("select=eq(n\\," + std::to_string(index) + ")") +
                       " -frames:v 1 -f rawvideo -pix_fmt bgr24 -");
}

std::vector<int16_t> decode_sound(const std::string& path) {
    const std::vector<uint8_t> bytes =
        run_command(std::string(FFMPEG) + " -v error -i " + quoted(path) + " -map 0:a:0 -f s16le -");
    std::vector<int16_t> values(bytes.size() / 2);
    if (!values.empty()) std::memcpy(values.data(), bytes.data(), values.size() * 2);
    return values;
}
