#pragma once
// The modulator elements of a music description document: each child of the `modulators`
// element builds one modulator and appends it to the MIDI track that its `association` names.
#include <tinyxml.h>

#include <string>

class MidiFile;

// Reads every child of `modulators` in document order. Envelope times given in seconds become
// beats at `bpm`; a controller template's file name is relative to `folder`.
void read_modulator_elements(const TiXmlElement& modulators, MidiFile& midi, float bpm,
                             const std::string& folder);
