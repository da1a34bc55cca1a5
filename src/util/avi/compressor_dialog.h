#pragma once
// The viewer's answer to the video writer's compressor question: a small dialog with the
// compressors that the writer knows and a quality from 1 to 100.
#include <optional>

#include "platform/dialog.h"
#include "util/avi/avi_writer.h"

// Control ids.
constexpr int IDC_COMPRESSOR = 200;
constexpr int IDC_QUALITY = 201;

platform::DialogTemplate compressor_dialog_template();

// Shows the dialog with `proposed` preselected (a handler it does not offer stands for
// uncompressed frames). OK answers the chosen compressor, handler 0 for uncompressed, and the
// quality in the field clamped to 1-100, or the proposed quality when the field is empty. No value
// when the viewer cancels or the dialog cannot be shown.
std::optional<AviWriter::Compressor> choose_compressor(platform::DialogBackend& backend,
                                                       const AviWriter::Compressor& proposed);
