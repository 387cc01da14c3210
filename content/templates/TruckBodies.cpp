/*
 * Builds the truck and wheel meshes from coloured boxes, cylinders and triangles. A look's sizes
 * become a Frame, from which the add functions place their parts in one MeshBuilder, with x across
 * the truck, y up and z towards the front. The finished mesh is kept in a static map, so trucks of
 * equal looks share it and a change to one shared mesh would show on them all. Wheels share a
 * single mesh kept the same way.
 */
#include "content/templates/TruckBodies.h"

#include <cmath>
#include <map>
#include <tuple>

#include "content/looks/MeshBuilder.h"
#include "content/templates/TruckTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"

namespace content {

namespace {
using engine::Color;
using engine::Quaternion;
using engine::Vector3;

const Color kFrame{0.12f, 0.12f, 0.13f, 1};
const Color kGlass{0.16f, 0.24f, 0.32f, 1};
const Color kChrome{0.72f, 0.74f, 0.76f, 1};
const Color kHeadlight{1.0f, 0.97f, 0.8f, 1};
const Color kTaillight{0.9f, 0.08f, 0.06f, 1};
const Color kAmberLight{1.0f, 0.62f, 0.1f, 1};

// Sizes of one truck, in the body's own units: the body's centre is the collider's centre.
struct Frame {
    float L, W, H;
    // cabLength is a distance; the other three are z positions, so the cab's rear wall lies at
    // cabFront - cabLength.
    float cabLength, cabFront, bedFront, bedRear;
    float floor;  // top of the frame rails
};

// For a length of 6 the cab is 1.8 long and runs from z 1.2 to 3, and the bed from -2.9 to 0.95.
// The 0.25 left between them is where the exhaust stack stands. The floor is the same for every
// look, and the parts' heights are offsets from it.
Frame frameOf(const TruckLook& look) {
    Frame f{look.length, look.width, look.height, 0, 0, 0, 0, 0};
    f.cabLength = look.length * 0.3f;
    f.cabFront = f.L / 2;
    f.bedFront = f.L / 2 - f.cabLength - 0.25f;
    f.bedRear = -f.L / 2 + 0.1f;
    f.floor = -0.55f;
    return f;
}

void addFrame(MeshBuilder& b, const Frame& f) {
    for (float side : {-1.0f, 1.0f}) b.Box({side * f.W * 0.3f, f.floor - 0.2f, 0}, {0.25f, 0.35f, f.L * 0.95f}, kFrame);
    // front and rear bumpers
    b.Box({0, f.floor - 0.1f, f.cabFront + 0.12f}, {f.W * 1.02f, 0.32f, 0.26f}, kChrome);
    b.Box({0, f.floor - 0.1f, -f.L / 2 - 0.08f}, {f.W * 0.98f, 0.28f, 0.22f}, kFrame);
    // mud flaps behind the rear wheels
    for (float side : {-1.0f, 1.0f}) b.Box({side * f.W * 0.42f, f.floor - 0.45f, -f.L / 2 + 0.35f}, {0.5f, 0.55f, 0.05f}, kFrame);
}

void addCab(MeshBuilder& b, const Frame& f, const Color& paint) {
    const float back = f.cabFront - f.cabLength, mid = f.cabFront - f.cabLength / 2;
    // the lower cab with the bonnet line, then the upper cab with the windows, set back a little
    b.Box({0, f.floor + 0.45f, mid}, {f.W, 0.9f, f.cabLength}, paint);
    // The upper cab starts at the same rear wall but has 82% of the length, so the whole setback
    // falls at the front: a 1.8 cab leaves about 0.32 of bonnet.
    const float upperLength = f.cabLength * 0.82f, upperMid = back + upperLength / 2;
    b.Box2({0, f.floor + 1.35f, upperMid}, {f.W * 0.97f, 0.9f, upperLength}, paint, paint * 0.85f);
    // Half the pane's 0.04 thickness, so its back touches the upper cab's front and the glass
    // stands proud of the paint.
    const float screenZ = back + upperLength + 0.02f;
    b.Box({0, f.floor + 1.38f, screenZ}, {f.W * 0.86f, 0.62f, 0.04f}, kGlass);
    for (float side : {-1.0f, 1.0f}) {
        // 0.485 is half of the upper cab's 0.97 width; with the extra 0.02 the pane rests on the
        // side wall as the windscreen does on the front.
        b.Box({side * (f.W * 0.485f + 0.02f), f.floor + 1.4f, upperMid + upperLength * 0.15f}, {0.04f, 0.5f, upperLength * 0.55f}, kGlass);
        // mirror on its arm
        b.Box({side * (f.W / 2 + 0.18f), f.floor + 1.45f, screenZ - 0.1f}, {0.08f, 0.45f, 0.2f}, kFrame);
        // head lights, indicator and grille bars on the front face
        b.Box({side * f.W * 0.36f, f.floor + 0.25f, f.cabFront + 0.02f}, {0.42f, 0.24f, 0.05f}, kHeadlight);
        b.Box({side * f.W * 0.46f, f.floor + 0.5f, f.cabFront + 0.02f}, {0.14f, 0.12f, 0.05f}, kAmberLight);
    }
    // The bars are 0.07 high and 0.14 apart, which leaves gaps as high as the bars.
    for (int k = 0; k < 4; ++k)
        b.Box({0, f.floor + 0.2f + 0.14f * static_cast<float>(k), f.cabFront + 0.02f}, {f.W * 0.45f, 0.07f, 0.05f}, kChrome);
    // roof lights and a sun visor
    b.Box({0, f.floor + 1.85f, screenZ - 0.15f}, {f.W * 0.7f, 0.08f, 0.3f}, paint * 0.7f);
    for (float x : {-0.5f, 0.0f, 0.5f}) b.Box({x, f.floor + 1.9f, screenZ - 0.35f}, {0.2f, 0.12f, 0.12f}, kAmberLight);
    // exhaust stack behind the cab
    b.Cylinder({f.W * 0.42f, f.floor + 1.5f, back - 0.12f}, 0.09f, 2.0f, kChrome, 6);
}

void addTailLights(MeshBuilder& b, const Frame& f) {
    // The rear bumper's back face lies 0.19 behind the truck's end, so at 0.2 the lights still
    // stick out past it.
    for (float side : {-1.0f, 1.0f}) b.Box({side * f.W * 0.38f, f.floor + 0.05f, -f.L / 2 - 0.2f}, {0.36f, 0.16f, 0.05f}, kTaillight);
}

// Behind the cab: the load bed of the truck's kind.
void addBed(MeshBuilder& b, const Frame& f, TruckKind kind, const Color& paint, const Color& trim) {
    const float length = f.bedFront - f.bedRear, mid = (f.bedFront + f.bedRear) / 2;
    switch (kind) {
        case TruckKind::BoxVan: {
            b.Box({0, f.floor + 1.0f, mid}, {f.W, 2.0f, length}, trim);
            // Slightly wider than the box, so it stands 0.01 proud on each side; at equal width
            // the two surfaces would share a plane and flicker.
            b.Box({0, f.floor + 0.45f, mid}, {f.W + 0.02f, 0.3f, length * 0.98f}, paint);  // the livery stripe
            b.Box({0, f.floor + 1.0f, f.bedRear - 0.01f}, {0.04f, 1.9f, 0.03f}, kFrame);  // the rear doors' seam
            break;
        }
        case TruckKind::FlatBed: {
            b.Box({0, f.floor + 0.1f, mid}, {f.W, 0.2f, length}, trim);
            for (float z : {f.bedFront - 0.6f, mid, f.bedRear + 0.7f})
                b.Box({0, f.floor + 0.65f, z}, {1.1f, 0.9f, 1.1f}, Color(0.55f, 0.38f, 0.2f, 1));  // crates
            b.Box({0, f.floor + 0.9f, f.bedFront}, {f.W, 1.4f, 0.12f}, kFrame);  // the headboard
            break;
        }
        case TruckKind::Tipper: {
            b.Box({0, f.floor + 0.12f, mid}, {f.W, 0.24f, length}, paint * 0.8f);
            // Moved in by half their thickness, which keeps the outer faces flush with the truck's
            // width.
            for (float side : {-1.0f, 1.0f}) b.Box({side * (f.W / 2 - 0.06f), f.floor + 0.65f, mid}, {0.12f, 0.9f, length}, paint);
            b.Box({0, f.floor + 0.65f, f.bedRear + 0.06f}, {f.W, 0.9f, 0.12f}, paint);
            b.Box({0, f.floor + 0.85f, f.bedFront}, {f.W, 1.3f, 0.12f}, paint);
            // The load's top is at floor + 0.85 and the side walls end at floor + 1.1, so the
            // gravel stays 0.25 below the rim.
            b.Box({0, f.floor + 0.55f, mid}, {f.W * 0.85f, 0.6f, length * 0.9f}, Color(0.45f, 0.4f, 0.33f, 1));  // gravel
            break;
        }
        case TruckKind::Tanker: {
            b.Box({0, f.floor + 0.1f, mid}, {f.W * 0.7f, 0.2f, length}, kFrame);
            // The builder's cylinder stands along y, as the exhaust stack does; a quarter turn
            // about x lays the tank along the truck.
            b.Cylinder({0, f.floor + 0.95f, mid}, f.W * 0.44f, length * 0.96f, trim, 12, Quaternion::Euler(90, 0, 0));
            b.Box({0, f.floor + 0.95f + f.W * 0.44f, mid}, {0.5f, 0.12f, length * 0.8f}, kChrome);  // the catwalk
            // The bands have a radius of 0.45 widths against the tank's 0.44, so they show around
            // it.
            for (float z : {mid - length * 0.3f, mid + length * 0.3f})
                b.Cylinder({0, f.floor + 0.95f, z}, f.W * 0.45f, 0.12f, paint, 12, Quaternion::Euler(90, 0, 0));
            break;
        }
    }
}

Color trimOf(TruckKind kind) {
    switch (kind) {
        case TruckKind::BoxVan: return {0.92f, 0.92f, 0.9f, 1};
        case TruckKind::FlatBed: return {0.35f, 0.33f, 0.3f, 1};
        case TruckKind::Tipper: return {0.3f, 0.3f, 0.3f, 1};
        case TruckKind::Tanker: return {0.78f, 0.8f, 0.82f, 1};
    }
    // Reached only by a kind that no case names; addBed would draw no bed for it.
    return Color::white();
}
}  // namespace

// The key holds the look's fields that can shape or colour the mesh; mass, speed and grip are left
// out because they change nothing drawn. A new field that alters the drawing must join the key, or
// a second truck would get the first one's mesh. The map keeps its meshes for the rest of the run.
std::shared_ptr<engine::Mesh> TruckBodyMesh(const TruckLook& look) {
    static std::map<std::tuple<float, float, float, float, float, float, int>, std::shared_ptr<engine::Mesh>> kept;
    auto key = std::make_tuple(look.length, look.width, look.height, look.r, look.g, look.b, static_cast<int>(look.kind));
    if (auto it = kept.find(key); it != kept.end()) return it->second;
    const Frame f = frameOf(look);
    const Color paint{look.r, look.g, look.b, 1};
    MeshBuilder b;
    addFrame(b, f);
    addCab(b, f, paint);
    addBed(b, f, look.kind, paint, trimOf(look.kind));
    addTailLights(b, f);
    auto mesh = b.Build("TruckBody");
    kept[key] = mesh;
    return mesh;
}

void AddTruckBody(engine::GameObject& body, const TruckLook& look) {
    body.AddComponent<engine::MeshRenderer>()->mesh = TruckBodyMesh(look);
}

void AddWheelLook(engine::GameObject& tyre) {
    static std::shared_ptr<engine::Mesh> kept;
    if (!kept) {
        MeshBuilder b;
        // Turns the upright cylinder about z so that it lies along x, the wheel's axle.
        const Quaternion axle = Quaternion::Euler(0, 0, 90);
        b.Cylinder({0, 0, 0}, 0.55f, 0.55f, Color(0.08f, 0.08f, 0.08f, 1), 12, axle, false);
        // Each face sits at 0.28, just outside the tyre's half width of 0.275, and the spokes lie
        // a little further out, so neither is buried in the tyre.
        for (float side : {-1.0f, 1.0f}) {
            // the rim's face, then spokes and a hub on it: the turning shows
            const Vector3 face{side * 0.28f, 0, 0};
            const Color rim{0.62f, 0.63f, 0.65f, 1};
            for (int k = 0; k < 8; ++k) {
                // The step is an eighth of a turn in radians, so eight slices close the disc; k =
                // 2 covers 90 to 135 degrees. Alternate slices are darker.
                float a0 = 0.785398f * static_cast<float>(k), a1 = a0 + 0.785398f;
                b.Triangle(face, face + Vector3{0, std::cos(a0), std::sin(a0)} * 0.5f, face + Vector3{0, std::cos(a1), std::sin(a1)} * 0.5f,
                           k % 2 ? rim : rim * 0.8f, {side, 0, 0});
            }
            // The bar is 0.8 long through the centre, so two of them at right angles make four
            // spokes that end inside the rim's 0.5 radius.
            for (float a : {0.0f, 90.0f})
                b.Box(face + Vector3{side * 0.02f, 0, 0}, {0.03f, 0.8f, 0.09f}, Color(0.3f, 0.3f, 0.32f, 1), Quaternion::Euler(a, 0, 0));
        }
        kept = b.Build("Wheel");
    }
    tyre.AddComponent<engine::MeshRenderer>()->mesh = kept;
}

}  // namespace content
