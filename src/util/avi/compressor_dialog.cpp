/*
 * Builds and runs the modal dialog in which the viewer picks a compressor and a quality for an AVI
 * capture. On its init message, the list and the quality field are filled from the proposal. OK
 * reads them back into the answer, with the selection clamped to the list and the quality to
 * 1-100. Any ending other than IDOK returns no value.
 */
#include "util/avi/compressor_dialog.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>

using platform::Dialog;
using platform::DialogMessage;
using platform::DialogMessageKind;
using platform::DialogTemplate;

namespace {

struct CompressorChoice {
    const char* name;
    uint32_t handler;
};
// The first one is also what an unknown proposal selects.
const CompressorChoice COMPRESSORS[] = {
    {"Full Frames (Uncompressed)", 0},
    {"Motion JPEG", platform::avi::HANDLER_MJPEG},
};

constexpr int32_t MIN_QUALITY = 1;
constexpr int32_t MAX_QUALITY = 100;

// For example, 0 gives 1 and 250 gives 100. Taking a long long lets a saturated strtoll result
// through unchanged before clamping.
int32_t clamp_quality(long long quality) {
    return int32_t(std::clamp<long long>(quality, MIN_QUALITY, MAX_QUALITY));
}

int proposed_index(uint32_t handler) {
    for (int i = 0; i < int(std::size(COMPRESSORS)); ++i)
        if (COMPRESSORS[i].handler == handler) return i;
    return 0;  // "DIB " as well as anything unknown
}

// The field admits only digits, but the number may still be out of range or too long for any
// integer: strtoll saturates, and the clamp does the rest.
int32_t quality_from_field(const std::string& text, int32_t proposed) {
    const char* start = text.c_str();
    char* end = nullptr;
    const long long value = std::strtoll(start, &end, 10);
    // An empty field falls back to the proposed quality, clamped. With 75 proposed, "" gives 75
    // and "999" gives 100. With 0 proposed, "" gives 1.
    if (end == start) return clamp_quality(proposed);
    return clamp_quality(value);
}

void show_proposal(Dialog& dialog, const AviWriter::Compressor& proposed) {
    for (const CompressorChoice& choice : COMPRESSORS) dialog.add_string(IDC_COMPRESSOR, choice.name);
    dialog.set_selection(IDC_COMPRESSOR, proposed_index(proposed.handler));
    dialog.set_text(IDC_QUALITY, std::to_string(clamp_quality(proposed.quality)));
}

AviWriter::Compressor chosen_compressor(const Dialog& dialog, int32_t proposed_quality) {
    // A selection below 0 picks the first entry, and one past the end picks the last, so the index
    // always stays inside COMPRESSORS.
    const int index = std::clamp(dialog.selection(IDC_COMPRESSOR), 0, int(std::size(COMPRESSORS)) - 1);
    return {COMPRESSORS[index].handler, quality_from_field(dialog.text(IDC_QUALITY), proposed_quality)};
}

}  // namespace

DialogTemplate compressor_dialog_template() {
    constexpr uint32_t CHILD_STYLE = WS_CHILD | WS_VISIBLE;
    return DialogTemplate{
        "Video Compression",
        WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
        WS_EX_CONTROLPARENT,
        300,
        300,
        140,
        52,
        {
            {"COMBOBOX", IDC_COMPRESSOR, "", CHILD_STYLE | WS_TABSTOP | CBS_DROPDOWNLIST, 5, 5, 130, 100},
            {"STATIC", 0, "&Quality:", CHILD_STYLE, 5, 22, 35, 10},
            {"EDIT", IDC_QUALITY, "", CHILD_STYLE | WS_TABSTOP | ES_NUMBER, 40, 21, 25, 12},
            {"BUTTON", IDOK, "OK", CHILD_STYLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 65, 38, 33, 10},
            {"BUTTON", IDCANCEL, "Cancel", CHILD_STYLE | WS_TABSTOP | BS_PUSHBUTTON, 102, 38, 33, 10},
        },
    };
}

std::optional<AviWriter::Compressor> choose_compressor(platform::DialogBackend& backend,
                                                       const AviWriter::Compressor& proposed) {
    std::optional<AviWriter::Compressor> answer;
    const auto procedure = [&](Dialog& dialog, const DialogMessage& message) {
        if (message.kind == DialogMessageKind::Init) {
            show_proposal(dialog, proposed);
        } else if (message.id == IDOK) {
            // The answer is set only here, before the dialog ends, and the return below reads it
            // only when the run ended with IDOK.
            answer = chosen_compressor(dialog, proposed.quality);
            dialog.end(IDOK);
        } else if (message.id == IDCANCEL) {
            dialog.end(IDCANCEL);
        }
    };
    // Cancel, or any other way the backend ends the run, gives no value.
    return backend.run(compressor_dialog_template(), procedure) == IDOK ? answer : std::nullopt;
}
