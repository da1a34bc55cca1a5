// Building the Music from a music description document: the sound file, the score, and the
// modulators on the score's tracks.
#include "util/error/error.h"
#include "util/music/controller_template.h"
#include "util/music/midi.h"
#include "util/music/modulator_elements.h"
#include "util/music/music.h"
#include "util/music/music_document.h"

void Music::load_description(const std::string& path) {
    TiXmlDocument document;
    load_music_document(document, path);
    const std::string folder = document_folder(path);
    const TiXmlElement* element = document.FirstChildElement("modulators");
    fatal_null_check(element);
    const std::string stream_filename = required_attribute(*element, "stream_filename");
    const std::string mididata_filename = required_attribute(*element, "mididata_filename");

    load_stream(folder + stream_filename);
    // Sets bpm to the score's tempo, which the envelope times below are converted at.
    load_midi(folder + mididata_filename);
    read_modulator_elements(*element, *midi, bpm, folder);
}

void Music::load_template(const std::string& path, Modulator* modulator) {
    fatal_null_check(modulator);
    read_controller_template(path, *modulator);
}
