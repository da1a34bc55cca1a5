#pragma once
// Where a capture goes, from --output and --codec, decided before any work. A folder keeps the
// show's own names inside it ("Tarvolin Moth System.01.avi", .02 ..., or ".mp4"); a file name is
// the first (or only) file, its extension choosing the codec where --codec does not.
#include <functional>
#include <string>
#include <variant>

#include "render_options.h"

struct CaptureOutput {
    RenderOptions::Codec codec = RenderOptions::Codec::MOTION_JPEG;
    std::string folder;      // holds the files; made if missing
    std::string first_file;  // the file the run writes first, and the one an overwrite concerns
    // AVI: the name the writer is opened with, and whether its first file keeps that name (a
    // named file: "clip.avi", then "clip.02.avi") or every file is numbered from 01.
    std::string writer_name;
    bool first_file_unnumbered = false;
};

// `is_folder` tells whether a path is an existing folder. The error is a usage error's one line.
std::variant<CaptureOutput, std::string> resolve_capture_output(
    const RenderOptions& options, const std::function<bool(const std::string&)>& is_folder);
