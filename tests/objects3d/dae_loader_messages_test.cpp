// Every document the COLLADA reader refuses ends the run with a fatal report from the reader
// naming what it could not take; each case changes one thing in a document the reader takes.
#include <gtest/gtest.h>

#include "collada_documents.h"
#include "collada_test_support.h"
#include "report_capture.h"

namespace {

// Swaps only the first occurrence of from and returns the edited copy. An absent from throws
// instead of handing back the text unchanged, so a case whose edit no longer matches its base
// document fails at once rather than quietly testing a document the reader takes.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at == std::string::npos) throw std::runtime_error("no \"" + from + "\" in the document");
    return text.replace(at, from.size(), to);
}

// Every element `from` renamed `to`, opening and closing tags.
std::string renamed(std::string text, const std::string& from, const std::string& to) {
    // Three patterns per name: an opening tag with attributes, a bare opening tag and a closing
    // tag. A self-closing "<from/>" is left alone, and "technique_common" does not match
    // "technique" because the character after the name must be a space or ">". Each search resumes
    // past the tag just written, so a new name that contains the old one is not rewritten again.
    for (const auto& [old_tag, new_tag] :
         {std::pair{"<" + from + " ", "<" + to + " "}, std::pair{"<" + from + ">", "<" + to + ">"},
          std::pair{"</" + from + ">", "</" + to + ">"}})
        for (size_t at = text.find(old_tag); at != std::string::npos;
             at = text.find(old_tag, at + new_tag.size()))
            text.replace(at, old_tag.size(), new_tag);
    return text;
}

// One triangle in geometry g, placed by node n. As it stands the reader refuses it, because it
// binds material "Mat" and the document does not define it. The loading test swaps in "dummy", and
// the messages test uses it unchanged for the missing-material case.
const std::string GEOMETRY = collada_document(one_triangle_geometry("g", "Mat"),
                                              "<node id=\"n\"><instance_geometry url=\"#g\"/></node>");

// A diffuse texture reached through a chain: the phong texture names sampler smp, whose source is
// surface sfc, whose init_from is image img, whose file is a.png. Material m reaches the effect
// through #fx. Each effect case breaks one link of this chain.
const std::string EFFECT = collada_document(
    "<library_images><image id=\"img\"><init_from>a.png</init_from></image></library_images>"
    "<library_materials><material id=\"m\"><instance_effect url=\"#fx\"/></material></library_materials>"
    "<library_effects><effect id=\"fx\"><profile_COMMON>"
    "<newparam sid=\"sfc\"><surface><init_from>img</init_from></surface></newparam>"
    "<newparam sid=\"smp\"><sampler2D><source>sfc</source></sampler2D></newparam>"
    "<technique sid=\"t\"><phong><diffuse><texture texture=\"smp\"/></diffuse></phong></technique>"
    "</profile_COMMON></effect></library_effects>");

// Two key times, two values of three floats each and two interpolation codes, aimed at node n. The
// count cases at the end of the animation test change one of these lists so that they stop
// agreeing.
const std::string ANIMATION = collada_document(
    "<library_animations>" +
        animation_element("Go", "N/translate", "0 1", "0 0 0 1 1 1", 3, "float", "LINEAR LINEAR") +
        "</library_animations>",
    "<node id=\"n\"/>");

// Controller s skins geometry g with one joint, hip, which names a node of the scene, one weight
// of 1 and one identity inverse bind matrix. vcount 1 1 1 gives each of the triangle's three
// vertices one (joint, weight) pair, so v holds six indices, all 0 here: the joint at offset 0 and
// the weight at offset 1. Node body instantiates the controller.
const std::string SKIN = collada_document(
    one_triangle_geometry("g") +
        "<library_controllers><controller id=\"s\"><skin source=\"#g\"><joints><input semantic=\"JOINT\" "
        "source=\"#s-j\"/><input semantic=\"INV_BIND_MATRIX\" "
        "source=\"#s-b\"/></joints><vertex_weights><input "
        "semantic=\"JOINT\" source=\"#s-j\" offset=\"0\"/><input semantic=\"WEIGHT\" source=\"#s-w\" "
        "offset=\"1\"/>"
        "<vcount>1 1 1</vcount><v>0 0 0 0 0 0</v></vertex_weights><source "
        "id=\"s-j\"><Name_array>hip</Name_array>"
        "<technique_common><accessor/></technique_common></source><source "
        "id=\"s-w\"><float_array>1</float_array>"
        "<technique_common><accessor/></technique_common></source><source id=\"s-b\"><float_array>1 0 0 0 0 "
        "1 0 0 0 "
        "0 1 0 0 0 0 "
        "1</float_array><technique_common><accessor/></technique_common></source></skin></controller>"
        "</library_controllers>",
    "<node id=\"hip\"/><node id=\"body\"><instance_controller url=\"#s\"/></node>");

// SKIN whose skin has no <source> (the geometry keeps its own).
std::string skin_without_sources() {
    // from is the skin's first source and to is the end of the skin, so only the skin's own
    // sources become <src>. The geometry's sources earlier in the document keep their name.
    const size_t from = SKIN.find("<source id=\"s-j\""), to = SKIN.find("</skin>");
    return SKIN.substr(0, from) + renamed(SKIN.substr(from, to - from), "source", "src") + SKIN.substr(to);
}

// One refused document and the exact report text it must produce.
struct Case {
    std::string document;
    std::string message;
};

// "{file}" in a message stands for the document's path.
void expect_refused(const std::vector<Case>& cases) {
    // A new ColladaFiles is built for each case.
    for (const Case& c : cases) {
        // Labels any failure with the expected message, which tells the cases apart.
        SCOPED_TRACE(c.message);
        ColladaFiles files;
        // The read must end in the reader's fatal report, and capture_report hands that report
        // back for comparison.
        const FatalReport report = capture_report([&] { files.read(c.document); });
        std::string message = c.message;
        // Only messages that name the document are rewritten. The placeholder becomes the path of
        // scene.dae in this case's folder, which is known only once files exists.
        if (message.find("{file}") != std::string::npos)
            message = replaced(message, "{file}", files.folder.path("scene.dae"));
        EXPECT_EQ(report_message(report), message);
        // rfind with start position 0 can match only at the very beginning, so this is a
        // starts-with check. The caption must name the reader's source file, which shows that the
        // report came from the reader.
        EXPECT_EQ(report.caption.rfind("Error in file src\\util\\objects3d\\dae_loader", 0), 0u)
            << report.caption;
    }
}

// The base documents that the cases edit must load as they stand, so each refusal below comes from
// the one change its case makes. A successful read yields a root node named "Master node".
TEST(ColladaMessages, TheDocumentsTakenByTheCasesLoad) {
    // GEOMETRY binds a material it does not have: the built-in one will do.
    for (const std::string& document :
         {replaced(GEOMETRY, "\"Mat\"", "\"dummy\""), EFFECT, ANIMATION, SKIN}) {
        ColladaFiles files;
        EXPECT_EQ(files.read(document).nodes[0]->name, "Master node");
    }
}

TEST(ColladaMessages, DocumentAndScene) {
    ColladaFiles files;
    // This file is never written, so the open itself fails. parse_collada is called directly with
    // a new root node, and the expected message is built from the known path instead of through
    // {file}.
    const std::string missing = files.folder.path("missing.dae");
    const FatalReport report = capture_report([&] { parse_collada(missing, std::make_unique<Node>()); });
    EXPECT_EQ(report_message(report),
              "Could not load " + missing + ". Error='Failed to open file'. Exiting.\n");

    // XML that does not parse is reported with the parser's own error. A lower-case root element
    // is not found. A document with no visual scene library, and one with an empty library, each
    // stop before any node is read. Ids in messages are lower-cased: "#G2" is reported as g2, and
    // GEOMETRY's symbol Mat is looked up as "mat-material".
    expect_refused({
        {"<COLLADA><unclosed></COLLADA>",
         "Could not load {file}. Error='Error reading end tag.'. Exiting.\n"},
        {"<?xml version=\"1.0\"?><collada/>", "node is NULL"},
        {"<COLLADA><library_cameras/></COLLADA>", "node_visual_scenes is NULL"},
        {"<COLLADA><library_visual_scenes/></COLLADA>", "scene_element is NULL"},
        {replaced(GEOMETRY, "#g\"", "#G2\""),
         "    Warning: couldn't find matching geometry for g2. Probably unsupported polygon description "
         "type\n"},
        {GEOMETRY, "Couldn't find material \"mat-material\" entry for object \"g\". Corrupt file?"},
        {collada_document("", "<node><instance_camera url=\"#Cam\"/></node>"),
         "Couldn't find matching camera for cam. Corrupt file?"},
        {collada_document("", "<node><instance_light url=\"#Sun\"/></node>"),
         "Couldn't find matching light for sun. Corrupt file?"},
        {replaced(SKIN, "#s\"/></node>", "#t\"/></node>"),
         "    Warning: couldn't find matching controller for t"},
        {replaced(SKIN, "<node id=\"hip\"/>", "<node id=\"knee\"/>"),
         "    Couldn't look up joint strings!\n"},
    });
}

TEST(ColladaMessages, CamerasAndEffects) {
    // An orthographic camera has no perspective data to read. 1e39 is above the largest float, so
    // the shininess reads as inf and is refused. Renaming technique leaves the profile with no
    // technique element. The other cases break the sampler, surface or image link of EFFECT's
    // chain, or put something that is neither a texture nor a colour inside diffuse or
    // transparent.
    expect_refused({
        {collada_document("<library_cameras><camera id=\"Top\"><optics><technique_common><orthographic/>"
                          "</technique_common></optics></camera></library_cameras>"),
         "No camera perspective info found for camera top"},
        {renamed(EFFECT, "technique", "other"), "element is NULL"},
        {replaced(EFFECT, "texture=\"smp\"", "texture=\"nothing\""),
         "Couldn't find match for texture sampler nothing"},
        {replaced(EFFECT, "<source>sfc</source>", "<source>SFX</source>"),
         "Couldn't find match for texture surface sfx"},
        {replaced(EFFECT, "<init_from>img</init_from>", "<init_from>picture</init_from>"),
         "Couldn't find match for texture name picture"},
        {replaced(EFFECT, "<diffuse><texture texture=\"smp\"/>", "<diffuse><param ref=\"x\"/>"),
         "  Couldn't find either color or texture for this material, child is param"},
        {replaced(EFFECT, "<diffuse>", "<transparent/><diffuse>"),
         "Found neither texture nor color for transparency parsing material fx"},
        {replaced(EFFECT, "#fx", "#other"), "Couldn't find material fx match for fx"},
        {replaced(EFFECT, "<diffuse>", "<shininess><float>1e39</float></shininess><diffuse>"),
         "Invalid shininess inf in effect fx"},
    });
}

TEST(ColladaMessages, Geometry) {
    // Extra inputs are inserted right after this one, so each corner can take more than one index.
    const std::string vertex_input = "<input semantic=\"VERTEX\" source=\"#g-vtx\" offset=\"0\"/>";
    // In the last case a normal input at offset 1 gives every corner two indices. "0 0 1 1 2" then
    // yields vertex indices 0, 1, 2 from the even places and normal indices 0, 1 from the odd
    // ones: three against two. In the two polygons cases the index parse itself fails, and its
    // assertion text is the message. An index of -1 is reported the same way as one past the end.
    expect_refused({
        {replaced(GEOMETRY, "<input semantic=\"POSITION\"", "<param semantic=\"POSITION\""),
         "Unexpected vert_el in vertices: param"},
        {replaced(GEOMETRY, "semantic=\"POSITION\"", "semantic=\"NORMAL\""),
         "Uhm, got input semantic other than POSITION from a vertices vert_el: NORMAL"},
        {replaced(replaced(GEOMETRY, "<triangles", "<polylist"), "</triangles>", "</polylist>"),
         "Found neither triangles nor polygons in mesh g"},
        {replaced(GEOMETRY, vertex_input, vertex_input + "<input semantic=\"TEXTANGENT\" offset=\"1\"/>"),
         "Unimplemented input type TEXTANGENT"},
        {renamed(GEOMETRY, "technique_common", "technique"), "Failed to retrieve accessor src_el!"},
        {replaced(GEOMETRY, "0 0 0 1 0 0 0 1 0</float_array>", "</float_array>"), "Failed to parse source"},
        {replaced(GEOMETRY, "<p>0 1 2</p>", ""), "ind_el is NULL"},
        {replaced(replaced(GEOMETRY, "<triangles", "<polygons"), "<p>0 1 2</p></triangles>",
                  "<p>0 1</p></polygons>"),
         "Failed assert parse_indices_from_polygons_string( &geom_object->ivertices, ind_el->GetText(), "
         "geom_object->mesh_ptr->offvertex, geom_object->mesh_ptr->stride )"},
        {replaced(replaced(replaced(GEOMETRY, "<triangles", "<polygons"), "<p>0 1 2</p></triangles>",
                           "<p>0 0 1 1 2</p></polygons>"),
                  vertex_input, vertex_input + "<input semantic=\"NORMAL\" source=\"#g-pos\" offset=\"1\"/>"),
         "Failed assert parse_indices_from_polygons_string( &geom_object->inormals, ind_el->GetText(), "
         "geom_object->mesh_ptr->offnormal, geom_object->mesh_ptr->stride )"},
        // Indices the drawing code would follow out of the arrays.
        {replaced(GEOMETRY, "<p>0 1 2</p>", "<p>0 1 3</p>"), "Mesh g has vertex index 3 but only 3 vertices"},
        {replaced(GEOMETRY, "<p>0 1 2</p>", "<p>0 -1 2</p>"),
         "Mesh g has vertex index -1 but only 3 vertices"},
        {replaced(replaced(GEOMETRY, "<p>0 1 2</p>", "<p>0 0 1 1 2</p>"), vertex_input,
                  vertex_input + "<input semantic=\"NORMAL\" source=\"#g-pos\" offset=\"1\"/>"),
         "Mesh g has 3 vertex indices but 2 normal indices"},
    });
}

TEST(ColladaMessages, Controllers) {
    // Worked counts for the last four cases, with one joint and one weight. "0 0 0 0 0 1" names
    // weight 1 in its last pair, and "0 0 1 0 0 0" names joint 1 in its second. "0 0 0 0" holds
    // two pairs where vcount 1 1 1 asks for three. vcount 1 1 1 0 lists four vertices for a mesh
    // with three.
    expect_refused({
        {renamed(SKIN, "joints", "joint"), "el_skin->FirstChildElement( \"joints\" ) is NULL"},
        {renamed(SKIN, "vertex_weights", "weights"),
         "el_skin->FirstChildElement( \"vertex_weights\" ) is NULL"},
        {replaced(SKIN, "<vcount>1 1 1</vcount>", ""),
         "el_skin->FirstChildElement( \"vertex_weights\" )->FirstChildElement( \"vcount\" ) is NULL"},
        {replaced(SKIN, "<v>0 0 0 0 0 0</v>", ""),
         "el_skin->FirstChildElement( \"vertex_weights\" )->FirstChildElement( \"v\" ) is NULL"},
        {skin_without_sources(), "el_skin->FirstChildElement( \"source\" ) is NULL"},
        {replaced(SKIN, "<input semantic=\"INV_BIND_MATRIX\"", "<input semantic=\"MORPH_WEIGHT\""),
         "Unimplemented input type MORPH_WEIGHT"},
        {replaced(SKIN, "<Name_array>hip</Name_array><technique_common><accessor/>",
                  "<Name_array>hip</Name_array><technique_common><access/>"),
         "Accessor not found in source element s-j"},
        {replaced(SKIN, "<Name_array>hip</Name_array>", "<IDREF_array>hip</IDREF_array>"),
         "src_el->FirstChildElement( \"Name_array\" ) is NULL"},
        {replaced(SKIN, "<float_array>1</float_array>", ""),
         "src_el->FirstChildElement( \"float_array\" ) is NULL"},
        // Pairs the skinning would follow out of the lists.
        {replaced(SKIN, "<v>0 0 0 0 0 0</v>", "<v>0 0 0 0 0 1</v>"), "Controller s names weight 1 of 1"},
        {replaced(SKIN, "<v>0 0 0 0 0 0</v>", "<v>0 0 1 0 0 0</v>"),
         "Controller s names joint 1 of 1 joints and 1 bind matrices"},
        {replaced(SKIN, "<v>0 0 0 0 0 0</v>", "<v>0 0 0 0</v>"),
         "Controller s has fewer (joint, weight) pairs than its counts"},
        {replaced(SKIN, "<vcount>1 1 1</vcount>", "<vcount>1 1 1 0</vcount>"),
         "Controller s weighs 4 vertices of mesh g, which has 3"},
    });
}

TEST(ColladaMessages, Animations) {
    // Animation ids are lower-cased in messages, so Go becomes go. "N.translate" has no slash to
    // split the node from the property. "0 0 0 1 1" holds five floats, which is not a multiple of
    // the stride 3. An extra key time gives three times against two values, and removing the
    // interpolation text leaves none for two keys.
    expect_refused({
        {replaced(ANIMATION, "<channel ", "<chanel "), "Animation go has no channel tag"},
        {replaced(ANIMATION, "<channel source=", "<channel from="), "Animation go has no channel source"},
        {replaced(ANIMATION, "target=", "aim="), "Animation go has no channel target"},
        {renamed(ANIMATION, "sampler", "sample"), "Animation go has no sampler tag"},
        {replaced(ANIMATION, "<sampler id=", "<sampler name="), "Animation go sampler is missing id"},
        {replaced(ANIMATION, "<sampler id=\"Go-sampler\"", "<sampler id=\"Other\""),
         "Animation go channel source go-sampler doesn't match sampler other"},
        {replaced(ANIMATION, "N/translate", "N/visibility"), "Unknown animation target n/visibility"},
        {replaced(ANIMATION, "N/translate", "N.translate"), "Failed assert std::string::npos != slashpos"},
        {replaced(ANIMATION, "semantic=\"INTERPOLATION\"", "semantic=\"IN_TANGENT\""),
         "Unknown semantic in_tangent in animation go"},
        {replaced(ANIMATION, "<input semantic=\"INPUT\" source=\"#Go-in\"/>", ""),
         "Couldn't find sampler input in animation go"},
        {replaced(ANIMATION, "<input semantic=\"OUTPUT\" source=\"#Go-out\"/>", ""),
         "Couldn't find sampler output in animation go"},
        {replaced(ANIMATION, "<input semantic=\"INTERPOLATION\" source=\"#Go-interp\"/>", ""),
         "Couldn't find sampler interpolation in animation go"},
        {replaced(ANIMATION, "<sampler", "<source id=\"Go-Tangents\"/><sampler"),
         "Source id go-tangents didn't match anything!"},
        {replaced(ANIMATION, "LINEAR LINEAR", "LINEAR STEP"), "Got unknown interpolation type step"},
        {renamed(ANIMATION, "accessor", "access"), "accessor is NULL"},
        {replaced(ANIMATION, "<accessor source=\"#Go-in-array\" count=\"1\"",
                  "<accessor source=\"#Go-in-array\""),
         "Failed assert count > 0"},
        {replaced(ANIMATION,
                  "<param type=\"float\"/></accessor></technique_common></source><source id=\"Go-out\"",
                  "</accessor></technique_common></source><source id=\"Go-out\""),
         "param is NULL"},
        {replaced(ANIMATION, "stride=\"3\"><param type=\"float\"/>", "stride=\"2\"><param type=\"float\"/>"),
         "Unsupported array of stride 2 and type float"},
        {replaced(ANIMATION, "<accessor source=\"#Go-in-array\"", "<accessor source=\"#go-in-array\""),
         "Failed to find array go-in-array"},
        {replaced(ANIMATION, "0 0 0 1 1 1", "0 0 0 1 1"), "Failed assert 0 == ( i % 3 )"},
        // Sampling reads one value per key and one code per key but the last.
        {replaced(ANIMATION, ">0 1<", ">0 1 2<"), "Animation go has 3 key times and 2 key values"},
        {replaced(ANIMATION, "LINEAR LINEAR", ""), "Animation go has 0 interpolation entries for 2 keys"},
    });
}

}  // namespace
