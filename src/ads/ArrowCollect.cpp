#include "ads/ArrowCollect.hpp"

#include <cmath>
#include <string>

#include "engine/Node.hpp"
#include "engine/Time.hpp"

namespace {

// An angle in [0, 360), as a turned node reports its angles.
float Normalized(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0) a += 360.0f;
    return a;
}

// The signed difference from `current` to `target`, in (-180, 180].
float DeltaAngle(float current, float target) {
    float d = std::fmod(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

// Angles compare as angles: 420 is 60.
bool Equal(const ArrowAngles& a, const ArrowAngles& b) {
    const float dx = Normalized(a.x) - Normalized(b.x), dy = Normalized(a.y) - Normalized(b.y),
                dz = Normalized(a.z) - Normalized(b.z);
    return dx * dx + dy * dy + dz * dz < 1e-10f;
}

}  // namespace

float Rotator::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (std::fabs(delta) <= maxDelta) return target;
    return current + (delta > 0 ? maxDelta : -maxDelta);
}

engine::Node* Rotator::Turned() const { return rotator ? rotator : GetNode(); }

void Rotator::Update() {
    engine::Node* node = Turned();
    if (!node) return;
    const ArrowAngles now{0, 0, Normalized(node->rotation)};
    if (Equal(now, endPos)) angleToRotate = startPos.z;
    if (Equal(now, startPos)) angleToRotate = endPos.z;
    const float step = speed * static_cast<float>(GetTime().deltaTime);
    node->rotation = MoveTowardsAngle(node->rotation, angleToRotate, step);
}

int Arrow::MultiplierOf(const std::string& zoneName) {
    if (zoneName == "2X") return 2;
    if (zoneName == "3X") return 3;
    if (zoneName == "4X") return 4;
    return 0;
}

const ArrowZone* Arrow::ZoneAt(float degrees) const {
    const float a = Normalized(degrees);
    for (const ArrowZone& zone : zones)
        if (zone.from <= a && a <= zone.to) return &zone;
    return nullptr;
}

void Arrow::Update() {
    const engine::Node* node = body ? body : GetNode();
    if (!node) return;
    const ArrowZone* zone = ZoneAt(node->rotation);
    const int index = zone ? static_cast<int>(zone - zones.data()) : -1;
    if (index == _inside) return;
    _inside = index;  // leaving every zone enters none
    if (!zone) return;
    const int pays = MultiplierOf(zone->name);
    if (pays > 0 && collect) collect->multiplier = pays;
}

void ArrowCollect::Update() { ShowMultiplier(); }

void ArrowCollect::ShowMultiplier() {
    if (multiplierText && multiplierText->text) multiplierText->text->text = "X" + std::to_string(multiplier);
}

void ArrowCollect::StartRotate() {
    if (rotator) rotator->speed = kSwingSpeed;
    ShowMultiplier();
}

// A tap pays what the label shows: the multiplier only changes where the arrow enters a zone,
// and the label is written after that in the same frame.
void ArrowCollect::Stop() {
    if (rotator) rotator->speed = 0;
    ShowMultiplier();
}
