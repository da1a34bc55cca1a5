/*
 * Resolves the output option into a CaptureOutput or an error message. A folder gets a default
 * show file inside it: MP4 for H264 and a numbered AVI otherwise. A .avi or .mp4 path is used as
 * named, and its codec must agree with any --codec given. Paths are split on '/' only.
 */
#include "capture_output.h"

#include <algorithm>
#include <cctype>

namespace {

const char* const SHOW_NAME = "Tarvolin Moth System";
using Codec = RenderOptions::Codec;

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The extension of the path's last part ("" when it has none), in lower case. A dot that starts
// the name ("./", ".hidden") makes no extension, and neither do digits alone ("take1.5"): such
// names are folders.
std::string extension_of(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = last.rfind('.');
    if (dot == std::string::npos || dot == 0) return "";
    const std::string extension = last.substr(dot + 1);
    // For "take1.5" the extension "5" has no letter and counts as none, while "Clip.MP4" gives
    // "mp4".
    if (extension.empty() ||
        !std::any_of(extension.begin(), extension.end(), [](unsigned char c) { return std::isalpha(c); }))
        return "";
    return lower(extension);
}

std::string folder_of(const std::string& file) {
    const size_t slash = file.find_last_of('/');
    if (slash == std::string::npos) return ".";
    // "clip.avi" gives ".", "/clip.avi" gives "/" and "out/clip.avi" gives "out".
    return slash == 0 ? "/" : file.substr(0, slash);
}

std::string codec_name(Codec codec) {
    switch (codec) {
    case Codec::MOTION_JPEG:
        return "mjpeg";
    case Codec::UNCOMPRESSED:
        return "raw";
    case Codec::ASK:
        return "ask";
    case Codec::H264:
        return "h264";
    }
    return "";
}

std::string in_folder(const std::string& folder, const std::string& name) {
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

std::variant<CaptureOutput, std::string> resolve_capture_output(
    const RenderOptions& options, const std::function<bool(const std::string&)>& is_folder) {
    const std::string& output = options.output;
    const std::string extension = extension_of(output);
    CaptureOutput result;
    result.codec = options.codec;
    // A trailing slash, no extension, or an existing folder whose name looks like a file all make
    // the output a folder.
    if (output.back() == '/' || extension.empty() || is_folder(output)) {
        result.folder = output;
        const std::string show = in_folder(output, SHOW_NAME);
        if (result.codec == Codec::H264) {
            result.first_file = show + ".mp4";
        } else {
            result.writer_name = show + ".avi";
            // The writer gets the bare name, while the first file written carries the .01 number,
            // which is how written_files reports it.
            result.first_file = show + ".01.avi";
        }
        return result;
    }
    if (extension != "avi" && extension != "mp4")
        return "cannot write '." + extension + "' files: name a .avi or .mp4 file, or a folder ('" + output +
               "/')";
    const bool mp4 = extension == "mp4";
    // Without --codec the extension decides: .mp4 takes H264 and .avi takes motion JPEG. A codec
    // that is given must match, so --codec h264 with out.avi is refused.
    if (!options.codec_given)
        result.codec = mp4 ? Codec::H264 : Codec::MOTION_JPEG;
    else if (mp4 != (options.codec == Codec::H264))
        return "--codec " + codec_name(options.codec) + " does not write ." + extension + " files (" +
               (mp4 ? "--codec h264 does" : "mjpeg, raw and ask do") + ")";
    result.folder = folder_of(output);
    result.first_file = output;
    if (!mp4) {
        result.writer_name = output;
        // A named .avi file is written under that exact name, without a number.
        result.first_file_unnumbered = true;
    }
    return result;
}
