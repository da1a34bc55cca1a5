/*
 * Assembles the animated sound-system scene as one Document. That covers materials, cameras and
 * lights, meshes built with the shape helpers, a node tree that names geometries, skins, cameras
 * and lights by string, and animation channels. Each add_ helper pushes its geometries, nodes and
 * channels into the document together. A channel names a node and the sid of one of its
 * transforms, so those names have to match the transforms set here. Every channel is keyed across
 * one loop and ends on a key at the loop's end, so the animation repeats.
 */
#include "sound_system.h"

#include <algorithm>
#include <cmath>

namespace model {
namespace {

constexpr double BEAT = 60.0 / SOUND_SYSTEM_TEMPO;
// At 145 beats per minute a beat is about 0.414 s, and four beats give a loop of about 1.655 s.
constexpr double LOOP = BEAT * SOUND_SYSTEM_LOOP_BEATS;
// Height of the stage's top surface; the props stand on it.
constexpr double STAGE_TOP = 0.5;
constexpr int ROUND = 32;  // segments around turned shapes

Transform translate(const V3& v) { return {Transform::TRANSLATE, "translate", {v.x, v.y, v.z}}; }
Transform rotate(const char* sid, const V3& axis) {
    // The rotation starts at angle 0; the channel keyed on `sid` animates it.
    return {Transform::ROTATE, sid, {axis.x, axis.y, axis.z, 0}};
}
// Laid out like the camera matrix below: each group of four is a row, and the fourth entry of each
// row holds the translation.
Matrix translation_matrix(const V3& v) { return {1, 0, 0, v.x, 0, 1, 0, v.y, 0, 0, 1, v.z, 0, 0, 0, 1}; }

NodeSpec node(const std::string& name, const std::string& geometry, std::vector<NodeSpec> children = {}) {
    NodeSpec n;
    n.name = name;
    n.geometry = geometry;
    n.children = std::move(children);
    return n;
}

// A node at `eye` whose -z looks at `target` with z up, as a camera node expects.
NodeSpec camera_node(const std::string& name, const V3& eye, const V3& target) {
    const V3 f = normalised(target - eye);
    // The right vector is the forward direction crossed with z up. An eye straight above or below
    // the target would make it zero.
    const V3 r = normalised(cross(f, {0, 0, 1}));
    const V3 u = cross(r, f);
    NodeSpec n = node(name + "_node", "");
    // The columns are right, up and backward, so the node's x points right, y points up and -z
    // looks at the target.
    n.transforms.push_back(
        {Transform::MATRIX,
         "matrix",
         {r.x, u.x, -f.x, eye.x, r.y, u.y, -f.y, eye.y, r.z, u.z, -f.z, eye.z, 0, 0, 0, 1}});
    n.camera = name;
    return n;
}

NodeSpec light_node(const std::string& name, const V3& position) {
    NodeSpec n = node(name + "_node", "");
    n.transforms.push_back(translate(position));
    n.light = name;
    return n;
}

// Keys over one loop of `value_at`(seconds), at `times`, closed at the loop's end.
ChannelSpec channel(const std::string& node, const char* sid, std::vector<double> times,
                    V3 (*value_at)(double)) {
    ChannelSpec c{node, sid, std::move(times), {}};
    // Adding LOOP and sampling the function there as well closes the loop. Periodic functions give
    // the same value at LOOP as at 0.
    c.times.push_back(LOOP);
    for (double t : c.times) c.values.push_back(value_at(t));
    return c;
}

std::vector<double> even_times(int keys) {
    std::vector<double> times;
    // Keys fall at k/keys of the loop for k from 0 to keys - 1; channel adds the key at the loop's
    // end.
    for (int k = 0; k < keys; ++k) times.push_back(LOOP * k / keys);
    return times;
}

// A driver kicked forward on every beat and sinking back before the next.
std::vector<double> kick_times() {
    std::vector<double> times;
    for (int b = 0; b < SOUND_SYSTEM_LOOP_BEATS; ++b)
        for (double at : {0.0, 0.06, 0.9}) times.push_back(b * BEAT + at * BEAT);
    return times;
}
double kick_push(double t) {
    const double into_beat = std::fmod(t, BEAT) / BEAT;
    // The push is 1 only at the 6% key, matched within 1e-6 of a beat; every other key is 0.
    return std::fabs(into_beat - 0.06) < 1e-6 ? 1.0 : 0.0;
}
// Bass cones move 0.07 towards the audience and mid cones half as far.
V3 bass_kick(double t) { return {0, -0.07 * kick_push(t), 0}; }
V3 mid_kick(double t) { return {0, -0.035 * kick_push(t), 0}; }
// `cycles` whole sine waves per loop keep the value periodic over LOOP.
double wave(double t, double cycles, double phase) { return std::sin(2 * M_PI * cycles * t / LOOP + phase); }
V3 lamp_swing(double t) { return {22 * wave(t, 1, 0), 0, 0}; }
V3 flag_root_wave(double t) { return {14 * wave(t, 2, 0), 0, 0}; }
// The tip swings further than the root and lags it by a phase of 1.3 radians.
V3 flag_tip_wave(double t) { return {30 * wave(t, 2, -1.3), 0, 0}; }

constexpr double FLAG_LENGTH = 1.6, FLAG_HEIGHT = 0.8;
constexpr double FLAG_TIP_JOINT = FLAG_LENGTH / 2;

// The flag cloth in place at `attach` (the top of its pole side), both faces, skinned to the root
// joint at the pole and the tip joint halfway along.
void add_flag(Document& doc, const V3& attach) {
    GeometrySpec cloth{"flag", "banner", {}};
    // Inverse bind matrices undo each joint's rest position: the root sits at `attach`, the tip
    // FLAG_TIP_JOINT further along x.
    SkinSpec skin{
        "flag",
        "flag",
        {"flag_root", "flag_tip"},
        {translation_matrix(attach * -1.0), translation_matrix((attach + V3{FLAG_TIP_JOINT, 0, 0}) * -1.0)},
        {}};
    const int columns = 10;
    for (double side : {-1.0, 1.0}) {
        for (int c = 0; c < columns; ++c) {
            // Ten columns of 0.16 each give the cloth interior vertices that the weights can bend.
            const double x0 = FLAG_LENGTH * c / columns, x1 = FLAG_LENGTH * (c + 1) / columns;
            const double u0 = x0 / FLAG_LENGTH, u1 = x1 / FLAG_LENGTH;
            // Two copies are offset ±0.002 in y, and each has its inside point a unit away on the
            // other side. This makes one face +y and the other -y.
            add_polygon(
                cloth.mesh,
                {attach + V3{x0, side * 0.002, -FLAG_HEIGHT}, attach + V3{x1, side * 0.002, -FLAG_HEIGHT},
                 attach + V3{x1, side * 0.002, 0}, attach + V3{x0, side * 0.002, 0}},
                {{{u0, 1}}, {{u1, 1}}, {{u1, 0}}, {{u0, 0}}}, attach + V3{x0, -side, 0});
        }
    }
    // One influence list per position, in the order of the positions; joint 0 is flag_root and
    // joint 1 is flag_tip.
    for (const V3& p : cloth.mesh.positions) {
        const double along = std::clamp((p.x - attach.x - 0.3) / 0.9, 0.0, 1.0);
        // Smoothstep of the distance along the cloth. Vertices within 0.3 of the pole follow the
        // root only, those beyond 1.2 follow the tip only, and one 0.75 along gets weights of 0.5
        // and 0.5.
        const double tip = along * along * (3 - 2 * along);
        if (tip <= 0)
            skin.influences.push_back({{0, 1.0}});
        else if (tip >= 1)
            skin.influences.push_back({{1, 1.0}});
        else
            skin.influences.push_back({{0, 1 - tip}, {1, tip}});
    }
    doc.geometries.push_back(std::move(cloth));
    doc.skins.push_back(std::move(skin));

    NodeSpec tip = node("flag_tip", "");
    tip.joint = true;
    // The tip is translated to its joint and then rotated, so it turns about the point halfway
    // along the cloth.
    tip.transforms = {translate({FLAG_TIP_JOINT, 0, 0}), rotate("rotateZ", {0, 0, 1})};
    NodeSpec root = node("flag_root", "", {tip});
    root.joint = true;
    root.transforms = {rotate("rotateZ", {0, 0, 1})};
    // The joints hang under a holder placed at `attach`; the skinned cloth node stands apart and
    // refers to the skin "flag".
    NodeSpec holder = node("flag_holder", "", {root});
    holder.transforms = {translate(attach)};
    doc.nodes.push_back(holder);
    NodeSpec skinned = node("flag_cloth", "");
    skinned.skin = "flag";
    doc.nodes.push_back(skinned);

    // Two identical keys hold the tip's translate constant for the whole loop.
    ChannelSpec tip_move{
        "flag_tip", "translate", {0, LOOP}, {{FLAG_TIP_JOINT, 0, 0}, {FLAG_TIP_JOINT, 0, 0}}};
    doc.channels.push_back(channel("flag_root", "rotateZ", even_times(16), flag_root_wave));
    doc.channels.push_back(tip_move);  // the tip keeps its place along the cloth, then turns
    doc.channels.push_back(channel("flag_tip", "rotateZ", even_times(16), flag_tip_wave));
}

// A placed driver whose cone is pushed forward (-y) by `kick`.
NodeSpec driver(Document& doc, const std::string& name, const char* cone, const V3& at, V3 (*kick)(double)) {
    NodeSpec moving = node(name, cone);
    // The moving node starts with a zero offset inside its mount, so the kick channel's offsets
    // are relative to the placed mount.
    moving.transforms = {translate({0, 0, 0})};
    NodeSpec mount = node(name + "_mount", "", {moving});
    mount.transforms = {translate(at)};
    doc.channels.push_back(channel(name, "translate", kick_times(), kick));
    return mount;
}

// A speaker cone facing -y: a mounting ring, the paper cone sunk into it and a domed dust cap.
void add_cone_shape(Document& doc, const std::string& name, double radius) {
    GeometrySpec g{name, "cone", {}};
    const double r = radius;
    // The profile runs from the outer mounting ring in to the sunken paper cone, then over the
    // dust cap to the axis. The axis is -y, so the heights run towards the audience.
    add_lathe(g.mesh, {0, 0, 0}, {0, -1, 0},
              {{{r * 1.12, 0}},
               {{r * 1.12, 0.05}},
               {{r, 0.05}},
               {{r * 0.92, 0.07}},
               {{r * 0.85, 0.04}},
               {{r * 0.3, -0.12 * r}},
               {{r * 0.3, -0.1 * r}},
               {{r * 0.15, 0.02}},
               {{0, 0.04}}},
              ROUND);
    doc.geometries.push_back(std::move(g));
}

void add_stack(Document& doc, const char* side, double x) {
    const std::string s = side;
    GeometrySpec cabinets{"cabinets_" + s, "cabinet", {}};
    for (int k = 0; k < 2; ++k)
        add_bevelled_box(cabinets.mesh, {x, 0, STAGE_TOP + 0.5 + k}, {1.3, 1.0, 1.0}, 0.05);
    add_bevelled_box(cabinets.mesh, {x, 0.05, STAGE_TOP + 2.4}, {1.3, 0.9, 0.8}, 0.05);
    GeometrySpec grille{"grille_" + s, "grille", {}};
    // The grille is placed 3 mm in front of the top box's face at y = -0.4. It faces -y, since x
    // crossed with z is -y.
    add_panel(grille.mesh, {x - 0.55, -0.403, STAGE_TOP + 2.5}, {1.1, 0, 0}, {0, 0, 0.24});
    doc.geometries.push_back(std::move(cabinets));
    doc.geometries.push_back(std::move(grille));

    NodeSpec stack = node("speaker_stack_" + s, "cabinets_" + s, {node("horn_grille_" + s, "grille_" + s)});
    for (int k = 0; k < 2; ++k)
        stack.children.push_back(driver(doc, "bass_cone_" + s + std::to_string(k + 1), "bass_cone",
                                        {x, -0.5, STAGE_TOP + 0.5 + k}, bass_kick));
    for (int k = 0; k < 2; ++k)
        stack.children.push_back(driver(doc, "mid_cone_" + s + std::to_string(k + 1), "mid_cone",
                                        {x + (k ? 0.3 : -0.3), -0.4, STAGE_TOP + 2.25}, mid_kick));
    doc.nodes.push_back(stack);
}

void add_amplifier(Document& doc) {
    GeometrySpec rack{"amplifier_rack", "metal", {}};
    add_bevelled_box(rack.mesh, {0, 2.2, STAGE_TOP + 0.7}, {1.4, 0.8, 1.4}, 0.04);
    GeometrySpec panels{"amplifier_panels", "amp_panel", {}};
    for (int k = 0; k < 2; ++k)
        add_panel(panels.mesh, {-0.6, 1.797, STAGE_TOP + 0.25 + k * 0.6}, {1.2, 0, 0}, {0, 0, 0.3});
    doc.geometries.push_back(std::move(rack));
    doc.geometries.push_back(std::move(panels));
    doc.nodes.push_back(node("amplifier", "amplifier_rack", {node("amplifier_fronts", "amplifier_panels")}));
}

void add_desk_and_truss(Document& doc) {
    GeometrySpec body{"desk_body", "desk_body", {}};
    // The outline's top slopes from 1.3 at the front (y = -2.05) to 1.5 at the back.
    add_prism(body.mesh, {{{-2.05, 1.2}}, {{-1.15, 1.2}}, {{-1.15, 1.5}}, {{-2.05, 1.3}}}, -0.95, 0.95);
    for (double lx : {-0.85, 0.85})
        for (double ly : {-1.95, -1.25}) add_cylinder(body.mesh, {lx, ly, STAGE_TOP}, {0, 0, 0.7}, 0.04, 12);
    GeometrySpec top{"desk_surface", "desk_surface", {}};
    // The surface follows the body's slope just above it, and cross(u, v) points up and towards
    // the audience.
    add_panel(top.mesh, {-0.9, -2.03, 1.305}, {1.8, 0, 0}, {0, 0.86, 0.19});
    GeometrySpec truss{"truss", "metal", {}};
    for (double tx : {-2.6, 2.6}) add_bevelled_box(truss.mesh, {tx, -1.6, 2.4}, {0.16, 0.16, 3.8}, 0.02);
    // Uprights 3.8 tall reach 4.3, and the cross beam is centred at 4.35.
    add_bevelled_box(truss.mesh, {0, -1.6, 4.35}, {5.4, 0.16, 0.16}, 0.02);
    GeometrySpec lamp{"lamp", "lamp_shade", {}};
    add_cylinder(lamp.mesh, {0, 0, -0.8}, {0, 0, 0.8}, 0.015, 8);
    // The rod and shade hang down from the node's origin; the shade's profile runs along -z and
    // widens to 0.26.
    add_lathe(lamp.mesh, {0, 0, -0.8}, {0, 0, -1}, {{{0, 0}}, {{0.07, 0}}, {{0.26, 0.28}}}, ROUND);
    GeometrySpec bulb{"lamp_bulb", "bulb", {}};
    std::vector<std::array<double, 2>> ball;
    for (int k = 0; k <= 8; ++k)
        ball.push_back({0.08 * std::sin(M_PI * k / 8), 0.08 - 0.08 * std::cos(M_PI * k / 8)});
    add_lathe(bulb.mesh, {0, 0, -1.18}, {0, 0, 1}, ball, 16);
    for (GeometrySpec* g : {&body, &top, &truss, &lamp, &bulb}) doc.geometries.push_back(std::move(*g));

    doc.nodes.push_back(node("mixing_desk", "desk_body", {node("mixing_desk_surface", "desk_surface")}));
    NodeSpec swing = node("lamp_swing", "lamp", {node("lamp_light_bulb", "lamp_bulb")});
    swing.transforms = {rotate("rotateX", {1, 0, 0})};
    NodeSpec hanger = node("lamp_hanger", "", {swing});
    // The hanger sits at 4.27, the underside of the cross beam (4.35 - 0.08), and the swing
    // rotates about x under it.
    hanger.transforms = {translate({-1.2, -1.6, 4.27})};
    doc.nodes.push_back(node("truss", "truss", {hanger}));
    doc.channels.push_back(channel("lamp_swing", "rotateX", even_times(16), lamp_swing));
}

void add_screen(Document& doc) {
    GeometrySpec poles{"screen_poles", "metal", {}};
    for (double px : {-5.3, 5.3}) add_cylinder(poles.mesh, {px, 2.8, STAGE_TOP}, {0, 0, 5.2}, 0.08, 16);
    // Two 5.2 m poles stand up from the stage top, and a bar at 5.5 joins them across 10.6 in x.
    add_cylinder(poles.mesh, {-5.3, 2.8, 5.5}, {10.6, 0, 0}, 0.06, 16);
    GeometrySpec canvas{"canvas", "canvas", {}};
    // The canvas faces the audience (-y), 0.1 in front of the poles.
    add_panel(canvas.mesh, {-5.1, 2.7, 1.6}, {10.2, 0, 0}, {0, 0, 3.7});
    doc.geometries.push_back(std::move(poles));
    doc.geometries.push_back(std::move(canvas));
    doc.nodes.push_back(node("big_screen_poles", "screen_poles"));
    doc.nodes.push_back(node("canvas", "canvas"));
}

}  // namespace

Document build_sound_system() {
    Document doc;
    doc.materials = {
        {"planks", {}, "stage_planks.png"},
        {"grille", {}, "speaker_grille.png"},
        {"amp_panel", {}, "amplifier_panel.png"},
        {"desk_surface", {}, "mixing_desk.png"},
        {"banner", {}, "sound_banner.png"},
        {"cabinet", {0.07, 0.07, 0.08}, "", {}, 10},
        {"cone", {0.17, 0.16, 0.15}, "", {}, 8},
        {"metal", {0.45, 0.46, 0.5}, "", {}, 60},
        {"backdrop", {0.16, 0.17, 0.26}, ""},
        {"desk_body", {0.2, 0.2, 0.22}, "", {}, 30},
        {"lamp_shade", {0.75, 0.22, 0.08}, "", {}, 40},
        {"bulb", {1.0, 0.9, 0.6}, "", {1.0, 0.85, 0.5}},
        {"canvas", {0.92, 0.9, 0.85}, ""},
    };
    // These camera and light names are the ones the camera and light nodes refer to below.
    doc.cameras = {{"camera_rig"}, {"camera_desk"}, {"camera_stack"}};
    doc.lights = {{"key_light", {1.0, 0.85, 0.65}}, {"shadow_light", {1.0, 0.95, 0.85}}};

    GeometrySpec stage{"stage", "planks", {}};
    // A 12 by 7 slab whose top lies at STAGE_TOP.
    add_bevelled_box(stage.mesh, {0, 0, STAGE_TOP / 2}, {12, 7, STAGE_TOP}, 0.06);
    GeometrySpec backdrop{"backdrop", "backdrop", {}};
    add_bevelled_box(backdrop.mesh, {0, 3.3, STAGE_TOP + 2.25}, {12, 0.3, 4.5}, 0.05);
    GeometrySpec pole{"flag_pole", "metal", {}};
    // The pole's top is at 5.3; the flag attaches at 5.25 on its surface, 0.03 from its axis.
    add_cylinder(pole.mesh, {-4.48, 0.1, STAGE_TOP + 2.8}, {0, 0, 2.0}, 0.03, 12);
    doc.geometries.push_back(std::move(stage));
    doc.geometries.push_back(std::move(backdrop));
    doc.geometries.push_back(std::move(pole));
    add_cone_shape(doc, "bass_cone", 0.36);
    add_cone_shape(doc, "mid_cone", 0.14);
    doc.nodes.push_back(
        node("stage", "stage", {node("backdrop", "backdrop"), node("flag_pole", "flag_pole")}));

    add_stack(doc, "left", -3.8);
    add_stack(doc, "right", 3.8);
    add_amplifier(doc);
    add_desk_and_truss(doc);
    add_screen(doc);
    add_flag(doc, {-4.45, 0.1, STAGE_TOP + 4.75});

    doc.nodes.push_back(camera_node("camera_rig", {6.2, -7.6, 4.6}, {-0.2, 0.4, 1.7}));
    doc.nodes.push_back(camera_node("camera_desk", {-4.5, -6.5, 3.2}, {0.2, -0.8, 1.6}));
    doc.nodes.push_back(camera_node("camera_stack", {7.0, -4.5, 2.4}, {3.4, 0, 2.0}));
    doc.nodes.push_back(light_node("key_light", {-4.0, -5.0, 7.0}));
    doc.nodes.push_back(light_node("shadow_light", {3.0, -3.5, 7.5}));
    return doc;
}

}  // namespace model
